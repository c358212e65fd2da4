/*
 * Draws an outlet as a ring, filled once connected, with an optional arrow above or below it, and
 * turns mouse events into calls on the connections controller. A press names this outlet as
 * clicked, while entering and leaving set and clear the destination candidate. The controller is
 * locked just for the call, and with none alive the event is dropped.
 */
#include "accessories/KQConnectionOutletView.h"

#include "accessories/KQItemConnectionsController.h"
#include "platform/ui/drawing/BezierPath.h"
#include "platform/ui/drawing/Painter.h"
#include "platform/ui/views/TrackingArea.h"

using platform::Point;
using platform::Rect;

KQConnectionOutletView::KQConnectionOutletView() : platform::View(Rect{0, 0, Side, Side}) {}

std::shared_ptr<KQConnectionOutletView> KQConnectionOutletView::make()
{
    auto outlet = std::make_shared<KQConnectionOutletView>();
    namespace Options = platform::TrackingAreaOptions;
    // The area takes the outlet's shared pointer, which the constructor cannot supply yet, so the
    // tracking is set up here. EnabledDuringMouseDrag lets entering and leaving be reported while
    // a line is being dragged.
    outlet->addTrackingArea(std::make_shared<platform::TrackingArea>(
        outlet->bounds(),
        Options::MouseEnteredAndExited | Options::MouseMoved | Options::ActiveInActiveApp | Options::AssumeInside |
            Options::InVisibleRect | Options::EnabledDuringMouseDrag,
        outlet));
    return outlet;
}

void KQConnectionOutletView::setDisplayArrow(bool display)
{
    displayArrow_ = display;
    if (!display) {
        setFrameSize(platform::Size{Side, Side});
        return;
    }
    setFrameSize(platform::Size{Side, 2 * Side});
    // Moving the origin down by Side keeps the circle in place: y 20 with height 9 becomes y 11
    // with height 18, and the top edge stays at 29.
    if (!arrowTop_)
        setFrameOrigin(Point{frame().origin.x, frame().origin.y - Side});
}

void KQConnectionOutletView::mouseDown(const platform::Event&)
{
    if (auto controller = connectionsController())
        controller->clickedOutlet(sharedAs<KQConnectionOutletView>());
}

void KQConnectionOutletView::mouseUp(const platform::Event&)
{
    // Passes no outlet: the controller has been told the one under the mouse through
    // setDestinationOutletCandidate.
    if (auto controller = connectionsController())
        controller->mouseUpOnOutlet();
}

// The haptic nudge while dragging over an outlet is switched off in this
// build, so entering and leaving only name the candidate.
void KQConnectionOutletView::mouseEntered(const platform::Event&)
{
    if (auto controller = connectionsController())
        controller->setDestinationOutletCandidate(sharedAs<KQConnectionOutletView>());
}

void KQConnectionOutletView::mouseExited(const platform::Event&)
{
    if (auto controller = connectionsController())
        controller->setDestinationOutletCandidate(nullptr);
}

void KQConnectionOutletView::drawRect(platform::Painter& painter, Rect)
{
    if (displayArrow_)
        setFrameSize(platform::Size{Side, 2 * Side});
    const double w = bounds().width();
    const double h = bounds().height();
    double y0 = 1;
    double h0 = h - 2;
    if (displayArrow_) {
        // With Side 9, h is 18 and the circle is 7 high, at y 1 or y 10. The inset of 1 leaves
        // room for the outer half of the stroke.
        h0 = h - 2 - h / 2;
        y0 = arrowTop_ ? 1 : h / 2 + 1;
    }
    platform::BezierPath circle = platform::BezierPath::oval(Rect{1, y0, w - 2, h0});
    circle.setLineWidth(2);
    const platform::Color color =
        isConnected_ ? KQItemConnectionsController::connectionColor() : platform::Color::grayColor();
    painter.setColor(color);
    painter.stroke(circle);
    if (isConnected_)
        painter.fill(circle);
    if (!displayArrow_)
        return;
    platform::BezierPath arrow;
    if (arrowTop_) {
        arrow.moveTo(Point{0, h});
        arrow.lineTo(Point{w, h});
        // The tip reaches 1 into the circle's half, to y 8 when h is 18, so it meets the ring
        // without a gap.
        arrow.lineTo(Point{w / 2, h / 2 - 1});
    } else {
        arrow.moveTo(Point{0, 0});
        arrow.lineTo(Point{w, 0});
        arrow.lineTo(Point{w / 2, h / 2 + 1});
    }
    arrow.closePath();
    painter.setColor(KQItemConnectionsController::connectionColor());
    painter.fill(arrow);
}
