/*
 * Keeps only the rows in a band around the viewport on display and hands the others to a top and a
 * bottom placeholder. A scroll event is first tested for whether paging is due; if so, one pass
 * pages out rows beyond the band and a second, walking in the scroll direction, pages rows back
 * in. Both passes work through the single-item operations, which keep a list and a set of
 * paged-out items in step. Two boundary items mark how far paging out reaches from each end of the
 * outline list, and later passes start from them.
 */
#include "editor/KQItemPagingController.h"

#include "editor/KQItemPlaceholderView.h"
#include "editor/KQOutlineDocumentView.h"
#include "editor/KQItemsFetcher.h"
#include "items/KQItemBackView.h"
#include "items/KQItemViewController.h"
#include "platform/core/base/Assert.h"
#include "platform/core/base/Log.h"
#include "platform/core/runtime/Clock.h"
#include "platform/ui/tables/ClipView.h"

#include <algorithm>

namespace {
// Callers receive a reference to the list, so the empty fallback has to outlive the call.
const std::vector<KQItemPagingController::ItemPtr>& noItems()
{
    static const std::vector<KQItemPagingController::ItemPtr> empty;
    return empty;
}

// A null placeholder clears the row's mark; a missing height leaves the height recorded earlier as
// it is. Items whose view isn't a KQItemBackView are passed over.
void recordOnRowView(const KQItemViewController& item, const std::shared_ptr<KQItemPlaceholderView>& placeholder,
                     std::optional<double> height)
{
    if (const auto row = std::dynamic_pointer_cast<KQItemBackView>(item.itemView())) {
        row->setReplacedByPlaceholderView(placeholder);
        if (height)
            row->setHeightBeforePagingOut(*height);
    }
}
}  // namespace

// ---- helpers ----

const std::vector<KQItemPagingController::ItemPtr>& KQItemPagingController::outlineItems() const
{
    // The list is reached through the fetcher's editor; a missing link anywhere on the way yields
    // the empty list, so the passes find nothing to do.
    const auto owner = editor();
    const auto fetcher = owner ? owner->itemsFetcher() : nullptr;
    const auto source = fetcher ? fetcher->editor() : nullptr;
    return source ? source->outlineList() : noItems();
}

platform::Rect KQItemPagingController::rectInDocument(const ItemPtr& item) const
{
    const auto owner = editor();
    const auto view = item ? item->itemView() : nullptr;
    if (!owner || !view)
        return platform::Rect();
    // Document coordinates make row edges comparable with the clip view's visible rectangle.
    // Without a view the result is an empty rectangle, which callers see as height 0 at position
    // 0.
    return view->convertRect_toView(view->bounds(), owner->outlineDocView().get());
}

double KQItemPagingController::walkingHeight(const ItemPtr& item) const
{
    // For a paged-out item the height its placeholder holds takes precedence; the view is measured
    // only if there is none.
    if (const auto placeholder = placeholderOf(item))
        if (const auto height = placeholder->heightOfReplacedItem(item))
            return *height;
    return rectInDocument(item).size.height;
}

KQItemPagingController::PlaceholderPtr KQItemPagingController::placeholderOf(const ItemPtr& item) const
{
    // Membership is tested by raw pointer, which stays valid because pagedOutItems_ owns the same
    // items for as long as they are in the set.
    if (!item || !pagedOutSet_.count(item.get()))
        return nullptr;
    for (const auto& placeholder : {itemPlaceholderTop_, itemPlaceholderBottom_})
        if (placeholder && placeholder->replacesItem(item))
            return placeholder;
    return nullptr;
}

// The caller picks the index that stands for a missing boundary, so that it becomes an open limit:
// 0 or -1 at the top, the count or the last index at the bottom.
int KQItemPagingController::boundaryIndex(const ItemPtr& boundary, int none) const
{
    return boundary ? boundary->getItemIndex() : none;
}

void KQItemPagingController::drainPagedOutItems()
{
    // Stops when the list is empty or when neither side has a boundary left to page in from.
    while (!pagedOutItems_.empty() && pageInOneItemAtAnySide()) {
    }
}

// ---- scrolling ----

void KQItemPagingController::updateForScrollPosition_scrollingEnded(double position, bool ended)
{
    // Switching paging off takes effect here, at the next update. Draining still works then,
    // because pageInItem, unlike pageOutItem_usingPlaceholder, doesn't test pagingEnabled_.
    if (!pagingEnabled_) {
        drainPagedOutItems();
        return;
    }
    const auto owner = editor();
    if (!owner)
        return;
    const auto clip = owner->editorClipView();
    const double viewPortHeight = clip ? clip->documentVisibleRect().size.height : 0;
    owner->setLastScrollEventPosition(position);

    if (!ended) {
        if (!timeLastPaged_)
            timeLastPaged_ = platform::Date::fromTimeIntervalSince1970(0);
        platform::logf(QStringLiteral("--> Interval: %f"), minPagingInterval_);
        if (platform::Clock::current().now().timeIntervalSinceDate(*timeLastPaged_) < minPagingInterval_)
            return;
    }

    const auto docView = owner->outlineDocView();
    const double trigger = triggerDistancePagingTop_;
    // Due when the viewport's top comes within the trigger distance of the first displayed row, or
    // passes above it. With a trigger of 200 and rows displayed from 1000, position 1100 is due
    // and 1300 is not. At position 100 with rows displayed from 0 it is not due either, as nothing
    // lies above to page in.
    const bool dueTop = (position > trigger || position < itemsVisibleFrom_) && position < itemsVisibleFrom_ + trigger;
    const double viewPortBottom = double(float(position + viewPortHeight));
    const double documentHeight = docView ? docView->frame().size.height : 0;
    // The gap below must be smaller than the trigger, and the viewport must either have run past
    // the last displayed row or still be away from the document's end. With both distances 200,
    // rows down to 2000 and a viewport bottom of 1900, a document of 5000 is due, but one of 2000
    // is not, since 1900 isn't below 1800.
    const bool dueBottom = itemsVisibleTo_ - viewPortBottom < trigger &&
                           (itemsVisibleTo_ < viewPortBottom ||
                            viewPortBottom < documentHeight - triggerDistancePagingBottom_);
    if ((dueTop || dueBottom) && !displayOnlyItemsNeededForScrollPositionStarted_) {
        platform::log(QStringLiteral("Paging..."));
        displayOnlyItemsNeededForScrollPositionRndAccess();
        if (docView)
            docView->layoutSubtreeIfNeeded();
    }

    // Measured after the layout above, and read by the due tests of the next call. With no visible
    // items the former edges stay.
    const auto& visible = owner->visibleItems();
    if (!visible.empty()) {
        itemsVisibleFrom_ = rectInDocument(visible.front()).minY();
        itemsVisibleTo_ = rectInDocument(visible.back()).maxY();
    }
    platform::logf(QStringLiteral("--> Items pages out: %i (To: %i, From: %i)"), int(pagedOutItems_.size()),
                   boundaryIndex(itemViewsRemovedBeginningToItem_, -1), boundaryIndex(itemViewsRemovedFromItemToEnd_, -1));
}

void KQItemPagingController::displayOnlyItemsNeededForScrollPosition()
{
    const auto owner = editor();
    const auto clip = owner ? owner->editorClipView() : nullptr;
    // Passing true for ended bypasses the interval test, so an explicit request isn't held back.
    updateForScrollPosition_scrollingEnded(clip ? clip->documentVisibleRect().origin.y : 0, true);
}

void KQItemPagingController::displayOnlyItemsNeededForScrollPositionRndAccess()
{
    const auto owner = editor();
    if (!pagingEnabled_ || !owner)
        return;
    platform::log(QStringLiteral("RANDOM ACCESS PAGING"));
    const auto clip = owner->editorClipView();
    const platform::Rect viewport = clip ? clip->documentVisibleRect() : platform::Rect();
    const double position = viewport.origin.y;
    // Paging out comes first and compares rows with their present positions. It returns the item
    // it could not page out, which is tried again below.
    const auto failed = pageOutItemsForScrollPosition_withViewPortHeight(position, viewport.size.height);

    // The direction decides which side the page-in pass serves; an unchanged position counts as
    // moving down.
    const bool movedUp = position < scrollPositionLastPaging_;
    owner->beginEditingOutlineOrder();
    if (movedUp)
        pageInItemsRndAccessTop();
    else
        pageInItemsRndAccessBottom();
    owner->endEditingOutlineOrder();
    // Paging out is refused while a single item is displayed. After a jump far away that can
    // strike the last old row; once the page-in pass has brought in others, it can go. It joins
    // the side the scroll moved away from: the bottom after moving up, the top after moving down.
    if (failed) {
        owner->beginEditingOutlineOrder();
        pageOutItem_usingPlaceholder(failed, movedUp ? itemPlaceholderBottom_ : itemPlaceholderTop_);
        owner->endEditingOutlineOrder();
    }
    scrollPositionLastPaging_ = position;
    if (const auto docView = owner->outlineDocView()) {
        owner->setLastOutlineDocViewSize(docView->frame().size);
        docView->layoutSubtreeIfNeeded();
    }
}

// ---- the passes ----

KQItemPagingController::ItemPtr KQItemPagingController::pageOutItemsForScrollPosition_withViewPortHeight(
    double position, double viewPortHeight)
{
    const auto owner = editor();
    if (!pagingEnabled_ || !owner)
        return nullptr;
    const auto docView = owner->outlineDocView();
    const auto& items = outlineItems();
    const int count = int(items.size());
    // Rows whose view doesn't sit directly in the document view are skipped without ending the
    // walk.
    auto liesInDocument = [&](const ItemPtr& item) {
        const auto view = item->itemView();
        return view && docView && view->superview() == docView;
    };

    ItemPtr failed;
    owner->beginEditingOutlineOrder();
    if (itemPlaceholderTop_)
        itemPlaceholderTop_->setPauseAndCacheHeightsChanges(true);

    const int bottomLimit = boundaryIndex(itemViewsRemovedFromItemToEnd_, count);
    // Walks down from the top boundary to the first row that reaches the band. At position 1000
    // with a keep length of 300, a row ending at 690 is paged out and one ending at 700 stops the
    // walk.
    for (int i = std::max(0, boundaryIndex(itemViewsRemovedBeginningToItem_, 0)); i < std::min(bottomLimit, count); ++i) {
        const auto& item = items[size_t(i)];
        if (!liesInDocument(item))
            continue;
        if (rectInDocument(item).maxY() >= position - keepLengthItemsTop_)
            break;
        if (!pageOutItem_usingPlaceholder(item, itemPlaceholderTop_)) {
            failed = item;
            break;
        }
    }
    if (!failed) {
        // Read again here, because the walk above may have moved the top boundary; the upward walk
        // must not enter what the top side has just taken.
        const int topLimit = boundaryIndex(itemViewsRemovedBeginningToItem_, -1);
        for (int i = std::min(boundaryIndex(itemViewsRemovedFromItemToEnd_, count - 1), count - 1); i > topLimit; --i) {
            const auto& item = items[size_t(i)];
            if (!liesInDocument(item))
                continue;
            // With a viewport of 1000 to 1600 and a keep length of 300, a row starting at 1901 is
            // paged out and one starting at 1900 ends the walk.
            if (rectInDocument(item).minY() <= position + viewPortHeight + keepLengthItemsBottom_)
                break;
            if (!pageOutItem_usingPlaceholder(item, itemPlaceholderBottom_)) {
                failed = item;
                break;
            }
        }
    }

    // Failures leave the loops by break, not return, so that the pause is lifted and the editing
    // bracket closed on that path too.
    if (itemPlaceholderTop_)
        itemPlaceholderTop_->setPauseAndCacheHeightsChanges(false);
    owner->endEditingOutlineOrder();
    return failed;
}

void KQItemPagingController::pageInItemsRndAccessTop()
{
    pageInPass(true);
}

void KQItemPagingController::pageInItemsRndAccessBottom()
{
    pageInPass(false);
}

// One walk serves both directions, adding up heights because paged-out rows have no position of
// their own to rely on. Items wholly inside the band are paged in, items held by the wrong side
// change placeholder, and the first item that reaches the band's end in the walking direction
// becomes the boundary.
void KQItemPagingController::pageInPass(bool walkUpwards)
{
    const auto owner = editor();
    if (!pagingEnabled_ || !owner)
        return;
    const auto& items = outlineItems();
    const int count = int(items.size());
    if (count == 0)
        return;
    const auto clip = owner->editorClipView();
    const platform::Rect viewport = clip ? clip->documentVisibleRect() : platform::Rect();
    const double bandTop = viewport.minY() - keepLengthItemsTop_;
    const double bandBottom = viewport.maxY() + keepLengthItemsBottom_;

    const PlaceholderPtr walkedSide = walkUpwards ? itemPlaceholderTop_ : itemPlaceholderBottom_;
    const PlaceholderPtr otherSide = walkUpwards ? itemPlaceholderBottom_ : itemPlaceholderTop_;
    // These are references to the members: assigning them moves the real boundaries, and
    // pageInItem may move them as well while the walk is under way.
    ItemPtr& walkedBoundary = walkUpwards ? itemViewsRemovedBeginningToItem_ : itemViewsRemovedFromItemToEnd_;
    ItemPtr& otherBoundary = walkUpwards ? itemViewsRemovedFromItemToEnd_ : itemViewsRemovedBeginningToItem_;

    const int step = walkUpwards ? -1 : 1;
    int i = walkUpwards ? (itemViewsRemovedBeginningToItem_ ? itemViewsRemovedBeginningToItem_->getItemIndex() + 1
                                                             : count - 1)
                        : (itemViewsRemovedFromItemToEnd_ ? itemViewsRemovedFromItemToEnd_->getItemIndex() - 1 : 0);
    i = std::clamp(i, 0, count - 1);

    bool edgeSet = false;
    double edge = 0;
    for (; i >= 0 && i < count; i += step) {
        const ItemPtr item = items[size_t(i)];
        // Hidden items take up no height, so they must not move the edge.
        if (item->itemIsHidden())
            continue;
        if (!edgeSet) {
            // The first item met only sets where the walk starts.
            const platform::Rect start = rectInDocument(item);
            edge = walkUpwards ? start.maxY() : start.minY();
            edgeSet = true;
            continue;
        }
        const double height = walkingHeight(item);
        const double top = walkUpwards ? edge - height : edge;
        const double bottom = walkUpwards ? edge : edge + height;
        edge = walkUpwards ? top : bottom;

        // For a band of 700 to 1900, an item at 700 to 800 is paged in, while one at 650 to 750
        // crosses the end and is left for the tests below. Items already on display come through
        // here too; for them pageInItem can only shift a boundary.
        if (top >= bandTop && bottom <= bandBottom) {
            pageInItem(item);
            continue;
        }
        const bool reachesFarEnd = walkUpwards ? bottom > bandBottom : top < bandTop;
        // After a long jump an item may still be held by the placeholder of the walked side though
        // it now lies past the opposite end. Walking up with a band of 700 to 1900, one at 1850 to
        // 1950 passes from the top to the bottom placeholder.
        if (walkedSide && otherSide && walkedSide->replacesItem(item) && reachesFarEnd) {
            transferPlaceholder_from_to(item, walkedSide, otherSide);
            const bool nearer = !otherBoundary || (walkUpwards ? item->getItemIndex() < otherBoundary->getItemIndex()
                                                               : item->getItemIndex() > otherBoundary->getItemIndex());
            // The other boundary moves only towards the band: to a smaller index at the bottom, to
            // a larger one at the top.
            if (nearer)
                otherBoundary = item;
            continue;
        }
        const bool reachesWalkedEnd = walkUpwards ? top <= bandTop : bottom >= bandBottom;
        if (reachesWalkedEnd) {
            walkedBoundary = item;
            return;
        }
    }
    // The walk ran out of items before reaching the band's end, so nothing on this side remains
    // paged out behind a boundary.
    walkedBoundary = nullptr;
}

// ---- single items ----

bool KQItemPagingController::pageOutItem_usingPlaceholder(const ItemPtr& item, const PlaceholderPtr& placeholder)
{
    if (!pagingEnabled_ || !item)
        return false;
    // Reported as success so that a pass carries on; the item stays with the placeholder that
    // already holds it.
    if (pagedOutSet_.count(item.get()))
        return true;
    // Without a placeholder given, the bottom one is used.
    const PlaceholderPtr target = placeholder ? placeholder : itemPlaceholderBottom_;
    const auto owner = editor();
    if (!target || !owner)
        return false;
    // At least one item must stay displayed; false tells the pass to stop and hand this item back.
    if (owner->displayedCount() <= 1) {
        platform::log(QStringLiteral("Tried to page out all items! Min one required"));
        return false;
    }
    target->addPlaceholderForItem(item);
    // Follows the call above because the height is read back from the placeholder's entry for this
    // item.
    recordOnRowView(*item, target, target->heightOfReplacedItem(item));
    pagedOutItems_.push_back(item);
    pagedOutSet_.insert(item.get());
    // The item is noted as the paged-out active one before the active item is cleared.
    if (owner->activeItem() == item) {
        owner->setActiveItemPagedOut(item);
        owner->clearActiveItem();
    }
    // Each boundary only grows inwards. With the bottom boundary at index 40, paging out 37 moves
    // it to 37, while paging out 45 leaves it.
    if (target == itemPlaceholderBottom_) {
        if (!itemViewsRemovedFromItemToEnd_ || item->getItemIndex() < itemViewsRemovedFromItemToEnd_->getItemIndex())
            itemViewsRemovedFromItemToEnd_ = item;
    } else if (!itemViewsRemovedBeginningToItem_ ||
               item->getItemIndex() > itemViewsRemovedBeginningToItem_->getItemIndex()) {
        itemViewsRemovedBeginningToItem_ = item;
    }
    return true;
}

void KQItemPagingController::pageInItem(const ItemPtr& item)
{
    if (!item)
        return;
    if (pagedOutSet_.count(item.get())) {
        // placeholderOf consults pagedOutSet_, so the placeholder has to be released before the
        // item leaves the set.
        if (const auto placeholder = placeholderOf(item))
            placeholder->removePlaceholderForItem(item);
        recordOnRowView(*item, nullptr, std::nullopt);
        // The result of find is erased unchecked, which relies on each item in the set also being
        // in the list.
        pagedOutItems_.erase(std::find(pagedOutItems_.begin(), pagedOutItems_.end(), item));
        pagedOutSet_.erase(item.get());
    }
    // A boundary paged back in passes to the next visible item beyond it,
    // even when the boundary itself was not paged out (a page-in pass can
    // leave one there): so paging in at either side always moves on, and
    // draining every paged-out item comes to an end.
    if (item == itemViewsRemovedFromItemToEnd_)
        itemViewsRemovedFromItemToEnd_ = visibleNeighbour(item, true);
    if (item == itemViewsRemovedBeginningToItem_)
        itemViewsRemovedBeginningToItem_ = visibleNeighbour(item, false);
}

bool KQItemPagingController::pageInOneItemAtAnySide()
{
    if (const auto top = itemViewsRemovedBeginningToItem_) {
        pageInItem(top);
        return true;
    }
    // The local copy matters: pageInItem takes its argument by reference and reassigns this
    // boundary before its last comparison with the item.
    if (const auto bottom = itemViewsRemovedFromItemToEnd_) {
        pageInItem(bottom);
        return true;
    }
    return false;
}

// Only the holder changes: the item stays in the paged-out list and set, and moving a boundary is
// left to the caller.
void KQItemPagingController::transferPlaceholder_from_to(const ItemPtr& item, const PlaceholderPtr& from,
                                                         const PlaceholderPtr& to)
{
    if (!pagingEnabled_ || !item || !from || !to)
        return;
    KQ_ASSERT(from->replacesItem(item), "Valid transfer origin");
    // The entry's data travels along, so the new placeholder starts with what the old one knew; an
    // entry without data is replaced by a default one.
    const auto data = from->removePlaceholderForItem(item);
    to->addPlaceholderForItem_withDataDict(item, data.value_or(KQItemPlaceholderData()));
    recordOnRowView(*item, to, std::nullopt);
}

// ---- questions ----

bool KQItemPagingController::itemIsPagedOutTop(const ItemPtr& item) const
{
    // Decided by index alone, not by the paged-out set: with the boundary at 12, items 0 to 12 all
    // answer yes, hidden ones included.
    return item && itemViewsRemovedBeginningToItem_ &&
           item->getItemIndex() <= itemViewsRemovedBeginningToItem_->getItemIndex();
}

bool KQItemPagingController::itemIsPagedOutBottom(const ItemPtr& item) const
{
    return item && itemViewsRemovedFromItemToEnd_ &&
           item->getItemIndex() >= itemViewsRemovedFromItemToEnd_->getItemIndex();
}

bool KQItemPagingController::itemIsPagedOut(const ItemPtr& item) const
{
    return itemIsPagedOutTop(item) || itemIsPagedOutBottom(item);
}

void KQItemPagingController::updatePagedOutItemData(const ItemPtr& item)
{
    if (!itemIsPagedOut(item))
        return;
    // An item beyond a boundary need not be held by a placeholder, so there may be nothing to
    // update.
    if (const auto placeholder = placeholderOf(item))
        placeholder->updateGhostItem(item);
}

KQItemPagingController::ItemPtr KQItemPagingController::visibleNeighbour(const ItemPtr& item, bool after) const
{
    const auto owner = editor();
    const auto fetcher = owner ? owner->itemsFetcher() : nullptr;
    if (!fetcher || !item)
        return nullptr;
    const auto next = after ? fetcher->nextItemVisibleAfterItem(item) : fetcher->nextItemVisibleBeforeItem(item);
    // The item itself as an answer means there is no further neighbour. Passing it on would leave
    // a boundary in place and keep draining from ending.
    return next == item ? nullptr : next;
}

KQItemPagingController::ItemPtr KQItemPagingController::firstVisibleItemTop() const
{
    // Null without a top boundary, since visibleNeighbour finds nothing for a null item.
    return visibleNeighbour(itemViewsRemovedBeginningToItem_, true);
}

KQItemPagingController::ItemPtr KQItemPagingController::firstVisibleItemBottom() const
{
    return visibleNeighbour(itemViewsRemovedFromItemToEnd_, false);
}

float KQItemPagingController::minimalPagingTriggerDifferenceHeight() const
{
    return float(std::min(triggerDistancePagingTop_, triggerDistancePagingBottom_));
}

void KQItemPagingController::reset()
{
    timeLastPaged_.reset();
    // Rows are unmarked while the list still names them. This bypasses pageInItem, so boundaries
    // are simply dropped instead of walking on item by item.
    for (const auto& item : pagedOutItems_)
        recordOnRowView(*item, nullptr, std::nullopt);
    pagedOutItems_ = {};
    pagedOutSet_.clear();
    itemViewsRemovedBeginningToItem_ = nullptr;
    itemViewsRemovedFromItemToEnd_ = nullptr;
    for (const auto& placeholder : {itemPlaceholderTop_, itemPlaceholderBottom_}) {
        if (!placeholder)
            continue;
        // Iterates over a copy, so the removals can't disturb the loop.
        const auto replaced = placeholder->replacedItems();
        for (const auto& item : replaced)
            placeholder->removePlaceholderForItem(item);
    }
}
