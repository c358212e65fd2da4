/*
 * Draws a small filled triangle whose direction follows the button's state, and passes pointer
 * hovers on to the item it belongs to. awakeFromNib installs the tracking area that reports the
 * hovers; the item is held weakly, so once it is gone they do nothing.
 */
#include "items/KQTriangleButton.h"

#include "platform/core/base/SinglePrecision.h"
#include "platform/ui/drawing/Painter.h"
#include "platform/ui/views/ControlState.h"

KQTriangleButton::KQTriangleButton(platform::Rect frame) : Button(frame)
{
    setButtonType(platform::ButtonType::MomentaryChange);
    setBordered(false);
    setTitle(QString());
}

void KQTriangleButton::awakeFromNib()
{
    using namespace platform::TrackingAreaOptions;
    // Loading twice must not leave two areas, or every hover would be told twice.
    if (focusTrackingArea_)
        removeTrackingArea(focusTrackingArea_);
    // shared_from_this needs a shared_ptr to own the button already, so this cannot move into the
    // constructor.
    auto self = std::static_pointer_cast<platform::Responder>(shared_from_this());
    focusTrackingArea_ = std::make_shared<platform::TrackingArea>(
        platform::Rect(), MouseEnteredAndExited | ActiveInActiveApp | InVisibleRect | AssumeInside, self);
    addTrackingArea(focusTrackingArea_);
}

void KQTriangleButton::mouseEntered(const platform::Event&)
{
    if (auto owner = item())
        owner->triangleButtonHoverBegan();
}

void KQTriangleButton::mouseExited(const platform::Event&)
{
    if (auto owner = item())
        owner->triangleButtonHoverEnded();
}

platform::BezierPath KQTriangleButton::trianglePath() const
{
    const double width = frame().width();
    const double height = frame().height();
    const double cx = width / 2;
    // The view is flipped, so adding 1 moves the triangle down. A 20 by 20 button has its centre
    // at (10, 11) and hw and hh of 6: open, it spans x 4 to 16 and y 5.9 to 16.1; folded, x 4.9 to
    // 15.1 and y 5 to 17.
    const double cy = height / 2 + 1;
    const double hw = platform::singlePrecision(0.6 * width) / 2;
    const double hh = platform::singlePrecision(0.6 * height) / 2;
    platform::BezierPath path;
    if (state() == platform::ControlStateValue::On) {
        // Open group: flat top edge, tip at the bottom (the view is flipped).
        path.moveTo(platform::Point{cx - hw, cy - 0.85 * hh});
        path.lineTo(platform::Point{cx + hw, cy - 0.85 * hh});
        path.lineTo(platform::Point{cx, cy + 0.85 * hh});
    } else {
        path.moveTo(platform::Point{cx - 0.85 * hw, cy - hh});
        path.lineTo(platform::Point{cx - 0.85 * hw, cy + hh});
        path.lineTo(platform::Point{cx + 0.85 * hw, cy});
    }
    path.closePath();
    return path;
}

void KQTriangleButton::drawRect(platform::Painter& painter, platform::Rect)
{
    painter.setFillColor(platform::Color::lightGrayColor());
    painter.fill(trianglePath());
}
