#pragma once

#include "editor/KQItemPagingEditor.h"
#include "platform/core/base/Date.h"
#include "platform/core/base/Object.h"

#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

class KQItemPlaceholderView;

// Would keep only the item views near the visible part of a long outline
// and let two placeholders stand in for the others. It is switched off and
// nothing in the application switches it on: then nothing is ever paged
// out, every question finds nothing, and the scroll handler only pages back
// in what is paged out (never anything).
class KQItemPagingController : public platform::Object {
public:
    using ItemPtr = std::shared_ptr<KQItemViewController>;
    using PlaceholderPtr = std::shared_ptr<KQItemPlaceholderView>;

    QString className() const override { return QStringLiteral("KQItemPagingController"); }

    std::shared_ptr<KQItemPagingEditor> editor() const { return editor_.lock(); }
    void setEditor(const std::shared_ptr<KQItemPagingEditor>& editor) { editor_ = editor; }
    PlaceholderPtr itemPlaceholderTop() const { return itemPlaceholderTop_; }
    void setItemPlaceholderTop(const PlaceholderPtr& view) { itemPlaceholderTop_ = view; }
    PlaceholderPtr itemPlaceholderBottom() const { return itemPlaceholderBottom_; }
    void setItemPlaceholderBottom(const PlaceholderPtr& view) { itemPlaceholderBottom_ = view; }

    // The master switch, off from the start.
    bool pagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool enabled) { pagingEnabled_ = enabled; }

    // Scrolling.
    void updateForScrollPosition_scrollingEnded(double position, bool ended);
    void displayOnlyItemsNeededForScrollPosition();
    void displayOnlyItemsNeededForScrollPositionRndAccess();

    // The passes. The page-out pass answers the item whose page-out failed.
    ItemPtr pageOutItemsForScrollPosition_withViewPortHeight(double position, double viewPortHeight);
    void pageInItemsRndAccessTop();
    void pageInItemsRndAccessBottom();

    // Single items. Without a placeholder the bottom one is used.
    bool pageOutItem_usingPlaceholder(const ItemPtr& item, const PlaceholderPtr& placeholder);
    void pageInItem(const ItemPtr& item);
    bool pageInOneItemAtAnySide();
    void transferPlaceholder_from_to(const ItemPtr& item, const PlaceholderPtr& from, const PlaceholderPtr& to);

    // Questions.
    bool itemIsPagedOutTop(const ItemPtr& item) const;
    bool itemIsPagedOutBottom(const ItemPtr& item) const;
    bool itemIsPagedOut(const ItemPtr& item) const;
    void updatePagedOutItemData(const ItemPtr& item);
    ItemPtr firstVisibleItemTop() const;
    ItemPtr firstVisibleItemBottom() const;
    float minimalPagingTriggerDifferenceHeight() const;
    const std::vector<ItemPtr>& pagedOutItems() const { return pagedOutItems_; }
    ItemPtr itemViewsRemovedBeginningToItem() const { return itemViewsRemovedBeginningToItem_; }
    ItemPtr itemViewsRemovedFromItemToEnd() const { return itemViewsRemovedFromItemToEnd_; }

    // Forgets every paged-out item and boundary.
    void reset();

    // Settings and the state the scroll handler keeps.
    double minPagingInterval() const { return minPagingInterval_; }
    double keepLengthItemsTop() const { return keepLengthItemsTop_; }
    double keepLengthItemsBottom() const { return keepLengthItemsBottom_; }
    double triggerDistancePagingTop() const { return triggerDistancePagingTop_; }
    double triggerDistancePagingBottom() const { return triggerDistancePagingBottom_; }
    double scrollPositionLastPaging() const { return scrollPositionLastPaging_; }
    double itemsVisibleFrom() const { return itemsVisibleFrom_; }
    double itemsVisibleTo() const { return itemsVisibleTo_; }
    const std::optional<platform::Date>& timeLastPaged() const { return timeLastPaged_; }

private:
    // The item's view in the document view's coordinates, and its height
    // (the one it had when paged out, for a paged-out item).
    platform::Rect rectInDocument(const ItemPtr& item) const;
    double walkingHeight(const ItemPtr& item) const;
    PlaceholderPtr placeholderOf(const ItemPtr& item) const;
    // The next visible item after (before) the item; nothing when there is none.
    ItemPtr visibleNeighbour(const ItemPtr& item, bool after) const;
    const std::vector<ItemPtr>& outlineItems() const;
    int boundaryIndex(const ItemPtr& boundary, int none) const;
    void drainPagedOutItems();
    void pageInPass(bool walkUpwards);

    bool pagingEnabled_ = false;
    bool displayOnlyItemsNeededForScrollPositionStarted_ = false;
    double scrollPositionLastPaging_ = 0;
    std::optional<platform::Date> timeLastPaged_;
    double minPagingInterval_ = 0.1;
    double keepLengthItemsTop_ = 700;
    double keepLengthItemsBottom_ = 700;
    double triggerDistancePagingTop_ = 700 * double(0.6f);
    double triggerDistancePagingBottom_ = 700 * double(0.6f);
    double useRandomAccessPagingMinDistance_ = 0;
    double itemsVisibleFrom_ = 0;
    double itemsVisibleTo_ = 0;
    std::weak_ptr<KQItemPagingEditor> editor_;
    PlaceholderPtr itemPlaceholderTop_;
    PlaceholderPtr itemPlaceholderBottom_;
    std::vector<ItemPtr> pagedOutItems_;
    std::unordered_set<const KQItemViewController*> pagedOutSet_;
    ItemPtr itemViewsRemovedBeginningToItem_;
    ItemPtr itemViewsRemovedFromItemToEnd_;
};
