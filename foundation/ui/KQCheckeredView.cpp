/*
 * Lets the bordered view paint first and then lays the squares on top, so they cover the border
 * where the two meet. Clipping is switched on because the last squares can run past the edges.
 */
#include "foundation/ui/KQCheckeredView.h"

#include "platform/ui/drawing/Painter.h"

#include <cmath>

KQCheckeredView::KQCheckeredView(platform::Rect frame) : KQBorderedView(frame)
{
    setClipsToBounds(true);
}

void KQCheckeredView::drawRect(platform::Painter& painter, platform::Rect dirtyRect)
{
    KQBorderedView::drawRect(painter, dirtyRect);
    // Without a positive size the rows would never advance.
    if (!(checkerSize_ > 0) || !std::isfinite(checkerSize_))
        return;
    const double width = std::trunc(frame().size.width);
    const double height = std::trunc(frame().size.height);
    painter.setFillColor(checkerColor_);
    long row = 0;
    // Rows go on for up to one square past the truncated height: at height 25 and size 10 they
    // start at 0, 10, 20 and 30.
    for (double y = 0; y < height + checkerSize_; y += checkerSize_, ++row) {
        long column = 0;
        for (double x = 0; x < width + checkerSize_; x += checkerSize_, ++column) {
            if (column % 2 == row % 2)
                painter.fillRect(platform::Rect(x, y, checkerSize_, checkerSize_));
        }
    }
}
