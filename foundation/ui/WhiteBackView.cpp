/*
 * Paints its whole bounds white over the base class's drawing, however small the dirty area, and
 * resizes with its superview.
 */
#include "foundation/ui/WhiteBackView.h"

#include "platform/ui/drawing/Painter.h"

WhiteBackView::WhiteBackView()
{
    setAutoresizingMask(platform::AutoresizingMask::WidthSizable | platform::AutoresizingMask::HeightSizable);
}

void WhiteBackView::drawRect(platform::Painter& painter, platform::Rect dirtyRect)
{
    View::drawRect(painter, dirtyRect);
    painter.setFillColor(platform::Color::whiteColor());
    painter.fillRect(bounds());
}
