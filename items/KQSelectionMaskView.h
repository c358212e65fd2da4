#pragma once

#include "items/KQItemDragging.h"
#include "platform/core/text/Color.h"
#include "platform/ui/pasteboard/DraggingDestination.h"
#include "platform/ui/pasteboard/DraggingSource.h"
#include "platform/ui/pasteboard/PasteboardItemDataProvider.h"
#include "platform/ui/views/View.h"

#include <memory>
#include <optional>
#include <vector>

class KQItemViewController;
class KQSelectionMaskEditor;

// The overlay over the rows of a multiple selection: a border around them,
// a click ends the selection, and a drag on it drags every selected item.
// Its size is its intrinsic content size, which follows the covered rows.
// It is registered for dragged items but takes no drop, so an item drag over
// the selected rows ends on the overlay, not on the rows beneath.
class KQSelectionMaskView : public platform::View,
                            public platform::PasteboardItemDataProvider,
                            public platform::DraggingSource,
                            public platform::DraggingDestination {
public:
    using ItemPtr = std::shared_ptr<KQItemViewController>;

    explicit KQSelectionMaskView(const std::shared_ptr<KQSelectionMaskEditor>& editor);
    QString className() const override { return QStringLiteral("KQSelectionMaskView"); }

    std::shared_ptr<KQSelectionMaskEditor> editor() const { return editor_.lock(); }
    void setEditor(const std::shared_ptr<KQSelectionMaskEditor>& editor) { editor_ = editor; }
    const std::vector<ItemPtr>& overlaysItems() const { return overlaysItems_; }
    void setOverlaysItems(const std::vector<ItemPtr>& items) { overlaysItems_ = items; }
    const std::optional<platform::Color>& borderColor() const { return borderColor_; }
    void setBorderColor(const std::optional<platform::Color>& color) { borderColor_ = color; }
    bool isHigglightingMask() const { return isHigglightingMask_; }
    void setIsHigglightingMask(bool is) { isHigglightingMask_ = is; }

    void removeFromSuperview() override;
    // Moves the overlay to the first covered row's table row, as a side effect.
    platform::Size intrinsicContentSize() const override;
    void layout() override;
    void viewWillStartLiveResize() override;
    void viewDidEndLiveResize() override;
    void drawRect(platform::Painter& painter, platform::Rect dirtyRect) override;

    bool acceptsFirstMouse(const platform::Event* event) const override;
    void mouseDown(const platform::Event& event) override;
    void mouseUp(const platform::Event& event) override;
    void mouseDragged(const platform::Event& event) override;

    unsigned draggingSession_sourceOperationMaskForDraggingContext(platform::DraggingSession* session,
                                                                   platform::DraggingContext context) override;
    // Dropped or not, the editor stops following the drag.
    void draggingSession_endedAtPoint_operation(platform::DraggingSession* session, platform::Point screenPoint,
                                                unsigned operation) override;
    void pasteboard_item_provideDataForType(platform::Pasteboard* pasteboard, platform::PasteboardItem* item,
                                            const QString& type) override;

private:
    void viewDidMoveToSuperview() override;
    void pasteboardFinishedWithDataProvider(platform::Pasteboard* pasteboard) override;

    std::weak_ptr<KQSelectionMaskEditor> editor_;
    std::vector<ItemPtr> overlaysItems_;
    std::optional<platform::Color> borderColor_;
    KQItemDragging itemsToWriteToPasteBoard_;
    bool isHigglightingMask_ = true;
};
