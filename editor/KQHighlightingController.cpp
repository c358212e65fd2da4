#include "editor/KQHighlightingController.h"

#include "editor/KQHighlightingEditor.h"
#include "editor/KQItemsFetcher.h"
#include "items/KQItemViewController.h"

KQHighlightingController::KQHighlightingController(const std::shared_ptr<KQHighlightingEditor>& editor)
    : editor_(editor)
{
}

void KQHighlightingController::showItemGroupLineForItem(const ItemPtr& item)
{
    if (itemsLastDrawnWithGroupLine_)
        hideItemGroupLineLastDrawn();
    itemsLastDrawnWithGroupLine_.emplace();
    auto owner = editor();
    auto fetcher = owner ? owner->itemsFetcher() : nullptr;
    if (!item || !fetcher || item->subitemsAreHidden() || !fetcher->checkSubitemsOfItem(item))
        return;
    std::vector<ItemPtr>& drawn = *itemsLastDrawnWithGroupLine_;
    // Every part sits at the parent's indentation, so the line runs straight
    // down past deeper subitems.
    const int level = item->getLayerIndex();
    item->drawItemGroupLinePartOfType_ForLayer(Head, level);
    drawn.push_back(item);
    ItemPtr lastVisible;
    for (const ItemPtr& subitem : fetcher->subitemsOfItem(item)) {
        subitem->drawItemGroupLinePartOfType_ForLayer(Middle, level);
        drawn.push_back(subitem);
        if (subitem->itemIsVisible())
            lastVisible = subitem;
    }
    // The line ends where the user can see the group end: a subitem hidden
    // in a folded subgroup has no row to carry the end.
    if (lastVisible)
        lastVisible->drawItemGroupLinePartOfType_ForLayer(End, level);
}

void KQHighlightingController::hideItemGroupLineLastDrawn()
{
    if (itemsLastDrawnWithGroupLine_)
        for (const ItemPtr& item : *itemsLastDrawnWithGroupLine_)
            item->drawItemGroupLinePartOfType_ForLayer(NoLine, 0);
    itemsLastDrawnWithGroupLine_.reset();
}
