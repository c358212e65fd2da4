/*
 * Derives both the natural size and the drawing rectangle from the held image whenever they are
 * asked for. Nothing is cached, so a change of bounds, scaling or alignment needs no recalculation
 * step, just a redraw.
 */
#pragma once

#include "platform/core/graphics/Image.h"
#include "platform/ui/controls/Control.h"
#include "platform/ui/controls/ImageScaling.h"

namespace platform {

// Shows an image, scaled and aligned in its bounds.
class ImageView : public Control {
public:
    explicit ImageView(Rect frame = Rect()) : Control(frame) {}
    static std::shared_ptr<ImageView> imageViewWithImage(const Image& image);
    QString className() const override { return QStringLiteral("NSImageView"); }

    const Image& image() const { return image_; }
    virtual void setImage(const Image& image);
    ImageScaling imageScaling() const { return scaling_; }
    void setImageScaling(ImageScaling scaling) { scaling_ = scaling; setNeedsDisplay(true); }
    ImageAlignment imageAlignment() const { return alignment_; }
    void setImageAlignment(ImageAlignment alignment) { alignment_ = alignment; setNeedsDisplay(true); }
    bool animates() const { return animates_; }
    void setAnimates(bool animates) { animates_ = animates; }
    bool isEditable() const { return editable_; }
    void setEditable(bool editable) { editable_ = editable; }

    // With the default scaling and alignment, a 50 by 20 image in 100 by 100 bounds at the origin
    // keeps its size and lands at (25, 40).
    Rect imageRect() const { return ImagePlacement::rectForImage(image_.size(), bounds(), scaling_, alignment_); }
    Size intrinsicContentSize() const override { return image_.size(); }
    void drawRect(Painter& painter, Rect dirtyRect) override;

private:
    Image image_;
    ImageScaling scaling_ = ImageScaling::ProportionallyDown;
    // Separate from the text alignment that Control keeps under the same field name; alignment()
    // still answers that one.
    ImageAlignment alignment_ = ImageAlignment::Center;
    bool animates_ = true;
    bool editable_ = false;
};

}  // namespace platform
