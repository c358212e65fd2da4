/*
 * Passes the questions about parents, children and neighbouring visible rows on to itemsFetcher_,
 * turning the editor interface's item pointers into KQItemViewController pointers on the way in.
 * While itemsFetcher_ is null, callers get a neutral answer: null, an empty list, false, or the
 * index they passed.
 */
#include "editor/KQEditorViewController.h"

#include "editor/KQItemsFetcher.h"
#include "items/KQItemViewController.h"

// The structure questions the items ask, answered by the editor's items
// fetcher; before the editor is prepared there is no structure to tell.

namespace {

KQEditorViewController::ItemPtr asItem(const KQIndicatorEditor::ItemPtr& item)
{
    // Yields null for a null item or one of another class, so the fetcher may be handed null.
    return std::dynamic_pointer_cast<KQItemViewController>(item);
}

}  // namespace

KQIndicatorEditor::ItemPtr KQEditorViewController::getSuperItemOfSubitem(const KQIndicatorEditor::ItemPtr& item) const
{
    return itemsFetcher_ ? itemsFetcher_->getSuperItemOfSubitem(asItem(item)) : nullptr;
}

std::vector<KQItemEditor::ItemPtr> KQEditorViewController::subitemsOfIndex(int index) const
{
    return itemsFetcher_ ? itemsFetcher_->subitemsOfIndex(index) : ItemList();
}

std::vector<KQIndicatorEditor::ItemPtr> KQEditorViewController::subitemsOfItem(
    const KQIndicatorEditor::ItemPtr& item) const
{
    if (!itemsFetcher_)
        return {};
    const auto subitems = itemsFetcher_->subitemsOfItem(asItem(item));
    // Copied element by element, so each pointer converts to the interface's type and the order
    // stays.
    return {subitems.begin(), subitems.end()};
}

bool KQEditorViewController::checkSubitemsOfIndex(int index) const
{
    return itemsFetcher_ && itemsFetcher_->checkSubitemsOfIndex(index);
}

int KQEditorViewController::indexOfNextItemVisibleAfterIndex(int index) const
{
    return itemsFetcher_ ? itemsFetcher_->indexOfNextItemVisibleAfterIndex(index) : index;
}

int KQEditorViewController::indexOfNextItemVisibleBeforeIndex(int index) const
{
    return itemsFetcher_ ? itemsFetcher_->indexOfNextItemVisibleBeforeIndex(index) : index;
}
