#include "editor/operations/KQHideItemsEditorOperation.h"

#include "editor/KQEditorViewController.h"
#include "editor/KQItemsFetcher.h"
#include "items/KQItemViewController.h"

bool KQHideItemsEditorOperation::executeOn(KQEditorViewController& editor)
{
    const auto& list = editor.outlineList();
    size_t begin = 0;
    size_t end = list.size();
    if (first_) {
        const auto fetcher = editor.itemsFetcher();
        const long position = fetcher ? fetcher->positionOfItem(first_) : -1;
        // A first item no longer in the outline leaves nothing to evaluate.
        begin = position < 0 ? list.size() : size_t(position);
        if (last_) {
            size_t cut = begin;
            while (cut < list.size() && list[cut] != last_)
                ++cut;
            end = cut < list.size() ? cut + 1 : list.size();
        }
    }
    // Positions, not shared copies: on a long outline each copy, and its
    // release afterwards, is one more trip to every item's memory. Hiding
    // and showing leave the outline's order as it is, so the positions
    // hold throughout.
    std::vector<size_t> toHide;
    std::vector<size_t> toShow;
    for (size_t i = begin; i < end; ++i) {
        if (condition_ && condition_(list[i])) {
            toHide.push_back(i);
            if (terminateAfterFirstMatch_)
                break;
        } else {
            toShow.push_back(i);
        }
    }
    if (!toHide.empty()) {
        editor.beginEditingOutlineOrder();
        for (size_t i : toHide)
            if (i < list.size())
                hideItem(list[i], editor);
        editor.endEditingOutlineOrder();
    }
    visibleCount_ = qint64(toShow.size());
    if (!toShow.empty()) {
        // What makeManyItemsPresent does, without first copying the items
        // into a list of their own.
        editor.beginEditingOutlineOrder();
        for (size_t i : toShow)
            if (i < list.size())
                editor.makeItemPresent(list[i]);
        editor.endEditingOutlineOrder();
    }
    if (!itemsToRetryHiding_.empty()) {
        // Take the list first: an item refused again stays displayed and
        // must not be queued onto the list being walked.
        const std::vector<ItemPtr> retry = std::move(itemsToRetryHiding_);
        itemsToRetryHiding_.clear();
        editor.beginEditingOutlineOrder();
        for (const ItemPtr& item : retry)
            if (item->itemIsVisible())
                editor.hideItem(item);
        editor.endEditingOutlineOrder();
    }
    return true;
}

void KQHideItemsEditorOperation::hideItem(const ItemPtr& item, KQEditorViewController& editor)
{
    if (!item || !item->itemIsVisible())
        return;
    if (!editor.hideItem(item))
        itemsToRetryHiding_.push_back(item);
}

void KQHideItemsEditorOperation::showItem(const ItemPtr& item, KQEditorViewController& editor)
{
    editor.makeItemPresent(item);
}
