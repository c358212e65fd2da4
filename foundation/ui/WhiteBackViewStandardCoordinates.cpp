/*
 * Fills the whole bounds with white at every draw, however small the dirty rectangle is.
 */
#include "foundation/ui/WhiteBackViewStandardCoordinates.h"

#include "platform/ui/drawing/Painter.h"

void WhiteBackViewStandardCoordinates::drawRect(platform::Painter& painter, platform::Rect dirtyRect)
{
    View::drawRect(painter, dirtyRect);
    painter.setFillColor(platform::Color::whiteColor());
    painter.fillRect(bounds());
}
