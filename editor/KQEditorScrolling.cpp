/*
 * Brings rows into view, passes scroll reports on to paging, and keeps the reader's place across a
 * relayout by remembering items instead of offsets. The editor is held weakly and locked anew in
 * each call, so calls that come after it is gone do nothing. Table rows run one ahead of display
 * positions because row 0 is the title strip, and every lookup here converts between the two. A
 * place is saved before the relayout and used up by the first layout report after it.
 */
#include "editor/KQEditorScrolling.h"

#include "editor/KQItemPagingController.h"
#include "editor/KQItemsFetcher.h"
#include "editor/KQOutlineDocumentView.h"
#include "items/KQItemViewController.h"
#include "platform/core/base/Log.h"
#include "platform/core/runtime/NotificationCenter.h"
#include "platform/ui/tables/ScrollView.h"
#include "platform/ui/tables/TableView.h"

#include <cmath>

KQEditorScrolling::KQEditorScrolling(const std::shared_ptr<KQEditorScrollingEditor>& editor) : editor_(editor) {}

KQEditorScrolling::~KQEditorScrolling()
{
    // The registered callback captures this as a raw pointer, so it must be gone before the object
    // is.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void KQEditorScrolling::makeVisibleByScrolling(const ItemPtr& item)
{
    // Scrolls first and activates second; a null item scrolls nothing but is still handed to
    // setActiveItem.
    makeVisibleByScrollingWithoutSettingActive(item);
    if (auto owner = editor_.lock())
        owner->setActiveItem(item);
}

void KQEditorScrolling::makeVisibleByScrollingWithoutSettingActive(const ItemPtr& item)
{
    const auto owner = editor_.lock();
    if (!owner || !item)
        return;
    // A hidden item has no row of its own, so its displayed super items are scrolled to instead.
    // Each of them takes the row branch below, so the recursion goes only one level deep.
    if (item->itemIsHidden()) {
        // Nearest first, so the outermost displayed super item decides
        // where the view ends.
        const auto fetcher = owner->itemsFetcher();
        // Without a fetcher the loop starts at null and ends at once, so the step expression never
        // uses a null fetcher.
        for (auto super = fetcher ? fetcher->getSuperItemOfSubitem(item) : nullptr; super;
             super = fetcher->getSuperItemOfSubitem(super))
            if (!super->itemIsHidden())
                makeVisibleByScrollingWithoutSettingActive(super);
        return;
    }
    const auto table = owner->editorTableView();
    const long position = owner->displayPositionOfItem(item);
    // The title strip shifts rows by one: display position 4 is row 5. An item that is not
    // displayed has position -1, which would give row 0, so the test below checks the position as
    // well as the row.
    const long row = position + 1;
    if (table && position >= 0 && row < table->numberOfRows()) {
        table->scrollRowToVisible(row);
        return;
    }
    platform::logf(QStringLiteral("Error! Table view row %u is out of bounds for display items"),
                   (unsigned long)(position < 0 ? 0 : row));
}

void KQEditorScrolling::makeTitleVisibleByScrolling()
{
    const auto owner = editor_.lock();
    const auto table = owner ? owner->editorTableView() : nullptr;
    if (!table || table->numberOfRows() == 0)
        return;
    table->scrollRowToVisible(0);
    // Carries out pending layout now, so the title row is in place when this returns.
    table->layoutSubtreeIfNeeded();
}

void KQEditorScrolling::setReceiveContinuousScrollingUpdates(bool receive)
{
    const auto owner = editor_.lock();
    const auto scrollView = owner ? owner->editorScrollView() : nullptr;
    auto& center = platform::NotificationCenter::defaultCenter();
    // Removing the old registration first keeps a second request from delivering each report
    // twice. It also leaves receiving_ false when there is no scroll view to listen to.
    center.removeObserver(this, platform::ScrollView::DidLiveScrollNotification);
    receiving_ = false;
    if (!receive || !scrollView)
        return;
    center.addObserver(this, platform::ScrollView::DidLiveScrollNotification, scrollView.get(),
                       [this](const platform::Notification& n) { scrollEvent(n); });
    receiving_ = true;
}

void KQEditorScrolling::scrollEvent(const platform::Notification& notification)
{
    const auto owner = editor_.lock();
    if (!owner)
        return;
    const auto paging = owner->pagingController();
    const auto scrollView = owner->editorScrollView();
    const bool ended = notification.name == platform::ScrollView::DidEndLiveScrollNotification;
    const double y = scrollView ? scrollView->contentView()->documentVisibleRect().origin.y : 0;
    // Scroll reports go straight to paging. A frame change instead goes through the loading and
    // height checks below.
    if (notification.name != ViewFrameDidChangeNotification) {
        if (paging)
            paging->updateForScrollPosition_scrollingEnded(y, ended);
        return;
    }
    if (owner->editorIsLoadingData())
        return;
    const auto docView = owner->outlineDocView();
    // Only a height change above the threshold counts, in either direction: from 2000 to 2700
    // nothing happens, to 2701 paging looks again.
    if (docView && paging &&
        std::abs(docView->frame().size.height - owner->lastOutlineDocViewSize().height) > PagingRelayoutHeightChange)
        paging->displayOnlyItemsNeededForScrollPosition();
}

void KQEditorScrolling::docViewAnimationFinished()
{
    const auto owner = editor_.lock();
    if (const auto docView = owner ? owner->outlineDocView() : nullptr)
        docView->setIsAnimating(false);
}

std::vector<KQEditorScrolling::ItemPtr> KQEditorScrolling::itemsInCurrentVisibleRect() const
{
    std::vector<ItemPtr> inView;
    const auto owner = editor_.lock();
    const auto table = owner ? owner->editorTableView() : nullptr;
    const auto scrollView = owner ? owner->editorScrollView() : nullptr;
    if (!table || !scrollView)
        return inView;
    // The rows the table stacks are where the item views show; only those
    // crossing the visible part need a look.
    const auto clip = scrollView->contentView();
    // The clip view's bounds are turned into table coordinates, because rowsInRect and rectOfRow
    // work in those.
    const platform::Rect visible = table->convertRect_fromView(clip->bounds(), clip.get());
    const platform::Range rows = table->rowsInRect(visible);
    const auto& displayed = owner->visibleItems();
    // Starting at row 1 skips the title strip, and row - 1 is the index in the display list. The
    // break covers a table that has more rows than the list has items.
    for (qint64 row = std::max<qint64>(rows.location, 1); row < qint64(rows.location + rows.length); ++row) {
        if (size_t(row - 1) >= displayed.size())
            break;
        const platform::Rect rect = table->rectOfRow(long(row));
        // Both comparisons are strict, so a row touching an edge is left out: with 100 to 500
        // visible, a row from 100 to 130 does not count, one from 130 to 160 does.
        if (rect.minY() > visible.minY() && rect.maxY() < visible.maxY())
            inView.push_back(displayed[size_t(row - 1)]);
    }
    return inView;
}

void KQEditorScrolling::saveLogicalScrollPointToRestoreAfterNextRelayout()
{
    itemsInLastVisibleRect_ = itemsInCurrentVisibleRect();
}

void KQEditorScrolling::didLayoutSubtreeOfOutlineDocView()
{
    if (itemsInLastVisibleRect_.empty())
        return;
    // The list is emptied before anything can return or scroll, so a saved place is used at most
    // once and a layout set off by the scrolling below finds nothing to restore.
    const auto saved = std::move(itemsInLastVisibleRect_);
    itemsInLastVisibleRect_.clear();
    const auto owner = editor_.lock();
    const auto table = owner ? owner->editorTableView() : nullptr;
    const auto scrollView = owner ? owner->editorScrollView() : nullptr;
    if (!table || !scrollView)
        return;
    for (const auto& item : saved) {
        // Where the item's row is comes from the table's records: a row
        // scrolled far away has no view to ask.
        if (!item->itemView())
            continue;
        // An item hidden since the save has no position, and the next saved one is tried. If the
        // first of two was folded away, the second becomes the anchor.
        const long position = owner->displayPositionOfItem(item);
        if (position < 0 || position + 1 >= table->numberOfRows())
            continue;
        const auto clip = scrollView->contentView();
        const platform::Rect visible = clip->bounds();
        // The target has the size of the visible part and starts at the row's top, so the row
        // lands at the upper edge: a row at 900 in a view 400 high asks for 900 to 1300. One
        // anchor is enough, hence the return.
        const double top = table->convertRect_toView(table->rectOfRow(position + 1), clip.get()).minY();
        clip->scrollRectToVisible(platform::Rect(visible.origin.x, top, visible.size.width, visible.size.height));
        return;
    }
}
