/*
 * Answers questions about groups and neighbours by scanning the editor's flat outline list afresh
 * on each call. Neighbour and subitem queries start at the item's stored index and therefore need
 * it to be current. Super item queries first locate the item by identity, so they also work while
 * indices lag behind. Scans for subitems run forwards until the level falls back; scans for super
 * items run backwards to a smaller level.
 */
#include "editor/KQItemsFetcher.h"

#include "items/KQItemViewController.h"

#include <algorithm>

namespace {
const KQItemsFetcher::Items& noItems()
{
    // Static because callers receive a reference, which must stay valid after the call.
    static const KQItemsFetcher::Items empty;
    return empty;
}
}  // namespace

const KQItemsFetcher::Items& KQItemsFetcher::items() const
{
    const auto source = editor();
    return source ? source->outlineList() : noItems();
}

// ---- visible neighbours ----

int KQItemsFetcher::indexOfNextItemVisibleBeforeIndex(int index) const
{
    const Items& list = items();
    // An index past the end starts the scan at the last item: with 5 items, index 9 begins at 4.
    // An index of 0 or below scans nothing and comes back unchanged.
    const long start = std::min<long>(index, long(list.size()));
    for (long j = start - 1; j >= 0; --j)
        if (list[size_t(j)]->itemIsVisible())
            return int(j);
    return index;
}

int KQItemsFetcher::indexOfNextItemVisibleAfterIndex(int index) const
{
    const Items& list = items();
    // Index -1 starts at the first item, so it asks for the first visible item of the whole list.
    for (long j = std::max<long>(long(index) + 1, 0); j < long(list.size()); ++j)
        if (list[size_t(j)]->itemIsVisible())
            return int(j);
    return index;
}

KQItemsFetcher::ItemPtr KQItemsFetcher::nextItemVisibleBeforeItem(const ItemPtr& item) const
{
    if (!item)
        return nullptr;
    const int index = item->getItemIndex();
    const int found = indexOfNextItemVisibleBeforeIndex(index);
    // Getting the same index back means no neighbour was found. The item is then returned without
    // touching the list, where its index might not be valid.
    return found == index ? item : items()[size_t(found)];
}

KQItemsFetcher::ItemPtr KQItemsFetcher::nextItemVisibleAfterItem(const ItemPtr& item) const
{
    if (!item)
        return nullptr;
    const int index = item->getItemIndex();
    const int found = indexOfNextItemVisibleAfterIndex(index);
    return found == index ? item : items()[size_t(found)];
}

// ---- subitems ----

KQItemsFetcher::Items KQItemsFetcher::subitemsOfIndex(int index) const
{
    Items subitems;
    const Items& list = items();
    if (index < 0 || size_t(index) >= list.size())
        return subitems;
    const int level = list[size_t(index)]->layer();
    // Stops at the first item that is not deeper. With levels 0 1 2 1 0, index 0 yields items 1 to
    // 3 and index 1 yields only item 2.
    for (size_t j = size_t(index) + 1; j < list.size() && list[j]->layer() > level; ++j)
        subitems.push_back(list[j]);
    return subitems;
}

KQItemsFetcher::Items KQItemsFetcher::subitemsOfItem(const ItemPtr& item) const
{
    return item ? subitemsOfIndex(item->getItemIndex()) : Items();
}

KQItemsFetcher::Items KQItemsFetcher::directSubitemsOfItem(const ItemPtr& item) const
{
    Items direct;
    if (!item)
        return direct;
    const int childLevel = item->layer() + 1;
    // Only subitems exactly one level deeper count; one that skips a level, such as level 2 right
    // under level 0, is left out.
    for (const auto& subitem : subitemsOfItem(item))
        if (subitem->layer() == childLevel)
            direct.push_back(subitem);
    return direct;
}

bool KQItemsFetcher::checkSubitemsOfIndex(int index) const
{
    const Items& list = items();
    // The last item has nothing after it. For the others a look at the next item is enough, since
    // a group starts directly behind its head.
    if (index < 0 || size_t(index) + 1 >= list.size())
        return false;
    return list[size_t(index) + 1]->layer() > list[size_t(index)]->layer();
}

bool KQItemsFetcher::checkSubitemsOfItem(const ItemPtr& item) const
{
    return item && checkSubitemsOfIndex(item->getItemIndex());
}

int KQItemsFetcher::getIndexAfterSubitemsOf(const ItemPtr& item) const
{
    // No item stands for the end of the list, so the answer can be used as an insertion position.
    if (!item)
        return int(items().size());
    const Items& list = items();
    const int level = item->layer();
    long j = long(item->getItemIndex()) + 1;
    // With levels 0 1 2 1 0, the item at 1 passes the deeper item at 2 and stops at 3.
    while (j >= 0 && j < long(list.size()) && list[size_t(j)]->layer() > level)
        ++j;
    // Keeps the answer a valid insertion position even if the stored index lies outside the list.
    return int(std::min<long>(std::max<long>(j, 0), long(list.size())));
}

// ---- super items ----

long KQItemsFetcher::positionOfItem(const Items& list, const ItemPtr& item) const
{
    // The stored index is the position outside transactions and wherever the
    // operations renumber. Inside a run of deletes or inserts the items after
    // the change keep indices too high or too low by the run's length so
    // far: the search goes outwards from the stored index, so a run never
    // pays a whole-list search per member.
    const long size = long(list.size());
    if (size == 0)
        return -1;
    const long stored = std::clamp<long>(item->getItemIndex(), 0, size - 1);
    // Tries the lower side first at each distance. With 6 items, stored index 4 and real position
    // 2, it looks at 4, 3, 5 and 2. It ends once both sides have left the list, so an absent item
    // costs a full scan.
    for (long distance = 0; stored - distance >= 0 || stored + distance < size; ++distance) {
        if (stored - distance >= 0 && list[size_t(stored - distance)] == item)
            return stored - distance;
        if (distance > 0 && stored + distance < size && list[size_t(stored + distance)] == item)
            return stored + distance;
    }
    return -1;
}

long KQItemsFetcher::positionOfSuperItem(const Items& list, long position, int level)
{
    // Nothing lies above the top level: no walk back to the start for it.
    if (level <= 0)
        return -1;
    // The level must be strictly smaller, which skips siblings and their subitems: with levels 0 1
    // 2 2, position 3 at level 2 finds position 1.
    for (long j = position - 1; j >= 0; --j)
        if (list[size_t(j)]->layer() < level)
            return j;
    return -1;
}

KQItemsFetcher::ItemPtr KQItemsFetcher::getSuperItemOfSubitem(const ItemPtr& item) const
{
    if (!item)
        return nullptr;
    const Items& list = items();
    const long position = positionOfItem(list, item);
    if (position < 0)
        return nullptr;
    const long super = positionOfSuperItem(list, position, item->layer());
    return super < 0 ? nullptr : list[size_t(super)];
}

KQItemsFetcher::Items KQItemsFetcher::getSuperItemsOfSubitem(const ItemPtr& item) const
{
    Items chain;
    if (!item)
        return chain;
    const Items& list = items();
    long position = positionOfItem(list, item);
    if (position < 0)
        return chain;
    // One backward walk: each super item is searched from the last one found.
    int level = item->layer();
    // Position and level both fall with each step, so the walk must end. With levels 0 1 1 2, the
    // item at 3 finds 2, then 0, and the reversal below turns that into 0, 2.
    while ((position = positionOfSuperItem(list, position, level)) >= 0) {
        chain.push_back(list[size_t(position)]);
        level = list[size_t(position)]->layer();
    }
    std::reverse(chain.begin(), chain.end());
    return chain;
}

// ---- content links ----

KQItemsFetcher::ItemPtr KQItemsFetcher::itemForContentName(const QString& name) const
{
    // Document order decides between several matches. Without a match each item has been asked
    // once.
    for (const auto& item : items())
        if (item->containsContentName(name))
            return item;
    return nullptr;
}
