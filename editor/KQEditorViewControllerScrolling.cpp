/*
 * Sets up and tears down the helpers of the editor's area and forwards scrolling calls to one of
 * them. The placeholders are set first, then prepareEditorArea creates the fetcher, the paging
 * controller and the scrolling helper, each bound to this editor. Until then, and again after
 * cleanUpEditorArea, the scrolling calls do nothing and the query for items in the visible
 * rectangle returns an empty list. Looking up a display position needs none of the helpers, just
 * the list of visible items.
 */
#include "editor/KQEditorViewController.h"

#include "editor/KQEditorScrolling.h"
#include "editor/KQItemPagingController.h"
#include "editor/KQItemPlaceholderView.h"
#include "editor/KQItemsFetcher.h"
#include "editor/KQOutlineDocumentView.h"
#include "items/KQItemViewController.h"
#include "platform/ui/tables/ScrollView.h"

// The editor's structure queries, the views of its area, its scrolling and
// item paging: the helpers are made once the table is there, and the
// editor's operations pass on to them.

void KQEditorViewController::prepareEditorArea()
{
    auto editor = self();
    itemsFetcher_ = std::make_shared<KQItemsFetcher>();
    itemsFetcher_->setEditor(editor);
    pagingController_ = std::make_shared<KQItemPagingController>();
    pagingController_->setEditor(editor);
    // The placeholders are handed over as they stand now, so setItemPlaceholders has to run before
    // this; a later call changes the editor's own pointers and does not reach the paging
    // controller.
    pagingController_->setItemPlaceholderTop(itemPlaceholderTop_);
    pagingController_->setItemPlaceholderBottom(itemPlaceholderBottom_);
    scrolling_ = std::make_shared<KQEditorScrolling>(editor);
    if (outlineDocView_)
        outlineDocView_->setEditor(editor);
}

void KQEditorViewController::cleanUpEditorArea()
{
    // The document view follows no later theme change.
    if (outlineDocView_)
        KQThemedBackView::unregisterThemeView(outlineDocView_.get());
    // The helpers go only after the document view has been unregistered above, which still needs
    // the pointer that is reset below.
    scrolling_.reset();
    pagingController_.reset();
    itemsFetcher_.reset();
    outlineDocView_.reset();
    itemPlaceholderTop_.reset();
    itemPlaceholderBottom_.reset();
    activeItemPagedOut_.reset();
}

void KQEditorViewController::setItemPlaceholders(const std::shared_ptr<KQItemPlaceholderView>& top,
                                                 const std::shared_ptr<KQItemPlaceholderView>& bottom)
{
    itemPlaceholderTop_ = top;
    itemPlaceholderBottom_ = bottom;
}

std::shared_ptr<platform::ClipView> KQEditorViewController::editorClipView() const
{
    const auto scrollView = editorScrollView();
    // Null when there is no scroll view, so callers have to check the result.
    return scrollView ? scrollView->contentView() : nullptr;
}

long KQEditorViewController::displayPositionOfItem(const ItemPtr& item) const
{
    // Outside transactions an item's rank is its display position.
    if (!item || item->itemIsHidden())
        return -1;
    const ItemList& displayed = visibleItems();
    const long rank = item->rank();
    // The rank is trusted only if the list really holds this item there, which saves a search in
    // the usual case. During a transaction the rank can lag: if it says 4 but the item now stands
    // at 5, the check fails and the search below returns 5. An item that is not in the list gives
    // -1.
    if (rank >= 0 && size_t(rank) < displayed.size() && displayed[size_t(rank)] == item)
        return rank;
    const auto it = std::find(displayed.begin(), displayed.end(), item);
    return it == displayed.end() ? -1 : long(it - displayed.begin());
}


// ---- scrolling ----

void KQEditorViewController::makeVisibleByScrolling(const ItemPtr& item)
{
    if (scrolling_)
        scrolling_->makeVisibleByScrolling(item);
}

void KQEditorViewController::makeVisibleByScrollingWithoutSettingActive(const KQItemEditor::ItemPtr& item)
{
    if (scrolling_)
        scrolling_->makeVisibleByScrollingWithoutSettingActive(item);
}

void KQEditorViewController::makeTitleVisibleByScrolling()
{
    if (scrolling_)
        scrolling_->makeTitleVisibleByScrolling();
}

void KQEditorViewController::setReceiveContinuousScrollingUpdates(bool receive)
{
    if (scrolling_)
        scrolling_->setReceiveContinuousScrollingUpdates(receive);
}

void KQEditorViewController::scrollEvent(const platform::Notification& notification)
{
    if (scrolling_)
        scrolling_->scrollEvent(notification);
}

void KQEditorViewController::docViewAnimationFinished()
{
    if (scrolling_)
        scrolling_->docViewAnimationFinished();
}

KQEditorViewController::ItemList KQEditorViewController::itemsInCurrentVisibleRect() const
{
    return scrolling_ ? scrolling_->itemsInCurrentVisibleRect() : ItemList();
}

void KQEditorViewController::saveLogicalScrollPointToRestoreAfterNextRelayout()
{
    if (scrolling_)
        scrolling_->saveLogicalScrollPointToRestoreAfterNextRelayout();
}

void KQEditorViewController::didLayoutSubtreeOfOutlineDocView()
{
    if (scrolling_)
        scrolling_->didLayoutSubtreeOfOutlineDocView();
}
