#pragma once

#include "foundation/ui/NSView_BackgroundColor.h"
#include "items/KQItemDragging.h"
#include "platform/core/base/Geometry.h"
#include "platform/core/text/Color.h"
#include "platform/ui/pasteboard/DraggingDestination.h"
#include "platform/ui/pasteboard/DraggingSource.h"
#include "platform/ui/pasteboard/PasteboardItemDataProvider.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class LayoutConstraint;
class TrackingArea;
}  // namespace platform

class KQItemPlaceholderView;
class KQItemViewController;

// The row of one outline item. It paints the category shape and the row's
// part of a highlighted group line, reports hover, clicks and pinches to its
// item, starts drags of the item with its subitems and takes drops of
// dragged items, images and files. Not flipped: y = 0 is the bottom edge.
class KQItemBackView : public NSView_BackgroundColor,
                       public platform::PasteboardItemDataProvider,
                       public platform::DraggingSource,
                       public platform::DraggingDestination {
public:
    // The pasteboard type of dragged items: one pasteboard item per outline
    // item, its string the item's global UUID.
    static constexpr const QString& ItemDraggingType = KQItemDragging::ItemDraggingType;

    explicit KQItemBackView(platform::Rect frame = platform::Rect());
    QString className() const override { return QStringLiteral("KQItemBackView"); }

    std::shared_ptr<KQItemViewController> item() const { return item_.lock(); }
    void setItem(const std::shared_ptr<KQItemViewController>& item) { item_ = item; }

    // The background lives in the layer; clear means white at alpha 0.
    void setBackgroundColor(const std::optional<platform::Color>& color);
    std::optional<platform::Color> backgroundColor() const;
    void removeBackgroundColor();

    // Category shape and group line.
    const std::optional<platform::Color>& categoryColor() const { return categoryColor_; }
    void setCategoryColor(const std::optional<platform::Color>& color);
    platform::Rect categoryShapeRect() const { return categoryShapeRect_; }
    void setCategoryShapeRect(platform::Rect rect);
    // 0 none, 1 head, 2 middle, 3 end.
    unsigned groupLineTypeToDraw() const { return groupLineTypeToDraw_; }
    void setGroupLineTypeToDraw(unsigned type) { groupLineTypeToDraw_ = type; }
    int layerToDrawGroupLineFor() const { return layerToDrawGroupLineFor_; }
    void setLayerToDrawGroupLineFor(int level) { layerToDrawGroupLineFor_ = level; }

    // The constraints the editor made for this row.
    using Constraints = std::vector<std::shared_ptr<platform::LayoutConstraint>>;
    const Constraints& relatedEditorConstraintsH() const { return relatedEditorConstraintsH_; }
    void setRelatedEditorConstraintsH(const Constraints& constraints) { relatedEditorConstraintsH_ = constraints; }
    const Constraints& relatedEditorConstraintsV() const { return relatedEditorConstraintsV_; }
    void setRelatedEditorConstraintsV(const Constraints& constraints) { relatedEditorConstraintsV_ = constraints; }
    void deactivateRelatedEditorConstraints();
    void removeFromSuperview() override;

    // Paging.
    double heightBeforePagingOut() const { return heightBeforePagingOut_; }
    void setHeightBeforePagingOut(double height) { heightBeforePagingOut_ = height; }
    std::shared_ptr<KQItemPlaceholderView> replacedByPlaceholderView() const { return replacedBy_.lock(); }
    void setReplacedByPlaceholderView(const std::shared_ptr<KQItemPlaceholderView>& view) { replacedBy_ = view; }

    // Mouse and gestures.
    bool acceptsFirstMouse(const platform::Event* event) const override;
    void updateTrackingAreas() override;
    void mouseEntered(const platform::Event& event) override;
    void mouseExited(const platform::Event& event) override;
    void mouseDown(const platform::Event& event) override;
    void mouseUp(const platform::Event& event) override;
    void mouseDragged(const platform::Event& event) override;
    void magnifyWithEvent(const platform::Event& event) override;

    // Drag source.
    unsigned draggingSession_sourceOperationMaskForDraggingContext(platform::DraggingSession* session,
                                                                   platform::DraggingContext context) override;
    // Dropped or not, the editor stops following the drag.
    void draggingSession_endedAtPoint_operation(platform::DraggingSession* session, platform::Point screenPoint,
                                                unsigned operation) override;
    void pasteboard_item_provideDataForType(platform::Pasteboard* pasteboard, platform::PasteboardItem* item,
                                            const QString& type) override;

    // Drop target.
    unsigned draggingEntered(platform::DraggingSession& info) override;
    unsigned draggingUpdated(platform::DraggingSession& info) override;
    void draggingExited(platform::DraggingSession& info) override;
    // Notes that the drag was released over this row with an operation: only
    // such a drag moves items or attaches images when it ends.
    bool performDragOperation(platform::DraggingSession& info) override;
    void draggingEnded(platform::DraggingSession& info) override;
    bool draggingDestinationCurrentlySelected() const { return draggingDestinationCurrentlySelected_; }

    // Drawing and layout.
    void drawRect(platform::Painter& painter, platform::Rect dirtyRect) override;
    void setFrameSize(platform::Size size) override;
    // No intrinsic width; as high as the item's text and attachments need.
    platform::Size intrinsicContentSize() const override;
    void layoutSubtreeIfNeeded() override;
    void contentSizeDidChangeInDetachedTree() override;
    bool subtreeLayoutStarted() const { return subtreeLayoutStarted_; }

private:
    // Registers the row for the dragged types once it is in a view tree
    // (registration needs the shared row).
    void viewDidMoveToSuperview() override;
    void pasteboardFinishedWithDataProvider(platform::Pasteboard* pasteboard) override;
    bool isItemDrag(platform::DraggingSession& info) const;
    // Generic for items, copy for images and files, else none.
    unsigned dropOperationFor(platform::DraggingSession& info) const;
    bool dropsBelowHalf(platform::DraggingSession& info) const;
    void attachDroppedImages(platform::DraggingSession& info, const std::shared_ptr<KQItemViewController>& item);

    std::weak_ptr<KQItemViewController> item_;
    std::optional<platform::Color> categoryColor_;
    platform::Rect categoryShapeRect_;
    unsigned groupLineTypeToDraw_ = 0;
    int layerToDrawGroupLineFor_ = 0;
    bool draggingDestinationCurrentlySelected_ = false;
    bool subtreeLayoutStarted_ = false;
    std::shared_ptr<platform::TrackingArea> trackingArea_;
    Constraints relatedEditorConstraintsH_;
    Constraints relatedEditorConstraintsV_;
    double heightBeforePagingOut_ = 0;
    std::weak_ptr<KQItemPlaceholderView> replacedBy_;
    // Items whose global UUIDs the drag pasteboard has still to ask for.
    KQItemDragging itemsToWriteToPasteBoard_;
    // The drag released over this row (its sequence number; 0: none).
    long droppedDragSequence_ = 0;
};
