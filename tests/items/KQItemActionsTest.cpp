/*
 * Sends hovers, clicks and requests to item rows and checks two outcomes: which buttons a row
 * leaves visible, and which calls reach the editor. The fixture's editor is the state the rows
 * share. Its hoisted, hoistingAllowed, categoryFilter and hoverItem fields set the conditions for
 * a hover, and its calls list logs requests in the order they arrive. A test that compares this
 * list empties it first wherever earlier steps have already logged something.
 */
#include "ItemRowFixture.h"

#include "items/KQCheckboxButton.h"
#include "items/KQTriangleButton.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/interaction/InteractionBroker.h"
#include "platform/ui/tables/ScrollView.h"

#include <functional>

namespace {

using platform::InteractionAnswer;
using platform::InteractionBroker;
using platform::Rect;

class ItemActionsTest : public ItemRowFixture {};

// A null button counts as not shown, so a false result alone does not prove that a button was ever
// made. Only the hidden flag counts: a button at alpha 0.23 is still shown.
bool shown(const std::shared_ptr<platform::View>& view)
{
    return view && !view->isHidden();
}

TEST_F(ItemActionsTest, EnteringAnotherRowWithoutLeavingTheLastTidiesTheLastOneUnlessItIsActiveOrHoisted)
{
    enum class Role { Plain, Active, Hoisted };
    struct Case {
        Role role;
        bool noteKept;
        bool hoistKept;
    };
    const Case cases[] = {{Role::Plain, false, false}, {Role::Active, true, true}, {Role::Hoisted, false, true}};
    for (const Case& c : cases) {
        // SetUp runs again by hand so that no row brings hover or editing state over from the
        // previous role. The references are taken after it, because they point into the list it
        // refills.
        items.clear();
        SetUp();
        auto& a = items[0];
        auto& b = items[1];
        if (c.role == Role::Active)
            a->beginEditing();
        if (c.role == Role::Hoisted)
            editor->hoisted = a;
        a->itemHoverBegan();
        // Both buttons must be up before B is entered, or the checks for hidden buttons would pass
        // without any tidying.
        ASSERT_TRUE(shown(a->btnaddAndEditNote()));
        ASSERT_TRUE(shown(a->hoistButton()));
        // B's hover begins while A never heard that the pointer left it.
        b->itemHoverBegan();
        // A gets no itemHoverEnded here, so B's itemHoverBegan has to do the tidying. The printed
        // role is 0 for plain, 1 for active and 2 for hoisted.
        EXPECT_EQ(shown(a->btnaddAndEditNote()), c.noteKept) << int(c.role);
        EXPECT_EQ(shown(a->hoistButton()), c.hoistKept) << int(c.role);
        EXPECT_TRUE(shown(b->btnaddAndEditNote()));
        EXPECT_TRUE(shown(b->hoistButton()));
        EXPECT_EQ(editor->hoverItem, b);
    }
}

TEST_F(ItemActionsTest, TheActiveRowKeepsItsStrongNoteButtonAndAHoveredOneShowsAFaintOne)
{
    items[0]->beginEditing();
    items[0]->itemHoverBegan();
    EXPECT_DOUBLE_EQ(items[0]->btnaddAndEditNote()->alphaValue(), 0.8);
    items[1]->itemHoverBegan();
    EXPECT_DOUBLE_EQ(items[1]->btnaddAndEditNote()->alphaValue(), 0.23);
    EXPECT_DOUBLE_EQ(items[1]->hoistButton()->alphaValue(), 1.0);

    // Leaving: the active row keeps its buttons, the other loses both.
    items[0]->itemHoverEnded();
    items[1]->itemHoverEnded();
    EXPECT_TRUE(shown(items[0]->btnaddAndEditNote()));
    EXPECT_FALSE(shown(items[1]->btnaddAndEditNote()));
    EXPECT_FALSE(shown(items[1]->hoistButton()));
    // The last hovered item is remembered past the exit.
    EXPECT_EQ(editor->hoverItem, items[1]);
}

TEST_F(ItemActionsTest, HoverShowsTheHoistButtonOnlyWhereHoistingIsAllowedAndTheFilterIsOff)
{
    struct Case {
        bool allowed;
        bool hoisted;
        bool filter;
        bool hoistShown;
    };
    // The third case shows that a row already hoisted gets the button even where hoisting is not
    // allowed, the fourth that the filter hides it even where hoisting is allowed.
    const Case cases[] = {{true, false, false, true},
                          {false, false, false, false},
                          {false, true, false, true},
                          {true, false, true, false}};
    for (const Case& c : cases) {
        editor->hoistingAllowed = c.allowed;
        editor->hoisted = c.hoisted ? items[2] : nullptr;
        editor->categoryFilter = c.filter;
        // Leaving a row does not clear hoverItem, so without this reset the next case would begin
        // with row 2 still remembered as the last one hovered.
        editor->hoverItem.reset();
        items[2]->itemHoverBegan();
        EXPECT_EQ(shown(items[2]->hoistButton()), c.hoistShown) << c.allowed << c.hoisted << c.filter;
        items[2]->itemHoverEnded();
        // The hoisted row keeps its button after the pointer has left.
        EXPECT_EQ(shown(items[2]->hoistButton()), c.hoisted && c.hoistShown) << c.allowed << c.hoisted << c.filter;
    }
}

TEST_F(ItemActionsTest, WithoutAnEditorHoverAndEveryRequestGoNowhere)
{
    auto lone = KQItemViewController::make();
    lone->view();
    lone->itemHoverBegan();
    lone->itemHoverEnded();
    EXPECT_TRUE(lone->btnaddAndEditNote()->isHidden());
    for (const char* action : {"pushFoldItem:", "pushLock:", "pushaddAndEditNote:", "pushCheckbox:", "pushShowItem:"})
        EXPECT_TRUE(lone->performAction(QString::fromLatin1(action), nullptr)) << action;
    // These calls have nothing to compare: the check is that each returns without an editor to
    // talk to.
    lone->requestHoisting();
    lone->requestHoistingOfSelfOrSuperitem();
    lone->moveItemsWithGlobalUuids_afterNotBeforeSelf({QStringLiteral("x@y")}, true);
    lone->triangleButtonHoverBegan();
    lone->visuallyPrepareForDragging();
}

TEST_F(ItemActionsTest, TheRowsButtonsAndRequestsReachTheEditor)
{
    auto& b = items[1];
    struct Case {
        const char* what;
        std::function<void()> act;
        // The whole log, in order, so an extra call fails as well. Flags are logged as 1 or 0, and
        // the plural move logs the number of uuids: two of them with false give "2 b 0".
        QStringList calls;
    };
    const Case cases[] = {
        {"hoist button", [&] { b->hoistButton()->performClick(); }, {"toggleHoist: b"}},
        {"checkbox of an unchecked item", [&] { b->btnCheckbox()->performClick(); }, {"checkCheckboxOfItem: b"}},
        {"checkbox of a checked item",
         [&] {
             // The state is set right here, because pushCheckbox picks check or uncheck from it
             // and all the cases share row b.
             b->setIsChecked(true);
             b->pushCheckbox();
         },
         {"uncheckCheckboxOfItem: b"}},
        {"show-item button", [&] { b->pushShowItem(); }, {"disableCategoryFilterAndHighlightItem: b"}},
        {"hoisting", [&] { b->requestHoisting(); }, {"hoistItemIfValid: b"}},
        {"pinch hoisting", [&] { b->requestHoistingOfSelfOrSuperitem(); }, {"hoistItemOrSuperitem: b"}},
        {"drop of one", [&] { b->moveItemWithGlobalUuid_afterNotBeforeSelf(QStringLiteral("u@E"), true); },
         {"moveItemWithGlobalUuid:toItem:afterNotBefore: u@E b 1"}},
        {"drop of two", [&] { b->moveItemsWithGlobalUuids_afterNotBeforeSelf({"u@E", "v@E"}, false); },
         {"moveItemsWithGlobalUuids:toItem:afterNotBeforeSelf: 2 b 0"}},
        {"delete", [&] { b->deleteItem(); }, {"deleteSelected"}},
        {"triangle hover", [&] {
             b->triangleButtonHoverBegan();
             b->triangleButtonHoverEnded();
         },
         {"showItemGroupLineForItem: b", "hideItemGroupLineLastDrawn"}},
    };
    for (const Case& c : cases) {
        editor->calls.clear();
        c.act();
        EXPECT_EQ(editor->calls, c.calls) << c.what;
    }
}

TEST_F(ItemActionsTest, TheFoldTriangleFoldsWithTheGroupLineHiddenAndUnfoldsWithItShownAgain)
{
    giveSubitems(1, 2);
    auto& b = items[1];
    b->redrawDisclosureInterface();
    ASSERT_TRUE(shown(b->disclosureTriangle()));
    b->disclosureTriangle()->performClick();
    EXPECT_EQ(editor->calls, (QStringList{"toggleSubitemsOfIndex:registerUndo: 1 1", "hideItemGroupLineLastDrawn"}));
    ASSERT_TRUE(b->subitemsAreHidden());
    editor->calls.clear();
    // Both directions hide the group line after the toggle. Only this unfolding push draws it
    // again, since the subitems are visible afterwards.
    b->pushFoldItem();
    EXPECT_EQ(editor->calls, (QStringList{"toggleSubitemsOfIndex:registerUndo: 1 1", "hideItemGroupLineLastDrawn",
                                          "showItemGroupLineForItem: b"}));
    // Without subitems the triangle has nothing to fold.
    editor->calls.clear();
    items[2]->pushFoldItem();
    EXPECT_TRUE(editor->calls.isEmpty());
}

TEST_F(ItemActionsTest, TheAddNoteButtonPopsTheAddMenuUpAtTheButtonInTheWindow)
{
    // Content 600 x 300; a 25-point footer under a scroll view 260 high at
    // y 40, whose document view holds the rows.
    editor->footer = 25;
    editor->scrollView = std::make_shared<platform::ScrollView>(Rect(0, 40, 600, 260));
    auto document = std::make_shared<platform::View>(Rect(0, 0, 600, 260));
    editor->scrollView->setDocumentView(document);
    window->contentView()->addSubview(editor->scrollView);
    auto& b = items[1];
    // The row is moved into the document view so that the menu position has to be converted
    // through the document, the scroll view and the window.
    b->view()->removeFromSuperview();
    b->view()->setFrameOrigin(platform::Point{0, 100});
    document->addSubview(b->view());
    // The answer is queued before the click, because the click itself opens the menu and needs it.
    InteractionBroker::shared().script(InteractionAnswer::dismiss());

    b->btnaddAndEditNote()->performClick();

    EXPECT_EQ(editor->calls, (QStringList{"setActiveItem: b", "prepareAddToItemMenu"}));
    const platform::InteractionRequest* request = InteractionBroker::shared().lastRecord();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->kind, platform::InteractionKind::ContextMenu);
    EXPECT_EQ(request->windowNumber, window->windowNumber());
    // The button's corner (568, 7) in the row at y 100 of the document view,
    // the scroll view at y 40: (568, 147), then 300 - 25 - 260 = 15 higher.
    EXPECT_EQ((*request)["location"].point(), (platform::Point{568, 162}));
}

TEST_F(ItemActionsTest, PreparingADragHidesTheStructureControlsAndRedraws)
{
    giveSubitems(0, 1);
    auto& a = items[0];
    a->setSubitemsAreHidden(true);
    a->redrawDisclosureInterface();
    a->showHoistButton(true);
    a->visuallyPrepareForDragging();
    EXPECT_FALSE(shown(a->hoistButton()));
    EXPECT_FALSE(a->displayAttachmentsCompact());
    // The redraw that follows shows the folded group's controls again.
    EXPECT_TRUE(shown(a->disclosureTriangle()));
}

}  // namespace
