#include "foundation/ui/KQBorderedView.h"

#include "platform/ui/drawing/Painter.h"

KQBorderedView::KQBorderedView(platform::Rect frame) : NSView_BackgroundColor(frame)
{
    setBackgroundColor(platform::Color::whiteColor());
}

void KQBorderedView::drawRect(platform::Painter& painter, platform::Rect dirtyRect)
{
    NSView_BackgroundColor::drawRect(painter, dirtyRect);
    if (!drawBorder_)
        return;
    // Half the line lies on each side of the path: inset by half the width,
    // the whole stroke stays inside the view.
    const double half = borderWidth_ / 2;
    const platform::Size size = frame().size;
    platform::BezierPath border = platform::BezierPath::roundedRect(
        platform::Rect(half, half, size.width - borderWidth_, size.height - borderWidth_), cornerRadius_, cornerRadius_);
    border.setLineWidth(borderWidth_);
    painter.setStrokeColor(borderColor_);
    painter.stroke(border);
}
