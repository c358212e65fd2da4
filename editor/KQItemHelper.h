#pragma once

#include <functional>
#include <memory>
#include <vector>

class KQItemViewController;

// Comparisons of item lists, by identity. Class operations only.
class KQItemHelper {
public:
    using ItemPtr = std::shared_ptr<KQItemViewController>;
    using ItemList = std::vector<ItemPtr>;
    using Condition = std::function<bool(const ItemPtr&)>;

    // The items of the new list that an old-to-new change touched: with
    // different counts everything from the first differing position to the
    // end of the new list, with equal counts every position that holds
    // another item.
    static ItemList diffItems_toItems(const ItemList& newItems, const ItemList& oldItems);
    // The same, as positions in the new list (ascending).
    static std::vector<size_t> diffPositions(const ItemList& newItems, const ItemList& oldItems);

    // The nearest item before (after) the given one that satisfies the
    // condition; none when the list lacks the item or nothing matches.
    static ItemPtr itemBeforeItem_inItems_matchingCondition(const ItemPtr& item, const ItemList& items,
                                                            const Condition& condition);
    static ItemPtr itemAfterItem_inItems_matchingCondition(const ItemPtr& item, const ItemList& items,
                                                           const Condition& condition);

    // Whether the item's neighbour before (after) differs between the lists.
    static bool neighborBeforeChangedOfItem_From_To(const ItemPtr& item, const ItemList& oldItems,
                                                    const ItemList& newItems);
    static bool neighborAfterChangedOfItem_From_To(const ItemPtr& item, const ItemList& oldItems,
                                                   const ItemList& newItems);
};
