#include "editor/operations/KQHideItemsEditorOperation.h"

#include "editor/KQEditorViewController.h"
#include "editor/KQItemsFetcher.h"
#include "items/KQItemViewController.h"

#include <algorithm>
#include <vector>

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
    // One mark per position, not a list of shared copies: on a long outline
    // each copy, and its release afterwards, is one more trip to every
    // item's memory. Hiding and showing leave the outline's order as it is,
    // so the positions hold throughout.
    enum : char { Unasked, Hide, Show };
    std::vector<char> marks(end - begin, Unasked);
    size_t hiding = 0;
    size_t showing = 0;
    for (size_t i = begin; i < end; ++i) {
        if (condition_ && condition_(list[i])) {
            marks[i - begin] = Hide;
            ++hiding;
            if (terminateAfterFirstMatch_)
                break;
        } else {
            marks[i - begin] = Show;
            ++showing;
        }
    }
    const size_t marked = std::min(marks.size(), list.size() - std::min(begin, list.size()));
    if (hiding > 0) {
        editor.reserveHiddenItems(hiding);
        editor.beginEditingOutlineOrder();
        constexpr size_t ahead = KQItemViewController::PrefetchDistance;
        for (size_t k = 0; k < marked; ++k) {
            if (k + ahead < marked && marks[k + ahead] == Hide)
                list[begin + k + ahead]->prefetchPlaceState();
            if (marks[k] == Hide)
                hideItem(list[begin + k], editor);
        }
        editor.endEditingOutlineOrder();
    }
    visibleCount_ = qint64(showing);
    if (showing > 0) {
        // The outline keeps the items alive meanwhile: plain pointers, not
        // shared copies.
        std::vector<KQItemViewController*> present;
        present.reserve(showing);
        for (size_t k = 0; k < marked; ++k)
            if (marks[k] == Show)
                present.push_back(list[begin + k].get());
        editor.makeItemsPresent(present);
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
