/*
 * Paints an optional rounded category shape over the view's own drawing. The two setters store its
 * colour and rectangle and ask for a redraw, so they can be called in either order.
 */
#include "documents/printing/KQPrintingItemView.h"

#include "platform/ui/drawing/Painter.h"

namespace {

constexpr double ShapeCornerRadius = 4;

}  // namespace

void KQPrintingItemView::setCategoryColor(const std::optional<platform::Color>& color)
{
    categoryColor_ = color;
    setNeedsDisplay(true);
}

void KQPrintingItemView::setCategoryShapeRect(platform::Rect rect)
{
    categoryShapeRect_ = rect;
    setNeedsDisplay(true);
}

void KQPrintingItemView::drawRect(platform::Painter& painter, platform::Rect dirtyRect)
{
    View::drawRect(painter, dirtyRect);
    // Without a colour, the rectangle is ignored.
    if (!categoryColor_)
        return;
    painter.setFillColor(*categoryColor_);
    painter.fillRoundedRect(categoryShapeRect_, ShapeCornerRadius, ShapeCornerRadius);
}
