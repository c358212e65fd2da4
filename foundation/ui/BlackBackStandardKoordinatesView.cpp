/*
 * Fills its whole bounds with black after the base class has drawn, whatever part is dirty.
 */
#include "foundation/ui/BlackBackStandardKoordinatesView.h"

#include "platform/ui/drawing/Painter.h"

void BlackBackStandardKoordinatesView::drawRect(platform::Painter& painter, platform::Rect dirtyRect)
{
    View::drawRect(painter, dirtyRect);
    painter.setFillColor(platform::Color::blackColor());
    painter.fillRect(bounds());
}
