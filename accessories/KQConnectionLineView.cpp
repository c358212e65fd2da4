/*
 * Strokes one diagonal across the view's bounds, with one flag choosing which diagonal and the
 * other replacing the usual connection colour with orange.
 */
#include "accessories/KQConnectionLineView.h"

#include "accessories/KQItemConnectionsController.h"
#include "platform/ui/drawing/BezierPath.h"
#include "platform/ui/drawing/Painter.h"

using platform::Point;

void KQConnectionLineView::drawRect(platform::Painter& painter, platform::Rect)
{
    const double w = bounds().width();
    const double h = bounds().height();
    // The inset of 1.5 is half the line width, which keeps the round caps inside the bounds.
    platform::BezierPath line = connectionFlipped_ ? platform::BezierPath::line(Point{w - 1.5, 1.5}, Point{1.5, h - 1.5})
                                                   : platform::BezierPath::line(Point{1.5, 1.5}, Point{w - 1.5, h - 1.5});
    line.setLineWidth(3);
    line.setLineCapStyle(platform::LineCapStyle::Round);
    painter.setStrokeColor(conflict_ ? platform::Color::orangeColor() : KQItemConnectionsController::connectionColor());
    painter.stroke(line);
}
