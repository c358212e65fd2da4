#include "editor/operations/KQItemsGroupingOperation.h"
#include "editor/operations/KQMoveItemEditorOperation.h"
#include "editor/operations/KQShiftLevelEditorOperation.h"
#include "tests/editor/operations/OperationsFixture.h"

namespace {

class KQMoveShiftGroupOperationsTest : public OperationsFixture {
protected:
    void key(const std::function<void()>& command) { event(command); }
    void select(const ItemPtr& from, const ItemPtr& to)
    {
        editor->setActiveItem(from);
        editor->setSelectionEndItem(to);
    }
    std::shared_ptr<KQShiftLevelEditorOperation> shift(const ItemPtr& item, bool indent)
    {
        auto op = std::make_shared<KQShiftLevelEditorOperation>();
        op->setItem(item);
        op->setIndent(indent);
        op->setUndoable(true);
        return op;
    }
    std::shared_ptr<KQMoveItemEditorOperation> indexMove(const ItemPtr& item, qint64 index, bool first, bool last)
    {
        auto op = std::make_shared<KQMoveItemEditorOperation>();
        op->setItem(item);
        op->setDestinationIndex(index);
        op->setFirstToMove(first);
        op->setLastToMove(last);
        op->setUndoable(true);
        return op;
    }
    // Undo and redo each give back the outline they should. The redo entry
    // is titled by the inverse that filed it.
    void expectUndoRedo(const QStringList& before, const QStringList& after, const QString& title,
                        const QString& redoTitle)
    {
        EXPECT_EQ(undo().undoActionName(), title);
        undoStep();
        EXPECT_EQ(outline(), before);
        EXPECT_EQ(undo().redoActionName(), redoTitle);
        EXPECT_FALSE(undo().canUndo());
        redoStep();
        EXPECT_EQ(outline(), after);
        undoStep();
        EXPECT_EQ(outline(), before);
    }
};

// Option-Up passes a whole group as the user sees it, and Option-Down takes
// a group along whole; each is one undo step.
TEST_F(KQMoveShiftGroupOperationsTest, OptionUpAndDownMoveItemsPastWholeGroups)
{
    const QStringList start{"X:0", "G:0", "H:1", "I:1", "Y:0"};
    const QStringList moved{"X:0", "Y:0", "G:0", "H:1", "I:1"};
    struct Case {
        const char* name;
        int active;
        bool down;
    } cases[] = {{"up on Y", 4, false}, {"down on G", 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto items = fill({{"X", 0}, {"G", 0}, {"H", 1}, {"I", 1}, {"Y", 0}});
        undo().removeAllActions();
        editor->setActiveItem(items[size_t(c.active)]);
        key([&] { editor->moveSelectedInDirectionDown(c.down); });
        EXPECT_EQ(outline(), moved);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(editor->outlineList()[size_t(i)]->index(), i);
        EXPECT_EQ(editor->editingOutlineOrderStackHeight(), 0u);
        expectUndoRedo(start, moved, "Move Items", "Move Items");
    }
}

// The edges of the visible outline and a hidden first item stop a move.
TEST_F(KQMoveShiftGroupOperationsTest, MovesBeyondTheVisibleEndsDoNothing)
{
    auto items = fill({{"A", 0}, {"B", 0}});
    struct Case {
        int active;
        bool down;
    } cases[] = {{0, false}, {1, true}};
    for (const auto& c : cases) {
        editor->setActiveItem(items[size_t(c.active)]);
        key([&] { editor->moveSelectedInDirectionDown(c.down); });
        EXPECT_EQ(outline(), (QStringList{"A:0", "B:0"}));
        EXPECT_FALSE(undo().canUndo());
    }
}

// Up past an item inside a folded group: the hidden item gives way to the
// nearest visible one before it, and that one's group is passed whole.
TEST_F(KQMoveShiftGroupOperationsTest, RelativeMoveBeforeAHiddenItemUsesTheVisibleOneBefore)
{
    auto items = fill({{"X", 0}, {"G", 0}, {"H", 1}, {"Y", 0}});
    foldDirectly(items[1]);
    auto op = std::make_shared<KQMoveItemEditorOperation>();
    op->setItem(items[3]);
    op->setRelativeItem(items[2]);
    op->setMoveRelativeBefore(true);
    op->setUndoable(true);
    EXPECT_TRUE(perform(op));
    EXPECT_EQ(outline(), (QStringList{"X:0", "Y:0", "G:0[f]", "H:1(h)"}));
    EXPECT_EQ(op->destinationIndex(), 1);
}

// A move that would land relative to itself changes nothing and files nothing.
TEST_F(KQMoveShiftGroupOperationsTest, MoveRelativeToItselfChangesNothing)
{
    auto items = fill({{"A", 0}, {"B", 0}});
    auto op = std::make_shared<KQMoveItemEditorOperation>();
    op->setItem(items[1]);
    op->setRelativeItem(items[1]);
    op->setUndoable(true);
    EXPECT_FALSE(perform(op));
    EXPECT_EQ(outline(), (QStringList{"A:0", "B:0"}));
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(KQMoveShiftGroupOperationsTest, MoveReadiness)
{
    auto items = fill({{"A", 0}, {"B", 0}});
    auto stranger = makeItem(QStringLiteral("Z"), 0);
    struct Case {
        const char* name;
        ItemPtr item;
        qint64 index;
        ItemPtr relative;
        bool ready;
    } cases[] = {
        {"index inside", items[0], 1, nullptr, true},
        {"index past the end", items[0], 2, nullptr, false},
        {"negative index", items[0], -2, nullptr, false},
        {"both modes", items[0], 1, items[1], false},
        {"relative", items[0], -1, items[1], true},
        {"neither", items[0], -1, nullptr, false},
        {"no item", nullptr, 1, nullptr, false},
        {"item not in the outline", stranger, -1, items[1], false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto op = std::make_shared<KQMoveItemEditorOperation>();
        op->setItem(c.item);
        op->setDestinationIndex(c.index);
        op->setRelativeItem(c.relative);
        EXPECT_EQ(op->readyToExecuteOn(*editor), c.ready);
    }
}

// Three index moves in one run: one transaction, each finds its item by its
// renumbered index, and undo puts each back, the last moved first.
TEST_F(KQMoveShiftGroupOperationsTest, UndoingARunOfMovesRestoresEveryIndex)
{
    auto items = fill({{"A", 0}, {"B", 0}, {"C", 0}, {"D", 0}, {"E", 0}});
    event([&] {
        editor->performEditorOperation(indexMove(items[0], 4, true, false));
        editor->performEditorOperation(indexMove(items[1], 3, false, false));
        editor->performEditorOperation(indexMove(items[4], 0, false, true));
    });
    const QStringList after{"E:0", "C:0", "D:0", "B:0", "A:0"};
    EXPECT_EQ(outline(), after);
    expectUndoRedo({"A:0", "B:0", "C:0", "D:0", "E:0"}, after, "Move Items", "Move Items");
}

// Single shifts: the level rules, the bounds and what is filed.
TEST_F(KQMoveShiftGroupOperationsTest, SingleShiftsFollowTheLevelRules)
{
    struct Case {
        const char* name;
        int item;
        bool indent;
        bool ignoreValidity;
        bool answer;
        QStringList result;
    } cases[] = {
        {"indent the first item", 0, true, false, false, {"A:0", "B:0", "C:1"}},
        {"indent under an equal level", 1, true, false, true, {"A:0", "B:1", "C:1"}},
        {"indent under a shallower item", 2, true, false, false, {"A:0", "B:0", "C:1"}},
        {"indent ignoring the rules", 2, true, true, true, {"A:0", "B:0", "C:2"}},
        // Undoing a filed no-op would indent the item.
        {"outdent at level 0", 0, false, false, false, {"A:0", "B:0", "C:1"}},
        {"outdent", 2, false, false, true, {"A:0", "B:0", "C:0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto items = fill({{"A", 0}, {"B", 0}, {"C", 1}});
        undo().removeAllActions();
        stats->hints.clear();
        auto op = shift(items[size_t(c.item)], c.indent);
        op->setIgnoreLayerValidity(c.ignoreValidity);
        EXPECT_EQ(perform(op), c.answer);
        if (c.ignoreValidity)
            continue;  // the repair takes the level back into line
        EXPECT_EQ(outline(), c.result);
        EXPECT_EQ(undo().canUndo(), c.answer);
        EXPECT_EQ(stats->hints.contains(QStringLiteral("layers ") + items[size_t(c.item)]->getItemString()), c.answer);
        if (c.answer) {
            EXPECT_EQ(undo().undoActionName(), c.indent ? "Increase Level" : "Decrease Level");
        }
    }
}

// A refused indent in a batch files no inverse and gives no hint, so undo
// gives back exactly the levels before the batch.
TEST_F(KQMoveShiftGroupOperationsTest, RefusedIndentInABatchIsNotUndone)
{
    auto items = fill({{"A", 0}, {"B", 1}, {"C", 1}});
    select(items[1], items[2]);
    key([&] { editor->shiftLayerOfSelected(true); });
    const QStringList after{"A:0", "B:1", "C:2"};
    EXPECT_EQ(outline(), after);
    EXPECT_FALSE(stats->hints.contains("layers B"));
    EXPECT_TRUE(stats->hints.contains("layers C"));
    expectUndoRedo({"A:0", "B:1", "C:1"}, after, "Increase Level", "Decrease Level");
}

// Tab and Shift-Tab on a folded group: the parent carries its subitems, and
// their own shifts do not move them a second time.
TEST_F(KQMoveShiftGroupOperationsTest, FoldedGroupShiftsOnceAsAWhole)
{
    struct Case {
        const char* name;
        bool indent;
        QStringList before;
        QStringList after;
    } cases[] = {
        {"outdent", false, {"X:0", "Y:1", "A:2[f]", "B:3(h)"}, {"X:0", "Y:1", "A:1[f]", "B:2(h)"}},
        {"indent", true, {"X:0", "Y:1", "A:1[f]", "B:2(h)"}, {"X:0", "Y:1", "A:2[f]", "B:3(h)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto items = fill({{"X", 0}, {"Y", 1}, {"A", c.indent ? 1 : 2}, {"B", c.indent ? 2 : 3}});
        foldDirectly(items[2]);
        undo().removeAllActions();
        editor->setActiveItem(items[2]);
        ASSERT_EQ(editor->itemsToWorkOn().size(), 2u);
        key([&] { editor->shiftLayerOfSelected(c.indent); });
        EXPECT_EQ(outline(), c.after);
        expectUndoRedo(c.before, c.after, c.indent ? "Increase Level" : "Decrease Level",
                       c.indent ? "Decrease Level" : "Increase Level");
    }
}

// A batch whose first and last members were both refused, around one that
// ran, keeps its statistics bracket balanced both ways.
TEST_F(KQMoveShiftGroupOperationsTest, BatchBracketSurvivesRefusedEnds)
{
    auto items = fill({{"A", 0}, {"B", 1}, {"C", 0}, {"D", 1}});
    auto batch = std::make_shared<KQShiftLevelBatch>();
    // B under A is refused at both ends; only C in the middle goes in.
    const std::vector<ItemPtr> members{items[1], items[2], items[1]};
    event([&] {
        for (size_t i = 0; i < members.size(); ++i) {
            auto op = shift(members[i], true);
            op->setFirstToShift(i == 0);
            op->setLastToShift(i + 1 == members.size());
            op->setBatch(batch);
            editor->performEditorOperation(op);
            EXPECT_EQ(stats->depth, i + 1 == members.size() ? 0 : 1);
        }
    });
    const QStringList after{"A:0", "B:1", "C:1", "D:1"};
    EXPECT_EQ(outline(), after);
    expectUndoRedo({"A:0", "B:1", "C:0", "D:1"}, after, "Increase Level", "Decrease Level");
    EXPECT_EQ(stats->depth, 0);
}

// Grouping: a new empty parent at the first item's level, the items one
// level deeper, the parent active; undo removes it, redo brings it back.
TEST_F(KQMoveShiftGroupOperationsTest, GroupingPutsItemsUnderANewParent)
{
    auto items = fill({{"P", 0}, {"A", 1}, {"B", 2}, {"C", 1}});
    select(items[1], items[3]);
    key([&] { editor->groupSelectedItems(); });
    const QStringList after{"P:0", ":1", "A:2", "B:3", "C:2"};
    EXPECT_EQ(outline(), after);
    EXPECT_EQ(editor->activeItem(), editor->outlineList()[1]);
    expectUndoRedo({"P:0", "A:1", "B:2", "C:1"}, after, "Group items", "Group items");
}

// A refused indent stops the grouping; what it did is one undo step that
// goes back to the outline before it, parent included.
TEST_F(KQMoveShiftGroupOperationsTest, GroupingStoppedByARefusedIndentUndoesWhatItDid)
{
    auto items = fill({{"A", 0}, {"B", 0}, {"C", 1}, {"D", 1}});
    auto grouping = std::make_shared<KQItemsGroupingOperation>();
    grouping->setItems({items[0], items[2], items[3]});
    grouping->setUndoable(true);
    EXPECT_TRUE(perform(grouping));
    const QStringList after{":0", "A:1", "B:0", "C:1", "D:1"};
    EXPECT_EQ(outline(), after);
    expectUndoRedo({"A:0", "B:0", "C:1", "D:1"}, after, "Group items", "Group items");
}

TEST_F(KQMoveShiftGroupOperationsTest, GroupingReadiness)
{
    auto items = fill({{"A", 1}, {"B", 2}, {"C", 0}});
    struct Case {
        const char* name;
        std::vector<ItemPtr> list;
        bool ready;
    } cases[] = {
        {"empty", {}, false},
        {"deeper after the first", {items[0], items[1]}, true},
        {"shallower after the first", {items[1], items[2]}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KQItemsGroupingOperation op;
        op.setItems(c.list);
        EXPECT_EQ(op.readyToExecuteOn(*editor), c.ready);
    }
}

}
