/*
 * Fills its whole bounds with light grey after the base class has drawn; the frameless constructor
 * also makes both dimensions resizable.
 */
#include "foundation/ui/GrayBackView.h"

#include "platform/ui/drawing/Painter.h"

GrayBackView::GrayBackView()
{
    setAutoresizingMask(platform::AutoresizingMask::WidthSizable | platform::AutoresizingMask::HeightSizable);
}

void GrayBackView::drawRect(platform::Painter& painter, platform::Rect dirtyRect)
{
    View::drawRect(painter, dirtyRect);
    painter.setFillColor(platform::Color::lightGrayColor());
    painter.fillRect(bounds());
}
