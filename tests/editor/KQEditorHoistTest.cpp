/*
 * Drives the hoist commands of an editor over a small fixed outline and checks what stays on
 * display, what the hoist buttons and undo names say, and how folding and the category filter take
 * part. Each test builds the outline in SetUp, sends commands through small helpers that run them
 * inside an event, then compares item texts with the expected lists. Hoisting, folding and undo
 * all act on the one editor of the fixture, so the order of commands within a test matters. Time
 * moves through advance(), which lets a test look at the state both before and after animations
 * have run.
 */
#include "editor/operations/KQHoistItemEditorOperation.h"
#include "editor/operations/KQRestoreOutlineStateOperation.h"
#include "foundation/KQAppPrefsController.h"
#include "platform/core/runtime/Clock.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/drawing/AnimationContext.h"
#include "tests/editor/FilteringFixture.h"

namespace {

class HoistTest : public FilteringFixture {
protected:
    // A > A1 > A11, A2; B > B1; C
    void SetUp() override
    {
        // The base SetUp has to come first, because fill() works on the editor it provides. The
        // items then have the indices A 0, A1 1, A11 2, A2 3, B 4, B1 5 and C 6, which later tests
        // use directly.
        FilteringFixture::SetUp();
        fill({{"A", 0}, {"A1", 1}, {"A11", 2}, {"A2", 1}, {"B", 0}, {"B1", 1}, {"C", 0}});
    }

    // Goes through the toggle command, so the result depends on the current state: naming the item
    // that is already hoisted ends the hoist instead of starting one.
    void hoist(const char* text) { event([&] { editor->toggleHoist(named(QString::fromUtf8(text))); }); }
    void unhoist() { event([&] { editor->unhoist(); }); }
    // No hoist reads as an empty string, so tests compare with QString() to say that nothing is
    // hoisted. This works because every item of the outline has a text.
    QString hoisted() const { return editor->hoistedItem() ? editor->hoistedItem()->getItemString() : QString(); }
    QString buttonImage(const char* text) const
    {
        return named(QString::fromUtf8(text))->hoistButton()->image().name();
    }
    // The value is written to disk because the controller here is a local that ends with the call.
    // Call this before the hoist it should affect.
    void setUnfoldOnHoist(bool unfold)
    {
        KQAppPrefsController prefs;
        prefs.setPrefBool(unfold, QStringLiteral("unfoldItemgroupOnHoist"));
        prefs.writePrefsToDisk();
    }
};

TEST_F(HoistTest, WhichItemsMayBeHoisted)
{
    struct Case {
        const char* item;
        bool allowed;
    };
    // The rule behind the table: an item needs subitems to be hoisted. A, A1 and B have some; A11,
    // A2 and C are leaves. The level plays no part, as A1 shows.
    for (const Case& c : {Case{"A", true}, Case{"A1", true}, Case{"A11", false}, Case{"A2", false}, Case{"B", true},
                          Case{"C", false}}) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(editor->hoistingItemAllowed(named(QString::fromUtf8(c.item))), c.allowed);
    }
    hoist("A");
    EXPECT_FALSE(editor->hoistingItemAllowed(named("A")));  // already hoisted
}

TEST_F(HoistTest, AFirstItemWhoseGroupSpansTheOutlineCannotBeHoisted)
{
    // Top's group is all three items, so hoisting it would hide nothing and is refused. Sub is
    // refused for the other reason, having no subitems.
    fill({{"Top", 0}, {"Sub", 1}, {"Sub2", 1}});
    EXPECT_FALSE(editor->hoistingItemAllowed(named("Top")));
    EXPECT_FALSE(editor->hoistingItemAllowed(named("Sub")));
    hoist("Top");
    EXPECT_EQ(hoisted(), QString());
}

TEST_F(HoistTest, HoistingShowsTheGroupAloneAtOnce)
{
    hoist("A");
    // No clock advance: the hoisted state is complete inside the command.
    EXPECT_EQ(hoisted(), QStringLiteral("A"));
    // The whole group stays, at every depth, while B, B1 and C go. The next check compares the
    // table's rows with the display list, so that the two cannot drift apart unnoticed.
    EXPECT_EQ(displayTexts(), (QStringList{"A", "A1", "A11", "A2"}));
    EXPECT_EQ(rowTexts(), displayTexts());
    // Hoisting brings in the same header bar that the category filter uses. Its filter title stays
    // empty, since no category is being filtered.
    EXPECT_EQ(bars->top, std::vector<std::shared_ptr<platform::View>>{editor->filterHeaderView()});
    EXPECT_EQ(editor->categoryFilterTitle()->stringValue(), QString());
    EXPECT_EQ(buttonImage("A"), QStringLiteral("unhoist"));
    EXPECT_FALSE(named("A")->hoistButton()->isHidden());
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Hoist Items"));
    // Once the animations have had their time, the list must be the same as it was right after the
    // command.
    advance(1.0);
    EXPECT_EQ(displayTexts(), (QStringList{"A", "A1", "A11", "A2"}));
}

TEST_F(HoistTest, ToggleOnAnItemWithoutSubitemsHoistsItsSuperItem)
{
    // B1 is a leaf, so the command moves up to its super item B, which then shows together with
    // B1.
    hoist("B1");
    EXPECT_EQ(hoisted(), QStringLiteral("B"));
    EXPECT_EQ(displayTexts(), (QStringList{"B", "B1"}));
    unhoist();
    hoist("C");  // outermost, no subitems: nothing
    EXPECT_EQ(hoisted(), QString());
    EXPECT_FALSE(undo().canRedo());
}

TEST_F(HoistTest, ToggleInsideTheHoistedGroup)
{
    // First step of a chain: A is hoisted, then A1 within it, then A1 is toggled off. The last
    // step returns to the full outline of seven items, not to the hoist of A.
    hoist("A");
    hoist("A11");  // its super item A1 has subitems: A1's group is hoisted instead
    EXPECT_EQ(hoisted(), QStringLiteral("A1"));
    EXPECT_EQ(displayTexts(), (QStringList{"A1", "A11"}));
    // Moving the hoist inward must also turn the old button back, or two items would offer to
    // unhoist.
    EXPECT_EQ(buttonImage("A"), QStringLiteral("hoist"));
    EXPECT_EQ(buttonImage("A1"), QStringLiteral("unhoist"));
    hoist("A1");  // the hoisted item itself: unhoist
    EXPECT_EQ(hoisted(), QString());
    EXPECT_EQ(displayTexts().size(), 7);
    EXPECT_TRUE(bars->top.empty());
}

TEST_F(HoistTest, ToggleOnALeafDirectlyBelowTheHoistedItemDoesNothing)
{
    hoist("B");
    // B1 leads to its super item B as before, but B is already hoisted. The command must leave it
    // so and not toggle it off.
    hoist("B1");
    EXPECT_EQ(hoisted(), QStringLiteral("B"));
}

TEST_F(HoistTest, UndoRightAfterAHoistUnhoistsAndRedoHoistsAgain)
{
    hoist("A");
    // Undo and redo are taken without advancing the clock, so both have to work from the state the
    // command itself left behind.
    undoStep();
    EXPECT_EQ(hoisted(), QString());
    EXPECT_EQ(displayTexts().size(), 7);
    redoStep();
    EXPECT_EQ(hoisted(), QStringLiteral("A"));
    EXPECT_EQ(displayTexts(), (QStringList{"A", "A1", "A11", "A2"}));
    // An unhoist is a step of its own: its undo hoists A again.
    unhoist();
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Unhoist Items"));
    undoStep();
    EXPECT_EQ(hoisted(), QStringLiteral("A"));
}

TEST_F(HoistTest, WhatFollowsAHoistAtOnceActsOnTheFullyHoistedState)
{
    // Unhoist, undo or another hoist before any animation finished.
    hoist("A");
    // The clock has not moved since the hoist. Advancing it afterwards shows that animations left
    // over from the hoist do not bring the hoisted state back.
    unhoist();
    EXPECT_EQ(hoisted(), QString());
    advance(1.0);
    EXPECT_EQ(hoisted(), QString());
    EXPECT_EQ(displayTexts().size(), 7);

    hoist("A");
    hoist("A11");
    EXPECT_EQ(hoisted(), QStringLiteral("A1"));
    EXPECT_EQ(displayTexts(), (QStringList{"A1", "A11"}));
    undoStep();  // the undo of any hoist leaves hoisting altogether
    advance(1.0);
    EXPECT_EQ(hoisted(), QString());
    EXPECT_EQ(displayTexts().size(), 7);
    EXPECT_EQ(rowTexts(), displayTexts());
}

TEST_F(HoistTest, HoistingAGroupOutsideTheHoistedOneShowsThatGroup)
{
    // Only undo and redo chains reach a group that hoisting hides.
    hoist("A");
    // Calls hoistItem directly, without the toggle's choice of item, because B is hidden while A
    // is hoisted. Group B has to be brought back and group A hidden in one go.
    event([&] { editor->hoistItem(named("B")); });
    EXPECT_EQ(hoisted(), QStringLiteral("B"));
    EXPECT_EQ(displayTexts(), (QStringList{"B", "B1"}));
    EXPECT_EQ(buttonImage("A"), QStringLiteral("hoist"));
}

TEST_F(HoistTest, HoistingSwitchesTheCategoryFilterOffFirst)
{
    filter->active = true;
    hoist("A");
    EXPECT_EQ(filter->calls, QStringList{"disable"});
    EXPECT_EQ(hoisted(), QStringLiteral("A"));
}

TEST_F(HoistTest, FoldedItemsInsideTheGroupStayFoldedByDefault)
{
    // A1 is folded before the hoist, so A11 must stay out of the list. As nothing was unfolded,
    // there is no folding state to restore and the restore operation stays null.
    foldDirectly(named("A1"));
    hoist("A");
    EXPECT_EQ(displayTexts(), (QStringList{"A", "A1", "A2"}));
    EXPECT_EQ(editor->hostedItemsFoldingStateRestoreOp(), nullptr);
}

TEST_F(HoistTest, UnfoldingOnHoistIsRestoredOnceByTheUnhoist)
{
    setUnfoldOnHoist(true);
    // One fold lies inside the group to be hoisted and one outside it. The hoist opens A1, and the
    // unhoist must fold A1 again while B stays folded, hence neither A11 nor B1 in the later list.
    foldDirectly(named("A1"));
    foldDirectly(named("B"));
    hoist("A");
    EXPECT_EQ(displayTexts(), (QStringList{"A", "A1", "A11", "A2"}));
    ASSERT_NE(editor->hostedItemsFoldingStateRestoreOp(), nullptr);
    // One undo step leaves the hoist, unfolding included.
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Hoist Items"));

    unhoist();
    EXPECT_EQ(displayTexts(), (QStringList{"A", "A1", "A2", "B", "C"}));
    EXPECT_TRUE(named("A1")->subitemsAreHidden());
    // The snapshot is used up by the unhoist. If it stayed, the next unhoist would fold A1 again
    // although the user had opened it since.
    EXPECT_EQ(editor->hostedItemsFoldingStateRestoreOp(), nullptr);

    // A later hoist that does not unfold must not bring back that snapshot.
    setUnfoldOnHoist(false);
    // Unfolds A1 by hand: clearing the flag alone does not put A11 on display, so it is made
    // present as well. Both changes sit between the begin and end calls that bracket edits of the
    // outline order.
    event([&] {
        editor->beginEditingOutlineOrder();
        named("A1")->setSubitemsAreHidden(false);
        editor->makeItemPresent(named("A11"));
        editor->endEditingOutlineOrder();
    });
    hoist("A");
    unhoist();
    EXPECT_FALSE(named("A1")->subitemsAreHidden());
    EXPECT_EQ(displayTexts(), (QStringList{"A", "A1", "A11", "A2", "B", "C"}));
}

TEST_F(HoistTest, UndoRightAfterAnUnfoldingHoistLeavesTheOutlineAsBefore)
{
    setUnfoldOnHoist(true);
    foldDirectly(named("A1"));
    // Compares the whole outline description, not just the displayed texts, so a fold flag that
    // was not put back would show up too.
    const QStringList before = outline();
    hoist("A");
    undoStep();
    EXPECT_EQ(hoisted(), QString());
    EXPECT_EQ(outline(), before);
}

TEST_F(HoistTest, TheHeaderCloseButtonEndsHoistingWhileTheFilterIsOff)
{
    hoist("A");
    // The header's close button serves both modes. With the filter off it must end the hoist
    // without sending anything to the filter.
    event([&] { editor->pushCloseCategoriesFilter(); });
    EXPECT_EQ(hoisted(), QString());
    EXPECT_TRUE(filter->calls.isEmpty());
}

TEST_F(HoistTest, DisableFilterModesEndsBothOrNothing)
{
    hoist("A");
    filter->active = true;  // as if both held, which the commands never allow
    event([&] { editor->disableFilterModes(); });
    EXPECT_EQ(filter->calls, QStringList{"disable"});
    EXPECT_EQ(hoisted(), QString());

    // Second round with neither mode on: the same call must leave both the filter and the outline
    // untouched. Clearing the list first keeps the earlier "disable" out of the check.
    filter->calls.clear();
    const QStringList before = outline();
    event([&] { editor->disableFilterModes(); });
    EXPECT_TRUE(filter->calls.isEmpty());
    EXPECT_EQ(outline(), before);
}

TEST_F(HoistTest, UnhoistingFadesTheOtherRowsBackIn)
{
    hoist("B");
    // Drops the animations started by the hoist, so that the ones read below come from the
    // unhoist.
    platform::AnimationContext::reset();
    unhoist();
    const auto fades = platform::AnimationContext::runningAnimations();
    QStringList faded;
    // Picks the fades that end at full opacity and finds their items by comparing the animated
    // view with the superview of each item view. B and B1 were on display all along and must not
    // be among them.
    for (const auto& fade : fades)
        if (fade.keyPath == QStringLiteral("alphaValue") && fade.toValue.doubleValue() == 1.0)
            for (const auto& item : editor->outlineList())
                if (item->itemView() && item->itemView()->superview().get() == fade.target.lock().get())
                    faded << item->getItemString();
    EXPECT_EQ(faded, (QStringList{"A", "A1", "A11", "A2", "C"}));
    advance(1.0);
    for (const auto& item : editor->outlineList())
        EXPECT_EQ(item->itemView()->superview()->alphaValue(), 1.0);
}

TEST_F(HoistTest, ADeletedHoistedItemIsNotHoistedAgainByRedo)
{
    hoist("B");
    undoStep();
    event([&] {
        editor->beginEditingOutlineOrder();
        // B1 at index 5 goes before B at index 4. The other way round, removing B would shift B1
        // down to 4 and index 5 would mean C.
        editor->removeItemFromOutlineAtIndex(5);
        editor->removeItemFromOutlineAtIndex(4);
        editor->endEditingOutlineOrder();
    });
    // The redo step still refers to B, which has left the outline. It must end quietly with
    // nothing hoisted.
    EXPECT_NO_THROW(redoStep());
    EXPECT_EQ(hoisted(), QString());
}

TEST_F(HoistTest, TheConsistencyTestAcceptsNoHoistAndRejectsAStaleIndex)
{
    EXPECT_TRUE(KQHoistItemEditorOperation::checkHoistingValidInEditor(*editor));
    hoist("B");  // index 4, but the original index it is compared with stays 0
    EXPECT_FALSE(KQHoistItemEditorOperation::checkHoistingValidInEditor(*editor));
}

}  // namespace

namespace {

TEST_F(HoistTest, StartingOverDropsTheHoistedItemWithoutAHoistingStep)
{
    hoist("A");
    // Emptying the editor drops the hoist along with its item and leaves one item in place. The
    // undo stack is empty afterwards, so no step can lead back to the deleted group.
    event([&] { editor->deleteAllItemsAndPrepare(); });
    EXPECT_EQ(editor->hoistedItem(), nullptr);
    EXPECT_EQ(editor->getItemCount(), 1);
    EXPECT_FALSE(undo().canUndo());
}

}  // namespace

namespace {

// An editor made without accessory bars has no filter header to show.
class HoistWithoutAccessoriesTest : public OperationsFixture {};

TEST_F(HoistWithoutAccessoriesTest, HoistingAndUnhoistingStillWork)
{
    fill({{"A", 0}, {"A1", 1}, {"B", 0}});
    event([&] { editor->toggleHoist(editor->outlineList().front()); });
    EXPECT_EQ(displayTexts(), (QStringList{"A", "A1"}));
    // The close command ends the hoist here as well, though there is no header view for its button
    // to sit in.
    event([&] { editor->pushCloseCategoriesFilter(); });
    EXPECT_EQ(displayTexts(), (QStringList{"A", "A1", "B"}));
    EXPECT_EQ(editor->filterHeaderView(), nullptr);
}

}  // namespace
