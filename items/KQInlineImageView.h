#pragma once

#include "items/KQImageAttachmentItem.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/menus/MenuDelegate.h"

#include <memory>

namespace platform {
class Button;
class TextField;
}  // namespace platform

// One image attached to an item, shown below the item's text. Selecting it
// shows a frame, a drag corner that rescales it, a remove button and its type;
// every change is asked of the item.
class KQInlineImageView : public platform::ImageView, public platform::MenuDelegate {
public:
    KQInlineImageView();
    QString className() const override { return QStringLiteral("KQInlineImageView"); }

    std::shared_ptr<KQImageAttachmentItem> item() const { return item_.lock(); }
    void setItem(const std::shared_ptr<KQImageAttachmentItem>& item) { item_ = item; }

    float scalingFactor() const { return scalingFactor_; }
    // Factors that are not above 0 (or not finite) are ignored.
    void scaleToFactor(float factor);
    bool drawOutline() const { return drawOutline_; }
    bool dragScalingActive() const { return dragScalingActive_; }

    // The overlay, built the first time the view is selected.
    std::shared_ptr<platform::Button> removeButton() const { return removeButton_; }
    std::shared_ptr<platform::TextField> scalingLabel() const { return scalingLabel_; }
    std::shared_ptr<platform::TextField> typeLabel() const { return typeLabel_; }

    // Responder.
    bool acceptsFirstResponder() const override { return true; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void disableOverlayUI();

    // Hides the overlay first, when there is one.
    void setImage(const platform::Image& image) override;

    // Events.
    void mouseDown(const platform::Event&) override {}
    void rightMouseDown(const platform::Event&) override {}
    void mouseUp(const platform::Event& event) override;
    void mouseDragged(const platform::Event& event) override;
    void rightMouseUp(const platform::Event& event) override;
    void keyDown(const platform::Event& event) override;

    // Actions.
    void pushRemove();
    void removeFromItem();
    void copy(const platform::ObjectPtr& sender);
    void cut(const platform::ObjectPtr& sender);
    void moveUp(const platform::ObjectPtr& sender);
    void moveDown(const platform::ObjectPtr& sender);
    bool validateMenuItem(platform::MenuItem* item) override;
    const platform::ActionTable& actionTable() const override;

    // Drawing.
    void drawRect(platform::Painter& painter, platform::Rect dirtyRect) override;
    void drawFrameSolidStyle(platform::Painter& painter);
    void drawDragArea(platform::Painter& painter);
    void drawFrameAntStyle(platform::Painter& painter);

    void setResizingCursor();

    platform::Size intrinsicContentSize() const override;

private:
    void buildOverlay();
    std::shared_ptr<KQInlineImageView> self();

    std::weak_ptr<KQImageAttachmentItem> item_;
    float scalingFactor_ = 1.0f;
    bool drawOutline_ = false;
    bool dragScalingActive_ = false;
    std::shared_ptr<platform::Button> removeButton_;
    std::shared_ptr<platform::TextField> scalingLabel_;
    std::shared_ptr<platform::TextField> typeLabel_;
};
