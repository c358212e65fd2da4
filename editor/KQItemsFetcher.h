#pragma once

#include "editor/KQItemsFetcherSource.h"
#include "platform/core/base/Object.h"

#include <QString>
#include <memory>
#include <vector>

class KQItemViewController;

// The tree questions over the flat outline list, where groups exist only
// through levels: the subitems of an item are the items after it up to the
// first one not deeper than it; its super item is the nearest earlier item
// at a smaller level. Keeps no cache; every answer reads the list and the
// items' current levels, indices and visibility. Without an editor every
// list is empty.
class KQItemsFetcher : public platform::Object {
public:
    using ItemPtr = std::shared_ptr<KQItemViewController>;
    using Items = std::vector<ItemPtr>;

    QString className() const override { return QStringLiteral("KQItemsFetcher"); }

    std::shared_ptr<KQItemsFetcherSource> editor() const { return editor_.lock(); }
    void setEditor(const std::shared_ptr<KQItemsFetcherSource>& editor) { editor_ = editor; }

    // Visible neighbours; the item (index) itself when there is none.
    ItemPtr nextItemVisibleBeforeItem(const ItemPtr& item) const;
    ItemPtr nextItemVisibleAfterItem(const ItemPtr& item) const;
    int indexOfNextItemVisibleBeforeIndex(int index) const;
    int indexOfNextItemVisibleAfterIndex(int index) const;

    // Subitems, by the item's stored index.
    Items subitemsOfIndex(int index) const;
    Items subitemsOfItem(const ItemPtr& item) const;
    Items directSubitemsOfItem(const ItemPtr& item) const;
    bool checkSubitemsOfIndex(int index) const;
    bool checkSubitemsOfItem(const ItemPtr& item) const;
    // The number of items when the group runs to the end.
    int getIndexAfterSubitemsOf(const ItemPtr& item) const;

    // Super items, by the item's position in the list; nothing (empty) at the
    // top level and for an item not in the list.
    ItemPtr getSuperItemOfSubitem(const ItemPtr& item) const;
    // Outermost first.
    Items getSuperItemsOfSubitem(const ItemPtr& item) const;

    // The item's position in the list, searched outwards from its stored
    // index (which lags behind inside a transaction); -1 when it is not in it.
    long positionOfItem(const ItemPtr& item) const { return item ? positionOfItem(items(), item) : -1; }

    // The first item whose content name is the string.
    ItemPtr itemForContentName(const QString& name) const;

private:
    const Items& items() const;
    long positionOfItem(const Items& items, const ItemPtr& item) const;
    // From the position downwards, the first item above the level; -1 when none.
    static long positionOfSuperItem(const Items& items, long position, int level);

    std::weak_ptr<KQItemsFetcherSource> editor_;
};
