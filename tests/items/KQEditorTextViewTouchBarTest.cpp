/*
 * Checks the touch bar that the editor's text view builds: which items it lists, how their titles,
 * colours and enabled state follow the outline item, and which commands their clicks send. The
 * fixture's item holds the state, such as subitems, folded and category, and its log records the
 * commands. Calling bar() builds the items, so it comes before a test reads a button; state
 * changed after that reaches the buttons through updateTouchBarContent().
 */
#include "tests/items/TextViewFixture.h"

#include "platform/ui/text/CustomTouchBarItem.h"
#include "platform/ui/text/PopoverTouchBarItem.h"
#include "platform/ui/text/TouchBar.h"
#include "platform/ui/text/TouchBarButton.h"
#include "platform/ui/text/TouchBarItemIdentifier.h"

namespace {

using namespace platform;

// The returned reference does not own the button, so the item's view has to outlive it.
TouchBarButton& buttonOf(const std::shared_ptr<TouchBarItem>& item)
{
    auto* button = dynamic_cast<TouchBarButton*>(item->view().get());
    EXPECT_TRUE(button);
    return *button;
}

class EditorTextViewTouchBarTest : public TextViewFixture {
protected:
    std::shared_ptr<TouchBar> bar() { return item->text->makeTouchBar(); }
    // Gives one entry per category button, in button order, with "-" for a hidden one. One list
    // comparison then checks order, titles and visibility together.
    QStringList shownCategoryTitles()
    {
        QStringList titles;
        for (const auto& b : item->text->categoryButtons())
            titles.append(buttonOf(b).isHidden() ? QStringLiteral("-") : buttonOf(b).title());
        return titles;
    }
};

TEST_F(EditorTextViewTouchBarTest, TheBarListsItsItemsInOrderWithTheTextSystemsOwnLast)
{
    auto touchBar = bar();
    EXPECT_EQ(touchBar->defaultItemIdentifiers(),
              (QStringList{"com.Kelquor.foldButton", TouchBarItemIdentifier::FixedSpaceSmall, "com.Kelquor.noteButton",
                           "com.Kelquor.categoriesPopover", "com.Kelquor.checkButton",
                           TouchBarItemIdentifier::FixedSpaceSmall, TouchBarItemIdentifier::TextStyle,
                           TouchBarItemIdentifier::CandidateList}));
    QStringList made;
    for (const auto& i : touchBar->items())
        made.append(i->identifier());
    EXPECT_EQ(made, touchBar->defaultItemIdentifiers());  // every item is made
    EXPECT_EQ(item->text->categoryButtons().size(), 11u);
    auto popover = item->text->popoverTouchBarItem();
    ASSERT_TRUE(popover->popoverTouchBar());
    // Thirteen entries are the eleven category buttons and two more. The first category button
    // sits at index 1, so one of the two stands before it.
    EXPECT_EQ(popover->popoverTouchBar()->defaultItemIdentifiers().size(), 13);
    EXPECT_EQ(popover->popoverTouchBar()->items().size(), 13u);
    EXPECT_EQ(popover->popoverTouchBar()->items()[1], item->text->categoryButtons()[0]);
}

TEST_F(EditorTextViewTouchBarTest, ButtonsSendTheirActionsToTheItemTheEditorAndTheDocument)
{
    bar();
    // Without subitems the fold button is disabled, as the next test shows, so the state is set
    // and passed on before the clicks. Clearing the log afterwards leaves just the commands of the
    // three clicks.
    item->subitems = true;
    item->text->updateTouchBarContent();
    item->log->calls.clear();
    EXPECT_TRUE(buttonOf(item->text->foldButtonTouchBarItem()).performClick());
    EXPECT_TRUE(buttonOf(item->text->noteButtonTouchBarItem()).performClick());
    EXPECT_TRUE(buttonOf(item->text->checkButtonTouchBarItem()).performClick());
    EXPECT_EQ(item->log->commands(),
              (QStringList{"action:pushFoldItem:", "action:addNoteToActiveItem", "action:toggleCheckbox:"}));
    EXPECT_EQ(buttonOf(item->text->noteButtonTouchBarItem()).title(), "+ Note");
    EXPECT_EQ(buttonOf(item->text->checkButtonTouchBarItem()).title(), QString::fromUtf8("\u2714"));
}

TEST_F(EditorTextViewTouchBarTest, TheFoldButtonFollowsTheGroup)
{
    bar();
    EXPECT_FALSE(buttonOf(item->text->foldButtonTouchBarItem()).isEnabled());
    EXPECT_EQ(buttonOf(item->text->foldButtonTouchBarItem()).title(), "Fold");
    // Setting the flags is not enough; the update call carries them to the button.
    item->subitems = item->folded = true;
    item->text->updateTouchBarContent();
    EXPECT_TRUE(buttonOf(item->text->foldButtonTouchBarItem()).isEnabled());
    EXPECT_EQ(buttonOf(item->text->foldButtonTouchBarItem()).title(), "Unfold");
}

TEST_F(EditorTextViewTouchBarTest, CategoriesShowInReverseThenNoCategoryAndTheSecondButtonGivesB)
{
    item->editor->setCategoryNames({"A", "B", "C"});
    item->category = 1;
    bar();
    // Ids count from 0 in name order and the buttons run backwards, so C (id 2) comes first. Three
    // names and "No Category" take four of the eleven buttons, which leaves seven hidden.
    EXPECT_EQ(shownCategoryTitles(), (QStringList{"C", "B", "A", "No Category", "-", "-", "-", "-", "-", "-", "-"}));
    EXPECT_EQ(item->text->popoverTouchBarItem()->collapsedRepresentationLabel(), "B");
    auto& c = buttonOf(item->text->categoryButtons()[0]);
    EXPECT_EQ(c.bezelColor(), item->editor->categories->categoryColorForId(2));
    EXPECT_EQ(c.attributedTitle().string(), "C");
    EXPECT_FALSE(buttonOf(item->text->categoryButtons()[3]).bezelColor().has_value());

    item->text->popoverTouchBarItem()->showPopover();
    item->log->calls.clear();
    // Button 1 shows B, whose id is 1, and button 3 is "No Category", which sends -1. Picking a
    // category also closes the popover opened above.
    EXPECT_TRUE(buttonOf(item->text->categoryButtons()[1]).performClick());
    EXPECT_TRUE(buttonOf(item->text->categoryButtons()[3]).performClick());
    EXPECT_EQ(item->log->commands(), (QStringList{"addCategoryToSelected:1", "addCategoryToSelected:-1"}));
    EXPECT_FALSE(item->text->popoverTouchBarItem()->isShowingPopover());
}

TEST_F(EditorTextViewTouchBarTest, WithoutCategoriesTheFirstButtonIsNoCategory)
{
    bar();
    EXPECT_EQ(shownCategoryTitles().mid(0, 2), (QStringList{"No Category", "-"}));
    EXPECT_EQ(item->text->popoverTouchBarItem()->collapsedRepresentationLabel(), "No Category");
}

TEST_F(EditorTextViewTouchBarTest, MoreCategoriesThanButtonsShowTheHighestTenAndKeepNoCategory)
{
    // One of the eleven buttons is kept for "No Category", so ten remain for twelve names: K11
    // down to K2 are shown, K1 and K0 are not.
    QStringList names;
    for (int i = 0; i < 12; ++i)
        names.append(QStringLiteral("K%1").arg(i));
    item->editor->setCategoryNames(names);
    item->category = 11;
    bar();
    EXPECT_EQ(shownCategoryTitles(),
              (QStringList{"K11", "K10", "K9", "K8", "K7", "K6", "K5", "K4", "K3", "K2", "No Category"}));
    item->log->calls.clear();
    buttonOf(item->text->categoryButtons()[0]).performClick();
    buttonOf(item->text->categoryButtons()[10]).performClick();
    EXPECT_EQ(item->log->commands(), (QStringList{"addCategoryToSelected:11", "addCategoryToSelected:-1"}));
}

TEST_F(EditorTextViewTouchBarTest, CategoryButtonIdentifiersBeyondTheElevenMakeNothing)
{
    auto touchBar = bar();
    auto* view = item->text.get();
    // Valid indexes run from 0 to 10, and a space before the number is accepted. An index outside
    // that range, a suffix that is no number and an unknown name each give null.
    EXPECT_EQ(view->touchBar_makeItemForIdentifier(touchBar.get(), "com.Kelquor.categoryButton 10"),
              view->categoryButtons()[10]);
    for (const char* id : {"com.Kelquor.categoryButton11", "com.Kelquor.categoryButton12",
                           "com.Kelquor.categoryButton-1", "com.Kelquor.categoryButtonX", "com.Kelquor.other"})
        EXPECT_EQ(view->touchBar_makeItemForIdentifier(touchBar.get(), id), nullptr) << id;
}

TEST_F(EditorTextViewTouchBarTest, AStaleCategoryIdShowsNoCategoryOnTheCollapsedButton)
{
    item->editor->setCategoryNames({"A"});
    // With a single name the only valid id is 0, so 4 matches no category and the label falls
    // back.
    item->category = 4;
    bar();
    EXPECT_EQ(item->text->popoverTouchBarItem()->collapsedRepresentationLabel(), "No Category");
}

}  // namespace
