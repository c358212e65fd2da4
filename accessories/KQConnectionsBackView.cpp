/*
 * Paints the themed background and, while a drag is active, one round-capped line from the stored
 * origin to the last mouse position. mouseDragged moves the end and asks for a redraw, which
 * brings control back to drawRect.
 */
#include "accessories/KQConnectionsBackView.h"

#include "accessories/KQItemConnectionsController.h"
#include "platform/ui/drawing/BezierPath.h"
#include "platform/ui/drawing/Painter.h"
#include "platform/ui/views/Event.h"

KQConnectionsBackView::KQConnectionsBackView(platform::Rect frame) : KQThemedBackViewStandardCoordinates(frame)
{
    setUseSecondaryColor(true);
}

void KQConnectionsBackView::drawRect(platform::Painter& painter, platform::Rect dirtyRect)
{
    // The background goes first, or it would cover the line.
    KQThemedBackViewStandardCoordinates::drawRect(painter, dirtyRect);
    if (!lineDraggingActive_)
        return;
    platform::BezierPath line = platform::BezierPath::line(lineOrigin_, lineDestination_);
    line.setLineWidth(3);
    line.setLineCapStyle(platform::LineCapStyle::Round);
    painter.setStrokeColor(KQItemConnectionsController::connectionColor());
    painter.stroke(line);
}

void KQConnectionsBackView::mouseDragged(const platform::Event& event)
{
    // Events carry window coordinates, while drawRect needs the point in this view's own.
    lineDestination_ = convertPoint_fromView(event.locationInWindow(), nullptr);
    setNeedsDisplay(true);
}
