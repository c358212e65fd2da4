#include "editor/operations/KQAddItemEditorOperation.h"
#include "editor/operations/KQInsertItemEditorOperation.h"
#include "editor/operations/KQRepairOutlineEditorOperation.h"
#include "editor/operations/KQRestoreOutlineStateOperation.h"
#include "tests/editor/operations/OperationsFixture.h"

namespace {

class KQRepairOutlineEditorOperationTest : public OperationsFixture {
protected:
    std::vector<ItemPtr> fillLevels(const std::vector<int>& levels)
    {
        std::vector<ItemPtr> made;
        for (size_t i = 0; i < levels.size(); ++i)
            made.push_back(makeItem(QString(QChar('A' + int(i))), levels[i]));
        replaceOutline(made);
        return made;
    }
    bool repair(bool undoable = true)
    {
        auto op = std::make_shared<KQRepairOutlineEditorOperation>();
        op->setUndoable(undoable);
        return perform(op);
    }
};

// Level jumps are removed by moving the jumping item and everything after it
// at its former level or deeper up by the size of the jump; undo puts every
// level back.
TEST_F(KQRepairOutlineEditorOperationTest, LevelJumps)
{
    struct Case {
        std::vector<int> before;
        std::vector<int> after;
    } cases[] = {
        {{0, 2, 2, 3, 1}, {0, 1, 1, 2, 1}},
        {{2, 3, 1}, {0, 1, 1}},
        {{0, 1, 2, 1, 0}, {0, 1, 2, 1, 0}},
        {{0, 3, 4, 1, 5}, {0, 1, 2, 1, 2}},
        {{0, 2, 4, 1}, {0, 1, 2, 1}},
        {{1}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.before));
        undo().removeAllActions();
        fillLevels(c.before);
        auto op = std::make_shared<KQRepairOutlineEditorOperation>();
        op->setUndoable(true);
        EXPECT_TRUE(perform(op));
        EXPECT_EQ(levels(), c.after);
        // The way back holds the levels of the moved items, not of all.
        size_t moved = 0;
        for (size_t i = 0; i < c.before.size(); ++i)
            moved += c.before[i] != c.after[i] ? 1 : 0;
        const auto inverse = std::dynamic_pointer_cast<KQRestoreOutlineStateOperation>(op->inverseOperation());
        ASSERT_TRUE(inverse);
        EXPECT_EQ(inverse->notedLevelsCount(), moved);
        EXPECT_EQ(undo().undoActionName(), "Autocorrect Outline");
        undoStep();
        EXPECT_EQ(levels(), c.before);
        EXPECT_EQ(undo().redoActionName(), "Restore Levels");
        redoStep();
        EXPECT_EQ(levels(), c.after);
    }
}

TEST_F(KQRepairOutlineEditorOperationTest, MovedItemsAreReportedInOneBatch)
{
    fillLevels({0, 2, 3});
    EXPECT_TRUE(repair());
    EXPECT_EQ(stats->hints, (QStringList{"layers B", "layers C", "layers C"}));
}

// A valid outline is left as it is, but an undoable repair still files its
// snapshot; one that is not undoable files nothing.
TEST_F(KQRepairOutlineEditorOperationTest, AValidOutlineIsUnchangedButStillSnapshotted)
{
    fillLevels({0, 1, 1, 0});
    EXPECT_TRUE(repair());
    EXPECT_EQ(levels(), (std::vector<int>{0, 1, 1, 0}));
    EXPECT_TRUE(undo().canUndo());
    EXPECT_EQ(undo().undoActionName(), "Autocorrect Outline");
    undoStep();
    EXPECT_EQ(levels(), (std::vector<int>{0, 1, 1, 0}));

    undo().removeAllActions();
    EXPECT_TRUE(repair(false));
    EXPECT_FALSE(undo().canUndo());
}

// A folded group whose top item jumps moves with its subitems once, keeping
// its shape.
TEST_F(KQRepairOutlineEditorOperationTest, AFoldedGroupThatJumpsKeepsItsShape)
{
    auto items = fillLevels({0, 2, 3, 3, 0});
    foldDirectly(items[1]);
    EXPECT_TRUE(repair());
    EXPECT_EQ(outline(), (QStringList{"A:0", "B:1[f]", "C:2(h)", "D:2(h)", "E:0"}));
}

// Adding the last subitem of a folded group: the new item is displayed after
// the hidden ones, so the group opens; undo folds it again and removes the
// new item.
TEST_F(KQRepairOutlineEditorOperationTest, AddingUnderAFoldedGroupUnfoldsIt)
{
    auto items = fillLevels({0, 1, 0});
    foldDirectly(items[0]);
    ASSERT_EQ(outline(), (QStringList{"A:0[f]", "B:1(h)", "C:0"}));
    auto add = std::make_shared<KQAddItemEditorOperation>();
    add->setMode(KQInsertItemEditorOperation::InsertRelativeSubitem);
    add->setRelativeItem(items[0]);
    add->setUndoable(true);
    EXPECT_TRUE(perform(add));
    EXPECT_EQ(outline(), (QStringList{"A:0", "B:1", ":1", "C:0"}));
    EXPECT_EQ(displayTexts(), (QStringList{"A", "B", "", "C"}));
    EXPECT_EQ(undo().undoActionName(), "Fold Items");

    undoStep();
    EXPECT_EQ(outline(), (QStringList{"A:0[f]", "B:1(h)", "C:0"}));
    EXPECT_EQ(rowTexts(), (QStringList{"A", "C"}));
    EXPECT_FALSE(undo().canUndo());
}

// A nested folded group stays folded, and its subitems hidden, when the
// repair opens the group around it.
TEST_F(KQRepairOutlineEditorOperationTest, UnfoldingKeepsNestedFoldsClosed)
{
    auto items = fillLevels({0, 1, 2, 1});
    foldDirectly(items[1]);
    foldDirectly(items[0]);
    // D is displayed inside A's fold, after hidden items at its level.
    editor->beginEditingOutlineOrder();
    editor->makeItemPresent(items[3]);
    editor->endEditingOutlineOrder();
    EXPECT_TRUE(repair());
    EXPECT_EQ(outline(), (QStringList{"A:0", "B:1[f]", "C:2(h)", "D:1"}));
}

// A repair told which positions a change touched walks only around them,
// yet ends where a repair of the whole outline would: also when the items
// it moves put the ones after them out of line, and when a displayed item
// sits inside a fold that starts before the stretch.
TEST_F(KQRepairOutlineEditorOperationTest, AStretchIsRepairedAsTheWholeOutlineWouldBe)
{
    struct Case {
        const char* name;
        std::vector<int> levels;
        qint64 first;
        qint64 last;
        std::vector<int> foldFirst;  // positions folded, in this order
        int shownInsideFold;         // a hidden position made displayed, or -1
    } cases[] = {
        {"in line", {0, 1, 2, 1, 0}, 2, 3, {}, -1},
        {"a jump at the stretch's start", {0, 2, 1, 0}, 1, 2, {}, -1},
        {"moved items put the next out of line", {0, 3, 5, 4, 1}, 1, 1, {}, -1},
        {"a stretch at the end", {0, 1, 3}, 2, 3, {}, -1},
        {"a stretch past the end", {0, 1, 3}, 5, 9, {}, -1},
        {"a displayed item inside an earlier fold", {0, 1, 2, 1}, 3, 3, {1, 0}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto prepare = [&] {
            auto items = fillLevels(c.levels);
            for (int position : c.foldFirst)
                foldDirectly(items[size_t(position)]);
            if (c.shownInsideFold >= 0) {
                editor->beginEditingOutlineOrder();
                editor->makeItemPresent(items[size_t(c.shownInsideFold)]);
                editor->endEditingOutlineOrder();
            }
        };
        prepare();
        EXPECT_TRUE(repair());
        const QStringList whole = outline();

        prepare();
        auto op = std::make_shared<KQRepairOutlineEditorOperation>();
        op->setUndoable(true);
        op->setPositionsToRepair(c.first, c.last);
        EXPECT_TRUE(perform(op));
        EXPECT_EQ(outline(), whole);
        editor->checkOutlineConsistency();
    }
}

// Until a repair has walked the whole outline nothing says it is in line
// away from a change: the first repair walks it all, stretch or not.
TEST_F(KQRepairOutlineEditorOperationTest, TheFirstRepairWalksTheWholeOutline)
{
    fillLevels({0, 2, 1, 0, 0});
    auto op = std::make_shared<KQRepairOutlineEditorOperation>();
    op->setUndoable(true);
    op->setPositionsToRepair(4, 4);
    EXPECT_TRUE(perform(op));
    EXPECT_EQ(levels(), (std::vector<int>{0, 1, 1, 0, 0}));
}

// A levels snapshot of an outline that has changed shape restores nothing.
TEST_F(KQRepairOutlineEditorOperationTest, ASnapshotOfAnotherShapeRestoresNothing)
{
    fillLevels({0, 1});
    auto restore = std::make_shared<KQRestoreOutlineStateOperation>();
    restore->setRestoreMode(KQRestoreOutlineStateOperation::Levels);
    restore->setUndoable(true);
    restore->fetchLevelsFromEditor(*editor);
    fillLevels({0, 0, 0});
    EXPECT_FALSE(perform(restore));
    EXPECT_EQ(levels(), (std::vector<int>{0, 0, 0}));
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(KQRepairOutlineEditorOperationTest, LevelsSnapshotKeepsDeepLevels)
{
    auto items = fillLevels({0, 1});
    items[1]->setLayer(300);
    auto restore = std::make_shared<KQRestoreOutlineStateOperation>();
    restore->setRestoreMode(KQRestoreOutlineStateOperation::Levels);
    restore->fetchLevelsFromEditor(*editor);
    EXPECT_EQ(restore->snapshotCount(), 2u);
    EXPECT_EQ(restore->levelAt(0), 0);
    EXPECT_EQ(restore->levelAt(1), 300);
}

}  // namespace
