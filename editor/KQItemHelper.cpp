/*
 * Compares item lists by pointer, so two items are the same only if they are the same object,
 * whatever they hold. The diff operations report positions in the new list, and the neighbour
 * operations locate one item in both lists and compare what stands next to it. Nothing is kept
 * between calls, and the lists are only read.
 */
#include "editor/KQItemHelper.h"

#include <algorithm>

namespace {

// Linear search for the first occurrence; -1 stands for absent, and callers must rule it out
// before using the result as an index.
long positionOf(const KQItemHelper::ItemPtr& item, const KQItemHelper::ItemList& items)
{
    auto it = std::find(items.begin(), items.end(), item);
    return it == items.end() ? -1 : long(it - items.begin());
}

}  // namespace

std::vector<size_t> KQItemHelper::diffPositions(const ItemList& newItems, const ItemList& oldItems)
{
    std::vector<size_t> positions;
    // An insertion or removal shifts all that follows, so the whole tail counts. Old A B C and new
    // A X B C give 1, 2, 3; new A B gives nothing, because k stops at 2, the new list's end.
    if (newItems.size() != oldItems.size()) {
        const size_t m = std::min(newItems.size(), oldItems.size());
        size_t k = 0;
        while (k < m && newItems[k] == oldItems[k])
            ++k;
        positions.reserve(newItems.size() - k);
        for (size_t i = k; i < newItems.size(); ++i)
            positions.push_back(i);
        return positions;
    }
    // With equal counts only the places that differ are reported: A B C turned into A C B gives 1
    // and 2.
    for (size_t i = 0; i < newItems.size(); ++i)
        if (newItems[i] != oldItems[i])
            positions.push_back(i);
    return positions;
}

KQItemHelper::ItemList KQItemHelper::diffItems_toItems(const ItemList& newItems, const ItemList& oldItems)
{
    ItemList changed;
    for (size_t position : diffPositions(newItems, oldItems))
        changed.push_back(newItems[position]);
    return changed;
}

KQItemHelper::ItemPtr KQItemHelper::itemBeforeItem_inItems_matchingCondition(const ItemPtr& item,
                                                                             const ItemList& items,
                                                                             const Condition& condition)
{
    const long position = positionOf(item, items);
    for (long i = position - 1; position >= 0 && i >= 0; --i)
        if (condition(items[size_t(i)]))
            return items[size_t(i)];
    return nullptr;
}

KQItemHelper::ItemPtr KQItemHelper::itemAfterItem_inItems_matchingCondition(const ItemPtr& item,
                                                                            const ItemList& items,
                                                                            const Condition& condition)
{
    const long position = positionOf(item, items);
    // Without this return, -1 + 1 would start the search at the head of the list for an item that
    // isn't in it.
    if (position < 0)
        return nullptr;
    for (size_t i = size_t(position) + 1; i < items.size(); ++i)
        if (condition(items[i]))
            return items[i];
    return nullptr;
}

bool KQItemHelper::neighborBeforeChangedOfItem_From_To(const ItemPtr& item, const ItemList& oldItems,
                                                       const ItemList& newItems)
{
    const long inNew = positionOf(item, newItems);
    const long inOld = positionOf(item, oldItems);
    // A first item has no neighbour before it, so this is unchanged only if it was first in the
    // old list too; an item absent there has -1 and counts as changed.
    if (inNew == 0)
        return inOld != 0;
    // Also keeps both subtractions below from leaving the lists.
    if (inNew < 0 || inOld <= 0)
        return true;
    return newItems[size_t(inNew - 1)] != oldItems[size_t(inOld - 1)];
}

bool KQItemHelper::neighborAfterChangedOfItem_From_To(const ItemPtr& item, const ItemList& oldItems,
                                                      const ItemList& newItems)
{
    const long inNew = positionOf(item, newItems);
    const long inOld = positionOf(item, oldItems);
    const long lastNew = long(newItems.size()) - 1;
    const long lastOld = long(oldItems.size()) - 1;
    // For an empty list the last index is -1, the same value as absent, hence the separate sign
    // tests.
    if (inNew >= 0 && inNew == lastNew)
        return inOld != lastOld || inOld < 0;
    if (inNew < 0 || inOld < 0 || inOld == lastOld)
        return true;
    return newItems[size_t(inNew + 1)] != oldItems[size_t(inOld + 1)];
}
