/*
 * Paints a box as nothing, a thin line or a filled and bordered rectangle, depending on its
 * transparency and type.
 */
#include "platform/ui/controls/Box.h"

#include "platform/ui/drawing/Painter.h"

namespace platform {

void Box::drawRect(Painter& painter, Rect)
{
    if (transparent_)
        return;
    const Rect b = bounds();
    if (type_ == BoxType::Separator) {
        // The thickness is fixed at 1, whatever borderWidth_ says, and the longer side sets the
        // direction: 200 by 5 gives a horizontal line.
        painter.setFillColor(borderColor_);
        painter.fillRect(b.width() >= b.height() ? Rect(b.minX(), b.midY() - 0.5, b.width(), 1)
                                                 : Rect(b.midX() - 0.5, b.minY(), 1, b.height()));
        return;
    }
    if (type_ != BoxType::Custom)
        return;
    painter.setFillColor(fillColor_);
    if (cornerRadius_ > 0)
        painter.fillRoundedRect(b, cornerRadius_, cornerRadius_);
    else
        painter.fillRect(b);
    if (borderType_ != BoxBorderType::NoBorder && borderWidth_ > 0) {
        painter.setStrokeColor(borderColor_);
        // Half the border width, so a stroke centred on the path stays inside the bounds: width 2
        // insets by 1.
        const double inset = borderWidth_ / 2;
        if (cornerRadius_ > 0)
            painter.strokeRoundedRect(b.insetBy(inset, inset), cornerRadius_, cornerRadius_, borderWidth_);
        else
            painter.strokeRect(b.insetBy(inset, inset), borderWidth_);
    }
}

}  // namespace platform
