#pragma once

#include "items/KQIndicatorItem.h"

#include <memory>
#include <vector>

// The structure queries of the outline editor that a counting indicator asks:
// the whole outline in document order, and an item's super item and subitems.
// The editor implements it; tests use a fake.
class KQIndicatorEditor {
public:
    using ItemPtr = std::shared_ptr<KQIndicatorItem>;

    virtual ~KQIndicatorEditor() = default;

    virtual std::vector<ItemPtr> outlineItems() const = 0;
    // Nothing for a top-level item.
    virtual ItemPtr getSuperItemOfSubitem(const ItemPtr& item) const = 0;
    virtual std::vector<ItemPtr> subitemsOfItem(const ItemPtr& item) const = 0;
};
