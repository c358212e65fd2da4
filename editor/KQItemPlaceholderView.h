#pragma once

#include "foundation/ui/NSView_BackgroundColor.h"
#include "platform/core/graphics/ImageRep.h"

#include <memory>
#include <optional>
#include <vector>

class KQItemViewController;

// What a placeholder gives back for an item it releases, and takes for an
// item handed over to it: the height the item had and, while snapshots are
// kept, its snapshot.
struct KQItemPlaceholderData {
    double height = 0;
    std::optional<platform::BitmapImageRep> imageRep;
};

// Stands in for paged-out items: as tall as the items it replaces had been,
// keeping them in ascending index order with their heights (and, when ghost
// caching is on, their snapshots) in parallel lists.
class KQItemPlaceholderView : public NSView_BackgroundColor {
public:
    using ItemPtr = std::shared_ptr<KQItemViewController>;

    using NSView_BackgroundColor::NSView_BackgroundColor;
    QString className() const override { return QStringLiteral("KQItemPlaceholderView"); }

    // Items in, with the view's current height (and a snapshot when caching).
    void addPlaceholderForItem(const ItemPtr& item);
    void addPlaceholderForItem_withDataDict(const ItemPtr& item, const KQItemPlaceholderData& data);
    void insertItem_withPlaceholderImageRep_height(const ItemPtr& item,
                                                   const std::optional<platform::BitmapImageRep>& imageRep,
                                                   double height);
    // Nothing when the item is not replaced here.
    std::optional<KQItemPlaceholderData> removePlaceholderForItem(const ItemPtr& item);
    bool replacesItem(const ItemPtr& item) const { return positionOfItem(item) >= 0; }
    // The height the item had when it was replaced; nothing when it is not.
    std::optional<double> heightOfReplacedItem(const ItemPtr& item) const;

    // Height bookkeeping; while paused only heightToDisplay follows.
    double heightToDisplay() const { return heightToDisplay_; }
    void addToHeight(double height);
    void subtractHeight(double height);
    bool pauseAndCacheHeightsChanges() const { return pauseAndCacheHeightsChanges_; }
    void setPauseAndCacheHeightsChanges(bool pause);
    void setConstraintHeight(double height);
    platform::LayoutConstraintPtr constraintHeight() const { return constraintHeight_; }

    // Anchoring in the superview.
    void activateConstraintWidth();
    void activateConstraintsIsTop();
    void activateConstraintsIsBottom();
    bool isTopNotBottom() const { return isTopNotBottom_; }

    // Snapshots.
    bool ghostItemCachingEnabled() const { return ghostItemCachingEnabled_; }
    void setGhostItemCachingEnabled(bool enabled) { ghostItemCachingEnabled_ = enabled; }
    void updateGhostItem(const ItemPtr& item);
    static platform::BitmapImageRep snapshotView(const std::shared_ptr<platform::View>& view);

    const std::vector<ItemPtr>& replacedItems() const { return replacedItems_; }
    const std::vector<double>& replacedItemsOriginalHeights() const { return replacedItemsOriginalHeights_; }
    const std::vector<platform::BitmapImageRep>& imageReps() const { return imageReps_; }
    std::shared_ptr<platform::View> neighborViewTop() const { return neighborViewTop_.lock(); }
    void setNeighborViewTop(const std::shared_ptr<platform::View>& view) { neighborViewTop_ = view; }
    std::shared_ptr<platform::View> neighborViewBottom() const { return neighborViewBottom_.lock(); }
    void setNeighborViewBottom(const std::shared_ptr<platform::View>& view) { neighborViewBottom_ = view; }

    void drawRect(platform::Painter& painter, platform::Rect dirtyRect) override;

private:
    long positionOfItem(const ItemPtr& item) const;
    size_t insertionPositionForIndex(int index) const;

    bool isTopNotBottom_ = false;
    double heightToDisplay_ = 0;
    platform::LayoutConstraintPtr constraintV_;
    platform::LayoutConstraintPtr constraintWidth_;
    platform::LayoutConstraintPtr constraintLeft_;
    platform::LayoutConstraintPtr constraintHeight_;
    std::vector<double> replacedItemsOriginalHeights_;
    std::vector<platform::BitmapImageRep> imageReps_;
    bool ghostItemCachingEnabled_ = false;
    bool pauseAndCacheHeightsChanges_ = false;
    std::vector<ItemPtr> replacedItems_;
    std::weak_ptr<platform::View> neighborViewTop_;
    std::weak_ptr<platform::View> neighborViewBottom_;
};
