#include "editor/operations/KQAddItemEditorOperation.h"
#include "editor/operations/KQDeleteItemEditorOperation.h"
#include "editor/operations/KQInsertItemEditorOperation.h"
#include "tests/editor/operations/OperationsFixture.h"

namespace {

class KQItemOperationsTest : public OperationsFixture {
protected:
    std::shared_ptr<KQAddItemEditorOperation> add(quint64 mode, const ItemPtr& relative)
    {
        auto op = std::make_shared<KQAddItemEditorOperation>();
        op->setMode(mode);
        op->setRelativeItem(relative);
        op->setMakeActive(true);
        op->setUndoable(true);
        return op;
    }
    std::shared_ptr<KQDeleteItemEditorOperation> deletion(const ItemPtr& item, bool first, bool last)
    {
        auto op = std::make_shared<KQDeleteItemEditorOperation>();
        op->setItem(item);
        op->setActivateItem(true);
        op->setUndoable(true);
        op->setFirstToDelete(first);
        op->setLastToDelete(last);
        op->setMightInvalidateOutline(last);
        return op;
    }
    // Deletes the items as one run, in one event.
    void deleteRun(const std::vector<ItemPtr>& items)
    {
        const auto run = KQDeleteItemEditorOperation::runForItems(items, true);
        event([&] {
            for (const auto& deletion : run)
                editor->performEditorOperation(deletion);
        });
    }
};

// Return on an active item: a new empty item right after it, active, one
// "Add Item" step; undo takes it away again.
TEST_F(KQItemOperationsTest, ReturnAddsAnItemAndUndoRemovesIt)
{
    auto items = fill({{"A", 0}});
    editor->setActiveItem(items[0]);
    auto op = add(KQInsertItemEditorOperation::InsertRelativeAfter, items[0]);
    EXPECT_TRUE(perform(op));
    EXPECT_EQ(outline(), (QStringList{"A:0", ":0"}));
    EXPECT_EQ(op->index(), 1u);
    EXPECT_EQ(editor->activeItem(), op->addedItem());
    EXPECT_EQ(op->addedItem()->index(), 1);
    EXPECT_EQ(undo().undoActionName(), "Add Item");
    EXPECT_TRUE(stats->hints.contains("added "));

    undoStep();
    EXPECT_EQ(outline(), (QStringList{"A:0"}));
    EXPECT_EQ(editor->activeItem(), items[0]);
    EXPECT_EQ(undo().redoActionName(), "Delete Items");
    EXPECT_FALSE(undo().canUndo());

    redoStep();
    EXPECT_EQ(outline(), (QStringList{"A:0", ":0"}));
}

// Where the new item lands, by mode, on A0, B1, C1 (A unfolded or folded).
TEST_F(KQItemOperationsTest, WhereAnAddedItemLands)
{
    struct Case {
        const char* name;
        quint64 mode;
        int relative;
        bool folded;
        QStringList expected;
    } cases[] = {
        {"after A, unfolded", KQInsertItemEditorOperation::InsertRelativeAfter, 0, false,
         {"A:0", ":1", "B:1", "C:1"}},
        {"after the whole group of A", KQInsertItemEditorOperation::InsertRelativeAfterSubitems, 0, true,
         {"A:0[f]", "B:1(h)", "C:1(h)", ":0"}},
        {"before B", KQInsertItemEditorOperation::InsertRelativeBefore, 1, false, {"A:0", ":1", "B:1", "C:1"}},
        {"subitem of B", KQInsertItemEditorOperation::InsertRelativeSubitem, 1, false, {"A:0", "B:1", ":2", "C:1"}},
        {"after C, no subitems", KQInsertItemEditorOperation::InsertRelativeAfter, 2, false,
         {"A:0", "B:1", "C:1", ":1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        undo().removeAllActions();
        auto items = fill({{"A", 0}, {"B", 1}, {"C", 1}});
        if (c.folded)
            foldDirectly(items[0]);
        EXPECT_TRUE(perform(add(c.mode, items[size_t(c.relative)])));
        EXPECT_EQ(outline(), c.expected);
        undoStep();
        EXPECT_EQ(outline().size(), 3);
    }
}

// An insert that cannot be made inserts nothing, activates nothing, reports
// nothing and leaves no undo step.
TEST_F(KQItemOperationsTest, AFailedInsertLeavesNoTrace)
{
    auto items = fill({{"A", 0}});
    editor->setActiveItem(items[0]);
    auto stray = makeItem("X");
    struct Case {
        const char* name;
        quint64 mode;
        quint64 index;
    } cases[] = {{"relative without a relative item", KQInsertItemEditorOperation::InsertRelativeAfter, 0},
                 {"index beyond the end", KQInsertItemEditorOperation::InsertManually, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto insert = std::make_shared<KQInsertItemEditorOperation>();
        insert->setItem(stray);
        insert->setMode(c.mode);
        insert->setIndex(c.index);
        insert->setMakeActive(true);
        insert->setUndoable(true);
        stats->hints.clear();
        EXPECT_FALSE(perform(insert));
        EXPECT_EQ(outline(), (QStringList{"A:0"}));
        EXPECT_EQ(editor->activeItem(), items[0]);
        EXPECT_TRUE(stats->hints.isEmpty());
        EXPECT_FALSE(undo().canUndo());
    }
    // An add whose insert fails adds nothing either.
    auto orphan = add(KQInsertItemEditorOperation::InsertRelativeAfter, nullptr);
    EXPECT_FALSE(perform(orphan));
    EXPECT_EQ(orphan->addedItem(), nullptr);
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(KQItemOperationsTest, DeletingTheOnlyItemLeavesAnEmptyOneAndUndoBringsItBack)
{
    auto items = fill({{"A", 0}});
    editor->setActiveItem(items[0]);
    EXPECT_TRUE(perform(deletion(items[0], true, true)));
    ASSERT_EQ(outline(), (QStringList{":0"}));
    EXPECT_EQ(editor->activeItem(), editor->outlineList()[0]);
    EXPECT_NE(editor->activeItem(), items[0]);
    EXPECT_EQ(undo().undoActionName(), "Delete Items");

    undoStep();
    EXPECT_EQ(outline(), (QStringList{"A:0"}));
    EXPECT_EQ(editor->outlineList()[0], items[0]);
    EXPECT_FALSE(undo().canUndo());
}

// A run of deletes is one step, and undo puts the items back in their order.
TEST_F(KQItemOperationsTest, DeletingARunIsOneStepAndUndoRestoresTheOrder)
{
    auto items = fill({{"A", 0}, {"B", 0}, {"C", 0}, {"D", 0}, {"E", 1}, {"F", 1}, {"G", 0}});
    deleteRun({items[3], items[4], items[5]});
    EXPECT_EQ(outline(), (QStringList{"A:0", "B:0", "C:0", "G:0"}));
    EXPECT_EQ(editor->activeItem(), items[2]);
    EXPECT_EQ(stats->hints, (QStringList{"removed D", "removed E", "removed F"}));
    EXPECT_EQ(undo().undoActionName(), "Delete Items");
    table()->clearUpdateLog();

    undoStep();
    EXPECT_EQ(outline(), (QStringList{"A:0", "B:0", "C:0", "D:0", "E:1", "F:1", "G:0"}));
    for (int i : {3, 4, 5})
        EXPECT_EQ(items[size_t(i)]->index(), i);
    // The member that closes the undone run activates the first deleted item.
    EXPECT_EQ(editor->activeItem(), items[3]);
    EXPECT_EQ(rowTexts(), (QStringList{"A", "B", "C", "D", "E", "F", "G"}));
    EXPECT_FALSE(undo().canUndo());

    redoStep();
    EXPECT_EQ(outline(), (QStringList{"A:0", "B:0", "C:0", "G:0"}));
}

// A run whose members cannot all be resolved still closes its bracket; the
// members that could run did, and undo takes back exactly those.
TEST_F(KQItemOperationsTest, ARunWithAnUnresolvableMemberStillClosesItsBracket)
{
    struct Case {
        const char* name;
        int strayAt;
    } cases[] = {{"first", 0}, {"middle", 1}, {"last", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        undo().removeAllActions();
        auto items = fill({{"A", 0}, {"B", 0}, {"C", 0}, {"D", 0}});
        std::vector<ItemPtr> run{items[1], items[2], items[3]};
        run[size_t(c.strayAt)] = makeItem("stray");
        deleteRun(run);
        EXPECT_EQ(editor->editingOutlineOrderStackHeight(), 0u);
        EXPECT_EQ(stats->depth, 0);
        EXPECT_EQ(outline().size(), 2);
        undoStep();
        EXPECT_EQ(outline(), (QStringList{"A:0", "B:0", "C:0", "D:0"}));
    }
}

// A run of inserts shares one bracket; a member without an item keeps it
// balanced.
TEST_F(KQItemOperationsTest, ARunOfInsertsWithAFailingMemberClosesItsBracket)
{
    auto items = fill({{"A", 0}});
    std::vector<ItemPtr> pasted{makeItem("X"), nullptr, makeItem("Z")};
    event([&] {
        for (size_t i = 0; i < pasted.size(); ++i) {
            auto insert = std::make_shared<KQInsertItemEditorOperation>();
            insert->setItem(pasted[i]);
            insert->setIndex(1 + (i == 2 ? 1 : 0));
            insert->setFirstToInsert(i == 0);
            insert->setLastToInsert(i + 1 == pasted.size());
            insert->setUndoable(true);
            editor->performEditorOperation(insert);
        }
    });
    EXPECT_EQ(outline(), (QStringList{"A:0", "X:0", "Z:0"}));
    EXPECT_EQ(undo().undoActionName(), "Insert Items");
    undoStep();
    EXPECT_EQ(outline(), (QStringList{"A:0"}));
}

// Which item becomes active after a delete.
TEST_F(KQItemOperationsTest, TheItemMadeActiveAfterADelete)
{
    struct Case {
        const char* name;
        int deleted;
        bool foldFirst;
        const char* active;
    } cases[] = {
        {"a later item: the visible one before it", 3, true, "A"},
        {"the first item: the one now first", 0, false, "B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto items = fill({{"A", 0}, {"B", 1}, {"C", 1}, {"D", 0}});
        if (c.foldFirst)
            foldDirectly(items[0]);
        EXPECT_TRUE(perform(deletion(items[size_t(c.deleted)], true, true)));
        ASSERT_TRUE(editor->activeItem());
        EXPECT_EQ(editor->activeItem()->getItemString(), c.active);
    }
}

// Deleting the first item while the next one is hidden activates the first
// displayed item after it.
TEST_F(KQItemOperationsTest, DeletingTheFirstItemBeforeHiddenOnesActivatesTheNextDisplayedOne)
{
    auto items = fill({{"X", 0}, {"A", 0}, {"B", 1}, {"C", 0}});
    foldDirectly(items[1]);
    // Take A out of the way so that hidden B follows X directly.
    auto b = items[2];
    event([&] {
        editor->beginEditingOutlineOrder();
        editor->moveItemInOutline(2, 1);
        editor->endEditingOutlineOrder();
    });
    ASSERT_EQ(outline(), (QStringList{"X:0", "B:1(h)", "A:0[f]", "C:0"}));
    EXPECT_TRUE(perform(deletion(items[0], true, true)));
    EXPECT_EQ(editor->activeItem(), items[1]);
}

}  // namespace
