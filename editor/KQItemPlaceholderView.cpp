/*
 * Keeps the paged-out items, their former heights and, while ghost caching is on, their snapshots
 * at matching positions of parallel lists sorted by item index. Both ways of adding an item meet
 * in one insertion method, which also adds the height to a running total; removal takes the same
 * entries out and returns them, so that another placeholder can take the item over unchanged. The
 * total drives a single height constraint, directly or, after a pause, in one step. Drawing uses
 * only the snapshots.
 */
#include "editor/KQItemPlaceholderView.h"

#include "items/KQItemViewController.h"
#include "platform/core/base/Assert.h"
#include "platform/core/base/Log.h"
#include "platform/core/graphics/Image.h"
#include "platform/ui/drawing/Painter.h"

#include <algorithm>

namespace {
// An item without a view counts as height 0, so it can be replaced without adding to the total.
double currentHeightOfItemView(const KQItemViewController& item)
{
    const auto view = item.itemView();
    return view ? view->frame().size.height : 0;
}
}  // namespace

// ---- the replaced items ----

long KQItemPlaceholderView::positionOfItem(const ItemPtr& item) const
{
    if (!item)
        return -1;
    // The list is sorted by index, so the item is found by it; a stale index
    // (mid-transaction) falls back to a search by identity.
    const size_t at = insertionPositionForIndex(item->getItemIndex());
    // The insertion position lies just after an item with the same index, so the item itself is
    // normally one before it. With indices 3, 5 and 8, item 5 gives position 2 and is found at 1.
    for (size_t p : {at, at > 0 ? at - 1 : at})
        if (p < replacedItems_.size() && replacedItems_[p] == item)
            return long(p);
    // Slow path, reached for each item that is not replaced here as well as for stale indices.
    const auto it = std::find(replacedItems_.begin(), replacedItems_.end(), item);
    return it == replacedItems_.end() ? -1 : long(it - replacedItems_.begin());
}

size_t KQItemPlaceholderView::insertionPositionForIndex(int index) const
{
    // Before the first replaced item with a higher index; after every one at
    // or below it.
    const auto it = std::upper_bound(replacedItems_.begin(), replacedItems_.end(), index,
                                     [](int i, const ItemPtr& replaced) { return i < replaced->getItemIndex(); });
    // With indices 3, 5 and 8, index 5 gives 2, index 1 gives 0 and index 9 gives 3, the end of
    // the list. The binary search relies on the replaced items still being in ascending index
    // order.
    return size_t(it - replacedItems_.begin());
}

void KQItemPlaceholderView::addPlaceholderForItem(const ItemPtr& item)
{
    if (!item)
        return;
    std::optional<platform::BitmapImageRep> snapshot;
    // The picture is drawn from the item's live view, so the item must still have that view when
    // it is added here.
    if (ghostItemCachingEnabled_)
        snapshot = snapshotView(item->itemView());
    insertItem_withPlaceholderImageRep_height(item, snapshot, currentHeightOfItemView(*item));
}

void KQItemPlaceholderView::addPlaceholderForItem_withDataDict(const ItemPtr& item, const KQItemPlaceholderData& data)
{
    // Takes the height and snapshot as handed over instead of measuring the view, which may no
    // longer show the item's real size.
    insertItem_withPlaceholderImageRep_height(item, data.imageRep, data.height);
}

void KQItemPlaceholderView::insertItem_withPlaceholderImageRep_height(
    const ItemPtr& item, const std::optional<platform::BitmapImageRep>& imageRep, double height)
{
    if (!item)
        return;
    // A second entry for the same item would count its height twice, and a removal would take out
    // only one of them.
    KQ_ASSERT(positionOfItem(item) < 0, "Item paging no duplicate");
    // Found once, before any list changes, and used for each list, so that one position means the
    // same item in all of them.
    const size_t at = insertionPositionForIndex(item->getItemIndex());
    replacedItems_.insert(replacedItems_.begin() + long(at), item);
    replacedItemsOriginalHeights_.insert(replacedItemsOriginalHeights_.begin() + long(at), height);
    if (ghostItemCachingEnabled_) {
        // A missing snapshot is stored as an empty one to hold the item's place. The limit keeps
        // the insertion inside an image list that is shorter than the item list.
        imageReps_.insert(imageReps_.begin() + long(std::min(at, imageReps_.size())),
                          imageRep.value_or(platform::BitmapImageRep()));
        KQ_ASSERT(imageReps_.size() == replacedItems_.size(), "Valid number of img reps");
    }
    // An equal index is accepted on the left but not on the right, matching the search that puts a
    // new item after its equals.
    const bool ordered = (at == 0 || replacedItems_[at - 1]->getItemIndex() <= item->getItemIndex()) &&
                         (at + 1 >= replacedItems_.size() || item->getItemIndex() < replacedItems_[at + 1]->getItemIndex());
    KQ_ASSERT(ordered, "Valid order");
    addToHeight(height);
}

std::optional<KQItemPlaceholderData> KQItemPlaceholderView::removePlaceholderForItem(const ItemPtr& item)
{
    const long at = positionOfItem(item);
    if (at < 0)
        return std::nullopt;
    KQItemPlaceholderData data;
    data.height = replacedItemsOriginalHeights_[size_t(at)];
    // The image list can be shorter than the item list; the returned snapshot then stays unset.
    if (size_t(at) < imageReps_.size()) {
        data.imageRep = imageReps_[size_t(at)];
        imageReps_.erase(imageReps_.begin() + at);
    }
    replacedItems_.erase(replacedItems_.begin() + at);
    replacedItemsOriginalHeights_.erase(replacedItemsOriginalHeights_.begin() + at);
    // Subtracts the height stored at insertion, not the view's present one, so the total loses
    // what the item had added: with 40 and 25 stored, removing the first takes 65 down to 25.
    subtractHeight(data.height);
    return data;
}

std::optional<double> KQItemPlaceholderView::heightOfReplacedItem(const ItemPtr& item) const
{
    const long at = positionOfItem(item);
    if (at < 0)
        return std::nullopt;
    return replacedItemsOriginalHeights_[size_t(at)];
}

// ---- height ----

void KQItemPlaceholderView::addToHeight(double height)
{
    heightToDisplay_ += height;
    // During a pause the constraint keeps its old value, so a run of insertions and removals costs
    // one layout change instead of one per item.
    if (!pauseAndCacheHeightsChanges_)
        setConstraintHeight(heightToDisplay_);
}

void KQItemPlaceholderView::subtractHeight(double height)
{
    addToHeight(-height);
}

void KQItemPlaceholderView::setPauseAndCacheHeightsChanges(bool pause)
{
    pauseAndCacheHeightsChanges_ = pause;
    // Ending the pause applies the total gathered meanwhile.
    if (!pause)
        setConstraintHeight(heightToDisplay_);
}

void KQItemPlaceholderView::setConstraintHeight(double height)
{
    // The constraint is made on first use and afterwards only its constant changes, so two
    // different fixed heights never compete.
    if (!constraintHeight_) {
        constraintHeight_ = heightAnchor().constraintEqualToConstant(height);
        constraintHeight_->setActive(true);
        return;
    }
    constraintHeight_->setConstant(height);
}

// ---- anchoring ----

void KQItemPlaceholderView::activateConstraintWidth()
{
    const auto parent = superview();
    // Anchors need a superview to refer to. Once the pair exists, further calls change nothing.
    if (constraintWidth_ || !parent)
        return;
    constraintLeft_ = leftAnchor().constraintEqualToAnchor(parent->leftAnchor());
    constraintWidth_ = widthAnchor().constraintEqualToAnchor(parent->widthAnchor());
    constraintLeft_->setActive(true);
    constraintWidth_->setActive(true);
}

void KQItemPlaceholderView::activateConstraintsIsTop()
{
    isTopNotBottom_ = true;
    const auto parent = superview();
    if (!parent)
        return;
    // Sits directly below the neighbour if one is set, otherwise at the superview's top edge.
    if (const auto neighbour = neighborViewTop())
        constraintV_ = topAnchor().constraintEqualToAnchor(neighbour->bottomAnchor());
    else
        constraintV_ = topAnchor().constraintEqualToAnchor(parent->topAnchor());
    constraintV_->setActive(true);
}

void KQItemPlaceholderView::activateConstraintsIsBottom()
{
    isTopNotBottom_ = false;
    if (neighborViewBottom()) {
        platform::log(QStringLiteral("Not implemented!"));
        return;
    }
    const auto parent = superview();
    if (!parent)
        return;
    constraintV_ = bottomAnchor().constraintEqualToAnchor(parent->bottomAnchor());
    constraintV_->setActive(true);
}

// ---- snapshots and drawing ----

platform::BitmapImageRep KQItemPlaceholderView::snapshotView(const std::shared_ptr<platform::View>& view)
{
    if (!view)
        return platform::BitmapImageRep();
    const platform::Rect area = view->bounds();
    platform::BitmapImageRep rep = view->bitmapImageRepForCachingDisplayInRect(area);
    view->cacheDisplayInRect_toBitmapImageRep(area, rep);
    // Kept compressed the way it is stored, and read back from those bytes.
    const QByteArray tiff = rep.TIFFRepresentationUsingCompression(platform::TIFFCompression::PackBits, 0.9);
    // If the stored bytes cannot be read back, the freshly drawn picture is used instead.
    return platform::BitmapImageRep::imageRepWithData(tiff).value_or(rep);
}

void KQItemPlaceholderView::updateGhostItem(const ItemPtr& item)
{
    const long at = positionOfItem(item);
    // Items not replaced here, or without a place in the image list, are left alone.
    if (at < 0 || size_t(at) >= imageReps_.size())
        return;
    imageReps_[size_t(at)] = snapshotView(item->itemView());
    setNeedsDisplay(true);
}

void KQItemPlaceholderView::drawRect(platform::Painter& painter, platform::Rect dirtyRect)
{
    painter.setFillColor(platform::Color::redColor());
    painter.fillRect(dirtyRect);
    if (!ghostItemCachingEnabled_)
        return;
    const double width = bounds().size.width;
    double y = 0;
    // Goes from the last item to the first with y growing: for pictures 30 and 20 high, the second
    // is drawn at 0 and the first at 20. The offsets come from the bitmaps' own heights, not from
    // the stored item heights.
    for (auto rep = imageReps_.rbegin(); rep != imageReps_.rend(); ++rep) {
        const double height = rep->bitmap().height();
        painter.drawImage(platform::Image::fromRepresentation(*rep), platform::Rect(0, y, width, height));
        y += height;
    }
}
