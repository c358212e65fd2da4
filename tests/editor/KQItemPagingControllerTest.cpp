/*
 * Checks how item views are paged out of a long document and replaced by a top and a bottom
 * placeholder that keep their height. The controller works on a fake editor with twenty items,
 * each 100 high, so positions can be worked out by hand: item i reaches from i * 100 to (i + 1) *
 * 100. Paged-out items are held in a placeholder, and two boundary items mark how far the removed
 * stretch reaches from either end. Scrolling starts the passes that move items out and in. The
 * later tests take the placeholder by itself and check its order, heights and drawing.
 */
#include "FakePagingEditor.h"
#include "editor/KQItemPlaceholderView.h"
#include "platform/core/base/Assert.h"
#include "platform/core/base/Log.h"
#include "platform/ui/drawing/RecordingPainter.h"

#include <gtest/gtest.h>

using platform::LogCapture;

namespace {

class ItemPagingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        editor->addItems(20, 100);
        // The links are needed both ways: the controller asks the editor for items and positions,
        // and the editor holds the controller.
        paging->setEditor(editor);
        paging->setItemPlaceholderTop(top);
        paging->setItemPlaceholderBottom(bottom);
        editor->paging = paging;
    }
    std::vector<int> indices(const std::vector<KQItemViewControllerPtr>& items) const
    {
        std::vector<int> result;
        for (const auto& item : items)
            result.push_back(item->getItemIndex());
        return result;
    }
    // Gives -1 where no boundary is set, so that a missing boundary shows up as a number in a
    // failed comparison.
    int boundary(const KQItemViewControllerPtr& item) const { return item ? item->getItemIndex() : -1; }

    std::shared_ptr<FakePagingEditor> editor = std::make_shared<FakePagingEditor>();
    std::shared_ptr<KQItemPagingController> paging = std::make_shared<KQItemPagingController>();
    std::shared_ptr<KQItemPlaceholderView> top = std::make_shared<KQItemPlaceholderView>();
    std::shared_ptr<KQItemPlaceholderView> bottom = std::make_shared<KQItemPlaceholderView>();
};

TEST_F(ItemPagingTest, StartsSwitchedOffWithItsSettings)
{
    KQItemPagingController fresh;
    EXPECT_FALSE(fresh.pagingEnabled());
    EXPECT_EQ(fresh.minPagingInterval(), 0.1);
    EXPECT_EQ(fresh.keepLengthItemsTop(), 700.0);
    EXPECT_EQ(fresh.keepLengthItemsBottom(), 700.0);
    EXPECT_EQ(fresh.triggerDistancePagingTop(), 420.00001668930054);
    EXPECT_EQ(fresh.triggerDistancePagingBottom(), 420.00001668930054);
    // Compared as a float: the double above has more digits than a float can hold, so a comparison
    // with the unrounded constant would fail.
    EXPECT_EQ(fresh.minimalPagingTriggerDifferenceHeight(), float(420.00001668930054));
    EXPECT_FALSE(fresh.timeLastPaged());
}

TEST_F(ItemPagingTest, SwitchedOffEveryRequestIsANoOp)
{
    const auto item = editor->item(3);
    // Made active so that the test can also see that a refused request leaves the active item
    // alone.
    editor->active = item;
    EXPECT_FALSE(paging->pageOutItem_usingPlaceholder(item, top));
    EXPECT_FALSE(paging->pageOutItem_usingPlaceholder(item, nullptr));
    EXPECT_EQ(paging->pageOutItemsForScrollPosition_withViewPortHeight(1000, 200), nullptr);
    paging->updateForScrollPosition_scrollingEnded(1500, false);
    paging->updateForScrollPosition_scrollingEnded(1500, true);
    paging->displayOnlyItemsNeededForScrollPosition();
    paging->displayOnlyItemsNeededForScrollPositionRndAccess();
    paging->pageInItemsRndAccessTop();
    paging->pageInItemsRndAccessBottom();
    paging->pageInItem(item);
    paging->updatePagedOutItemData(item);
    paging->transferPlaceholder_from_to(item, top, bottom);
    EXPECT_FALSE(paging->pageInOneItemAtAnySide());
    paging->reset();

    EXPECT_TRUE(paging->pagedOutItems().empty());
    EXPECT_TRUE(top->replacedItems().empty());
    EXPECT_TRUE(bottom->replacedItems().empty());
    EXPECT_FALSE(paging->itemIsPagedOut(item));
    EXPECT_FALSE(paging->itemIsPagedOutTop(item));
    EXPECT_FALSE(paging->itemIsPagedOutBottom(item));
    EXPECT_EQ(paging->firstVisibleItemTop(), nullptr);
    EXPECT_EQ(paging->firstVisibleItemBottom(), nullptr);
    EXPECT_EQ(editor->active, item);
    // Even the two scroll updates must not leave a recorded position or document size while paging
    // is off.
    EXPECT_FALSE(editor->lastScrollEventPosition);
    EXPECT_FALSE(editor->lastDocViewSize);
    EXPECT_EQ(editor->transactions, 0);
    EXPECT_EQ(paging->scrollPositionLastPaging(), 0.0);
    EXPECT_FALSE(LogCapture::contains(QStringLiteral("Paging...")));
    // The empty lists above could hide a view that was taken out without being noted, so each
    // view's parent is checked as well.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(editor->item(i)->itemView()->superview(), editor->docView);
}

TEST_F(ItemPagingTest, PagedOutItemsMoveTheBoundariesAndComeBackAtEitherSide)
{
    paging->setPagingEnabled(true);
    for (int i : {0, 1})
        EXPECT_TRUE(paging->pageOutItem_usingPlaceholder(editor->item(i), top));
    // Without a placeholder given, the controller picks one itself; for these last items it is the
    // bottom one.
    for (int i : {19, 18})
        EXPECT_TRUE(paging->pageOutItem_usingPlaceholder(editor->item(i), nullptr));
    // Already paged out: answered at once.
    EXPECT_TRUE(paging->pageOutItem_usingPlaceholder(editor->item(18), nullptr));
    // This list keeps the order in which the items left, while the placeholders below sort theirs
    // by index. Item 19 went before 18 but stands after it in the bottom placeholder.
    EXPECT_EQ(indices(paging->pagedOutItems()), (std::vector<int>{0, 1, 19, 18}));
    EXPECT_EQ(indices(top->replacedItems()), (std::vector<int>{0, 1}));
    EXPECT_EQ(indices(bottom->replacedItems()), (std::vector<int>{18, 19}));
    EXPECT_EQ(bottom->heightToDisplay(), 200.0);
    // The top boundary is the last item removed from the beginning, the bottom boundary the first
    // item removed towards the end. Items 2 to 17 lie between 1 and 18 and stay visible.
    EXPECT_EQ(boundary(paging->itemViewsRemovedBeginningToItem()), 1);
    EXPECT_EQ(boundary(paging->itemViewsRemovedFromItemToEnd()), 18);
    EXPECT_TRUE(paging->itemIsPagedOutTop(editor->item(1)));
    EXPECT_FALSE(paging->itemIsPagedOut(editor->item(2)));
    EXPECT_FALSE(paging->itemIsPagedOut(editor->item(17)));
    EXPECT_TRUE(paging->itemIsPagedOutBottom(editor->item(19)));
    EXPECT_EQ(boundary(paging->firstVisibleItemTop()), 2);
    EXPECT_EQ(boundary(paging->firstVisibleItemBottom()), 17);

    // Paging the boundary in moves it to the next visible item beyond it.
    paging->pageInItem(editor->item(1));
    EXPECT_EQ(boundary(paging->itemViewsRemovedBeginningToItem()), 0);
    // Starts with the top side: item 0 returns first and clears that boundary. The next calls
    // bring back 18 and then 19, and the fourth finds nothing and answers false.
    EXPECT_TRUE(paging->pageInOneItemAtAnySide());
    EXPECT_EQ(paging->itemViewsRemovedBeginningToItem(), nullptr);
    EXPECT_TRUE(paging->pageInOneItemAtAnySide());
    EXPECT_EQ(boundary(paging->itemViewsRemovedFromItemToEnd()), 19);
    // The last item of the outline leaves no boundary behind.
    EXPECT_TRUE(paging->pageInOneItemAtAnySide());
    EXPECT_EQ(paging->itemViewsRemovedFromItemToEnd(), nullptr);
    EXPECT_FALSE(paging->pageInOneItemAtAnySide());
    EXPECT_TRUE(paging->pagedOutItems().empty());
    EXPECT_EQ(bottom->heightToDisplay(), 0.0);
}

TEST_F(ItemPagingTest, DrainingEndsEvenWhenABoundaryIsNotPagedOut)
{
    paging->setPagingEnabled(true);
    // Items 9 and 19 leave while 10 to 18 stay in place, so the stretch behind the bottom boundary
    // has a gap.
    ASSERT_TRUE(paging->pageOutItem_usingPlaceholder(editor->item(9), bottom));
    ASSERT_TRUE(paging->pageOutItem_usingPlaceholder(editor->item(19), bottom));
    // Item 9 comes back: the boundary passes to item 10, which stays in place.
    paging->pageInItem(editor->item(9));
    ASSERT_EQ(boundary(paging->itemViewsRemovedFromItemToEnd()), 10);

    // With paging off, a scroll update brings everything back. The boundary has to travel over
    // items 10 to 18, which have nothing to bring back, to reach 19; a loop that expected each
    // step to return an item would stop early or not end.
    paging->setPagingEnabled(false);
    paging->updateForScrollPosition_scrollingEnded(0, true);
    EXPECT_TRUE(paging->pagedOutItems().empty());
    EXPECT_TRUE(bottom->replacedItems().empty());
    EXPECT_EQ(paging->itemViewsRemovedFromItemToEnd(), nullptr);
}

TEST_F(ItemPagingTest, TheLastDisplayedItemIsNeverPagedOut)
{
    paging->setPagingEnabled(true);
    // With the other nineteen hidden, item 0 is the last one displayed.
    for (int i = 1; i < 20; ++i)
        editor->item(i)->setItemIsHidden(true);
    EXPECT_FALSE(paging->pageOutItem_usingPlaceholder(editor->item(0), top));
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("Tried to page out all items! Min one required")));
    EXPECT_TRUE(paging->pagedOutItems().empty());
}

TEST_F(ItemPagingTest, PagingOutTheActiveItemRemembersItApart)
{
    paging->setPagingEnabled(true);
    editor->active = editor->item(4);
    EXPECT_TRUE(paging->pageOutItem_usingPlaceholder(editor->item(4), bottom));
    // The editor keeps the paged-out active item apart and has no active item meanwhile, so it
    // does not point at an item whose view is gone.
    EXPECT_EQ(editor->activePagedOut, editor->item(4));
    EXPECT_EQ(editor->active, nullptr);
}

TEST_F(ItemPagingTest, ThePageOutPassKeepsTheBandAroundTheViewport)
{
    paging->setPagingEnabled(true);
    // Items are 100 high; the viewport is 1000-1100. Bottoms above 300 and
    // tops below 1800 leave.
    EXPECT_EQ(paging->pageOutItemsForScrollPosition_withViewPortHeight(1000, 100), nullptr);
    // The band reaches 700 beyond the viewport on both sides, from 1000 - 700 = 300 to 1100 + 700
    // = 1800. Item 2 ends exactly at 300 and item 18 begins exactly at 1800; both stay, as
    // touching the edge counts as inside.
    EXPECT_EQ(indices(top->replacedItems()), (std::vector<int>{0, 1}));
    EXPECT_EQ(indices(bottom->replacedItems()), (std::vector<int>{19}));
    EXPECT_EQ(boundary(paging->itemViewsRemovedBeginningToItem()), 1);
    EXPECT_EQ(boundary(paging->itemViewsRemovedFromItemToEnd()), 19);
    // The top placeholder's height is applied once, at the end of the pass.
    ASSERT_TRUE(top->constraintHeight());
    EXPECT_EQ(top->constraintHeight()->constant(), 200.0);
    // The whole pass runs in one editor transaction, closed again by its end.
    EXPECT_EQ(editor->transactionDepth, 0);
    EXPECT_EQ(editor->transactions, 1);
}

TEST_F(ItemPagingTest, AFailedPageOutStopsThePassAndNamesTheItem)
{
    paging->setPagingEnabled(true);
    for (int i = 2; i < 20; ++i)
        editor->item(i)->setItemIsHidden(true);
    // Two displayed items: the first leaves, the second must stay.
    EXPECT_EQ(paging->pageOutItemsForScrollPosition_withViewPortHeight(1000, 100), nullptr);
    paging->reset();
    // Item 0 is now the only displayed item. Its page-out is refused, and the pass returns it,
    // whereas null means that no item was refused.
    editor->item(1)->setItemIsHidden(true);
    EXPECT_EQ(paging->pageOutItemsForScrollPosition_withViewPortHeight(1000, 100), editor->item(0));
}

TEST_F(ItemPagingTest, AfterScrollingUpTheTopPassPagesInWhatEntersTheBand)
{
    paging->setPagingEnabled(true);
    EXPECT_EQ(paging->pageOutItemsForScrollPosition_withViewPortHeight(1000, 100), nullptr);
    ASSERT_EQ(indices(top->replacedItems()), (std::vector<int>{0, 1}));
    // Scrolled up to 900: the band now starts at 200, which takes item 1 in
    // again; item 0 ends the pass as the new top boundary.
    editor->scrollView->contentView()->scrollToPoint(platform::Point{0, 900});
    paging->pageInItemsRndAccessTop();
    // Item 1 ends at 200, right on the edge of the band, and returns. Item 0 ends at 100 and stays
    // out. The pass takes no position as an argument, so the scroll view must be moved before the
    // call.
    EXPECT_EQ(indices(top->replacedItems()), (std::vector<int>{0}));
    EXPECT_EQ(boundary(paging->itemViewsRemovedBeginningToItem()), 0);
}

TEST_F(ItemPagingTest, ScrollingWithPagingOnRunsAPassAndRecordsWhereTheItemsAre)
{
    paging->setPagingEnabled(true);
    editor->scrollView->contentView()->scrollToPoint(platform::Point{0, 1000});
    paging->displayOnlyItemsNeededForScrollPosition();
    // Expected to equal the scrolled position, which the controller read from the scroll view by
    // itself.
    EXPECT_EQ(editor->lastScrollEventPosition, 1000.0);
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("RANDOM ACCESS PAGING")));
    EXPECT_EQ(paging->scrollPositionLastPaging(), 1000.0);
    ASSERT_TRUE(editor->lastDocViewSize);
    // Twenty items of 100 each: the placeholders stand in for what has left, so the document keeps
    // its full height.
    EXPECT_EQ(editor->lastDocViewSize->height, 2000.0);
    EXPECT_FALSE(paging->pagedOutItems().empty());
    EXPECT_EQ(paging->itemsVisibleFrom(), 0.0);
    EXPECT_EQ(paging->itemsVisibleTo(), 2000.0);

    // Switched off again, the next scroll brings every item back.
    paging->setPagingEnabled(false);
    paging->updateForScrollPosition_scrollingEnded(1000, true);
    EXPECT_TRUE(paging->pagedOutItems().empty());
}

TEST_F(ItemPagingTest, TransfersCarryTheHeightAndCheckTheirOrigin)
{
    paging->setPagingEnabled(true);
    // Item 5 is put in the top placeholder by name, so that its later origin is known.
    ASSERT_TRUE(paging->pageOutItem_usingPlaceholder(editor->item(5), top));
    paging->transferPlaceholder_from_to(editor->item(5), top, bottom);
    EXPECT_TRUE(top->replacedItems().empty());
    // The height travels with the item; without it the bottom placeholder would be too short and
    // the document would jump.
    EXPECT_EQ(bottom->heightOfReplacedItem(editor->item(5)), 100.0);
    // The top placeholder no longer holds item 5, so the same transfer cannot be made a second
    // time.
    EXPECT_THROW(paging->transferPlaceholder_from_to(editor->item(5), top, bottom), platform::AssertionFailure);
}

TEST_F(ItemPagingTest, ResetForgetsEverything)
{
    paging->setPagingEnabled(true);
    paging->pageOutItem_usingPlaceholder(editor->item(0), top);
    paging->pageOutItem_usingPlaceholder(editor->item(19), bottom);
    // Clears the boundaries as well as the lists. A boundary left behind would make items look
    // paged out that no placeholder holds.
    paging->reset();
    EXPECT_TRUE(paging->pagedOutItems().empty());
    EXPECT_TRUE(top->replacedItems().empty());
    EXPECT_TRUE(bottom->replacedItems().empty());
    EXPECT_EQ(paging->itemViewsRemovedBeginningToItem(), nullptr);
    EXPECT_EQ(paging->itemViewsRemovedFromItemToEnd(), nullptr);
    EXPECT_FALSE(paging->itemIsPagedOut(editor->item(0)));
    // The items can go again.
    EXPECT_TRUE(paging->pageOutItem_usingPlaceholder(editor->item(0), top));
}

class ItemPlaceholderTest : public ::testing::Test {
protected:
    // The index is set by hand because these items belong to no outline, and the placeholder sorts
    // by it.
    KQItemViewControllerPtr itemAt(int index)
    {
        auto item = KQItemViewController::make();
        item->setIndex(index);
        return item;
    }
    std::shared_ptr<KQItemPlaceholderView> placeholder = std::make_shared<KQItemPlaceholderView>();
};

TEST_F(ItemPlaceholderTest, KeepsItemsInIndexOrderWithTheirHeights)
{
    const auto seven = itemAt(7), three = itemAt(3), five = itemAt(5);
    // Inserted as 7, 3, 5 and kept as 3, 5, 7. The heights must move along with their items, as
    // the two lists are read side by side.
    placeholder->insertItem_withPlaceholderImageRep_height(seven, std::nullopt, 70);
    placeholder->insertItem_withPlaceholderImageRep_height(three, std::nullopt, 30);
    placeholder->insertItem_withPlaceholderImageRep_height(five, std::nullopt, 50);
    EXPECT_EQ(placeholder->replacedItems(), (std::vector<KQItemViewControllerPtr>{three, five, seven}));
    EXPECT_EQ(placeholder->replacedItemsOriginalHeights(), (std::vector<double>{30, 50, 70}));
    EXPECT_EQ(placeholder->heightToDisplay(), 150.0);
    EXPECT_EQ(placeholder->constraintHeight()->constant(), 150.0);

    // Removal hands back the stored height, which shrinks the placeholder from 150 to 100. Asking
    // again for the same item gives nothing and changes nothing.
    const auto data = placeholder->removePlaceholderForItem(five);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->height, 50.0);
    EXPECT_FALSE(data->imageRep);
    EXPECT_EQ(placeholder->heightToDisplay(), 100.0);
    EXPECT_FALSE(placeholder->removePlaceholderForItem(five));
    EXPECT_EQ(placeholder->replacedItems(), (std::vector<KQItemViewControllerPtr>{three, seven}));
}

TEST_F(ItemPlaceholderTest, RefusesAnItemTwice)
{
    const auto item = itemAt(2);
    placeholder->insertItem_withPlaceholderImageRep_height(item, std::nullopt, 10);
    // A second entry would count the item's height twice, so it is an assertion failure and not
    // silently ignored.
    EXPECT_THROW(placeholder->insertItem_withPlaceholderImageRep_height(item, std::nullopt, 10),
                 platform::AssertionFailure);
}

TEST_F(ItemPlaceholderTest, PausedHeightChangesApplyWhenTheyResume)
{
    // Gives the constraint a known value of 0 before the pause, so that a change applied too early
    // would be visible.
    placeholder->setConstraintHeight(0);
    placeholder->setPauseAndCacheHeightsChanges(true);
    placeholder->addToHeight(40);
    placeholder->subtractHeight(15);
    // The height to display follows at once, 40 - 15 = 25, while the constraint keeps its old
    // value until the pause ends. A pass that moves many items therefore changes the layout only
    // once.
    EXPECT_EQ(placeholder->heightToDisplay(), 25.0);
    EXPECT_EQ(placeholder->constraintHeight()->constant(), 0.0);
    placeholder->setPauseAndCacheHeightsChanges(false);
    EXPECT_EQ(placeholder->constraintHeight()->constant(), 25.0);
}

TEST_F(ItemPlaceholderTest, DrawsRedAndKeepsSnapshotsOnlyWhenCaching)
{
    platform::RecordingPainter painter(platform::Size{100, 40}, true);
    placeholder->drawRect(painter, platform::Rect(0, 0, 100, 40));
    ASSERT_EQ(painter.operations().size(), 1u);
    EXPECT_EQ(painter.operations()[0].color(), platform::Color::redColor());

    EXPECT_FALSE(placeholder->ghostItemCachingEnabled());
    const auto item = itemAt(1);
    // The item needs a view here: addPlaceholderForItem is given no height and takes the 20 from
    // the view.
    item->setItemView(std::make_shared<platform::View>(platform::Rect(0, 0, 100, 20)));
    placeholder->addPlaceholderForItem(item);
    EXPECT_EQ(placeholder->heightOfReplacedItem(item), 20.0);
    EXPECT_TRUE(placeholder->imageReps().empty());
}

TEST_F(ItemPlaceholderTest, ABottomPlaceholderWithANeighbourIsNotAnchored)
{
    auto parent = std::make_shared<platform::View>(platform::Rect(0, 0, 100, 100));
    parent->addSubview(placeholder);
    auto neighbour = std::make_shared<platform::View>();
    placeholder->setNeighborViewBottom(neighbour);
    placeholder->activateConstraintsIsBottom();
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("Not implemented!")));
    EXPECT_FALSE(placeholder->isTopNotBottom());
    placeholder->activateConstraintsIsTop();
    EXPECT_TRUE(placeholder->isTopNotBottom());
}

}  // namespace
