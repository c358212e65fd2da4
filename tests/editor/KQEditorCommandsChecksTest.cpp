/*
 * Tests the commands that check, uncheck and delete checked items. Most outcomes stand in a table
 * of cases, which the base fixture builds, runs, undoes and redoes one by one; separate tests
 * cover the undo stack, the hints sent to the statistics and the situations where a command must
 * do nothing.
 */
#include "tests/editor/KQEditorCommandsFixture.h"

#include <QVector>

namespace {

using Editor = KQEditorViewController;

class KQEditorCommandsChecksTest : public KQEditorCommandsFixture {
protected:
    // The base set-up creates the editor, so the switch follows it. Without visible check boxes
    // deleteCheckedItems() does nothing, and the delete cases would fail.
    void SetUp() override
    {
        KQEditorCommandsFixture::SetUp();
        editor->setCheckBoxesShown(true);
    }
};

TEST_F(KQEditorCommandsChecksTest, CheckCommandsChangeTheOutlineAndUndoAndRedoRestoreIt)
{
    // P with Q and its subitem S unchecked, R checked.
    const QStringList group{"P:0", "Q:1", "S:2", "R:1*", "T:0"};
    // Fields run: name, outline, active item, end of selection, command, outline afterwards, undo
    // title. Expected lines must put "[f]" or "(h)" before "*", because checkedOutline() appends
    // the star last; the starting outline may use either order.
    const QVector<KQEditorCommandCase> cases{
        {"checking spreads through the unchecked group", group, "", "",
         [](Editor& e) { e.checkCheckboxOfItem(e.itemAtIndex(0)); }, {"P:0*", "Q:1*", "S:2*", "R:1*", "T:0"},
         "Set Checked"},
        {"checking an item without subitems", group, "", "",
         [](Editor& e) { e.checkCheckboxOfItem(e.itemAtIndex(4)); }, {"P:0", "Q:1", "S:2", "R:1*", "T:0*"},
         "Set Checked"},
        {"unchecking leaves the subitems checked", {"P:0*", "Q:1*", "S:2*", "T:0"}, "", "",
         [](Editor& e) { e.uncheckCheckboxOfItem(e.itemAtIndex(0)); }, {"P:0", "Q:1*", "S:2*", "T:0"},
         "Set Checked"},
        {"unchecking all", {"P:0*", "Q:1", "S:2*", "T:0*"}, "", "", [](Editor& e) { e.uncheckAllItems(); },
         {"P:0", "Q:1", "S:2", "T:0"}, "Set Checked"},
        {"deleting the checked items", {"A:0", "B:0*", "C:0", "D:0*"}, "A", "",
         [](Editor& e) { e.deleteCheckedItems(); }, {"A:0", "C:0"}, "Delete Items"},
        {"a checked folded parent goes with its whole group", {"A:0", "B:0*[f]", "C:1", "D:1*", "E:0"}, "A", "",
         [](Editor& e) { e.deleteCheckedItems(); }, {"A:0", "E:0"}, "Delete Items"},
        {"a checked unfolded parent leaves its unchecked subitems", {"A:0", "B:0*", "C:1*", "D:1", "E:0"}, "A", "",
         [](Editor& e) { e.deleteCheckedItems(); }, {"A:0", "D:1", "E:0"}, "Delete Items"},
        {"a selection around a checked item is ended first", {"A:0", "B:0", "C:0*", "D:0", "E:0"}, "B", "D",
         [](Editor& e) { e.deleteCheckedItems(); }, {"A:0", "B:0", "D:0", "E:0"}, "Delete Items"},
        {"a checked item inside a folded unchecked group", {"A:0[f]", "B:1*", "C:1", "D:0"}, "D", "",
         [](Editor& e) { e.deleteCheckedItems(); }, {"A:0[f]", "C:1(h)", "D:0"}, "Delete Items"},
    };
    runCommandCases(cases);
}

TEST_F(KQEditorCommandsChecksTest, UndoingACheckUnchecksTheWholeGroupInOneStep)
{
    build({"P:0", "Q:1", "S:2", "R:1*"});
    event([&] { editor->checkCheckboxOfItem(named("P")); });
    undoStep();
    EXPECT_EQ(checkedOutline(), (QStringList{"P:0", "Q:1", "S:2", "R:1*"}));
    // An empty stack after one undo proves that the marks of P, Q and S were set in a single step.
    // R was checked beforehand and so keeps its mark.
    EXPECT_FALSE(undo().canUndo());
}

// Undo gives back the marks exactly: an unchecked subitem stays unchecked
// when the uncheck of its parent is undone.
TEST_F(KQEditorCommandsChecksTest, UndoingAnUncheckChecksTheItemAlone)
{
    build({"P:0*", "Q:1"});
    event([&] { editor->uncheckCheckboxOfItem(named("P")); });
    // Undoing by way of the check command would spread to the subitem and give "Q:1*".
    undoStep();
    EXPECT_EQ(checkedOutline(), (QStringList{"P:0*", "Q:1"}));
    redoStep();
    EXPECT_EQ(checkedOutline(), (QStringList{"P:0", "Q:1"}));
}

TEST_F(KQEditorCommandsChecksTest, TheStatisticsHearOfEveryCheckMarkThatChanged)
{
    build({"P:0", "Q:1*", "S:1", "T:0*"});
    event([&] { editor->checkCheckboxOfItem(named("P")); });
    // Q was checked already, so checking P reports P and S but not Q.
    EXPECT_EQ(stats->hints, (QStringList{"checked P", "checked S"}));
    stats->hints.clear();
    // Checking again tells nothing; each uncheck of a checked item does.
    event([&] { editor->checkCheckboxOfItem(named("T")); });
    event([&] { editor->uncheckAllItems(); });
    EXPECT_EQ(stats->hints, (QStringList{"unchecked P", "unchecked Q", "unchecked S", "unchecked T"}));
}

TEST_F(KQEditorCommandsChecksTest, NothingCheckedOrCheckboxesHiddenDoesNothing)
{
    build({"A:0", "B:0"});
    event([&] { editor->uncheckAllItems(); });
    event([&] { editor->deleteCheckedItems(); });
    EXPECT_FALSE(undo().canUndo());

    // build() also empties the undo stack, so the last check speaks for this half alone. Hiding
    // the boxes keeps the marks, yet the delete command ignores them.
    build({"A:0*", "B:0*"});
    editor->setCheckBoxesShown(false);
    event([&] { editor->deleteCheckedItems(); });
    EXPECT_EQ(checkedOutline(), (QStringList{"A:0*", "B:0*"}));
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(KQEditorCommandsChecksTest, DeletingEveryItemBecauseAllAreCheckedLeavesOneEmptyItem)
{
    build({"A:0*", "B:1*"});
    // The outline never ends up without items: one with empty text at level 0 remains, and undo
    // replaces it with A and B, marks included.
    expectUndoableCommand([&] { editor->deleteCheckedItems(); }, {":0"}, "Delete Items");
}

}  // namespace
