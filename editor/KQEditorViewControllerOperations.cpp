#include "editor/KQEditorViewController.h"

#include "editor/KQItemsFetcher.h"
#include "items/KQItemViewController.h"

#include <algorithm>

// What the editor operations need of the editor beyond its lists and
// transactions. All of it runs inside the operations' transactions, where
// stored indices may lag behind the positions: positions are searched near
// the stored index first, so a batch never pays a whole-outline search per
// member.

long KQEditorViewController::positionOfItemInOutline(const ItemPtr& item) const
{
    if (!item)
        return -1;
    const long size = long(outlineItems_.size());
    const long stored = std::clamp<long>(item->getItemIndex(), 0, std::max<long>(size - 1, 0));
    // A batch of deletes front to back leaves the following items' stored
    // indices too high by the number already deleted, and a batch of
    // inserts leaves them too low: search outwards from the stored index.
    for (long distance = 0; distance < size; ++distance) {
        const long below = stored - distance;
        const long above = stored + distance;
        if (below < 0 && above >= size)
            break;
        if (below >= 0 && outlineItems_[size_t(below)] == item)
            return below;
        if (above < size && distance > 0 && outlineItems_[size_t(above)] == item)
            return above;
    }
    return -1;
}

void KQEditorViewController::removeItemFromAllModels(const ItemPtr& item)
{
    if (!item)
        return;
    // Paging is off: no item is ever paged out, so none is paged in first.
    const long position = positionOfItemInOutline(item);
    if (position >= 0) {
        removeItemFromOutlineAtIndex(size_t(position));
        item->setIndex(int(position));
    }
    if (hiddenPositions_.contains(item.get())) {
        // The flag stays with the item, so that putting it back hides it again.
        removeHiddenItem(item.get());
        item->setItemIsHidden(true);
    }
    if (activeItem_ == item)
        activeItem_.reset();
    selectedItems_.erase(std::remove(selectedItems_.begin(), selectedItems_.end(), item), selectedItems_.end());
}

void KQEditorViewController::addExplicitlyHiddenItem(const ItemPtr& item)
{
    if (item && !hiddenPositions_.contains(item.get()))
        appendHiddenItem(item.get());
}

void KQEditorViewController::iterativSubitemsChangedFromSubitem(const ItemPtr& item)
{
    if (!itemsFetcher_ || !item)
        return;
    if (auto super = itemsFetcher_->getSuperItemOfSubitem(item))
        iterativSubitemsChangedFromItem(super);
}

void KQEditorViewController::iterativSubitemsChangedFromItem(const ItemPtr& item)
{
    if (!item)
        return;
    item->subitemsDidChange();
    if (!itemsFetcher_)
        return;
    // One backward walk for the whole chain.
    for (const ItemPtr& super : itemsFetcher_->getSuperItemsOfSubitem(item))
        super->subitemsDidChange();
}

// The category filter arrives with the filter commands; until then there is
// none to switch off.
void KQEditorViewController::disableCategoryFilter() {}
