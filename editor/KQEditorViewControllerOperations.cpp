#include "editor/KQEditorViewController.h"

#include "editor/KQItemsFetcher.h"
#include "items/KQItemViewController.h"

#include <algorithm>

// What the editor operations need of the editor beyond its lists and
// transactions. All of it runs inside the operations' transactions, where
// stored indices may lag behind the positions; the fetcher finds positions
// near the stored index.

void KQEditorViewController::removeItemFromAllModels(const ItemPtr& item)
{
    if (!item)
        return;
    // Paging is off: no item is ever paged out, so none is paged in first.
    const long position = itemsFetcher_ ? itemsFetcher_->positionOfItem(item) : -1;
    if (position >= 0) {
        removeItemFromOutlineAtIndex(size_t(position));
        item->setIndex(int(position));
    }
    if (inHiddenList(item.get())) {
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
    if (item && !inHiddenList(item.get()))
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

