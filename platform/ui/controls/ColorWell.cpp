/*
 * Stores a picked colour before sending the action, so the receiver already reads the new one, and
 * draws the swatch inset by 3 when it has a border.
 */
#include "platform/ui/controls/ColorWell.h"

#include "platform/ui/drawing/Painter.h"

namespace platform {

void ColorWell::userPickedColor(const Color& color)
{
    if (!isEnabled())
        return;
    setColor(color);
    sendAction();
}

void ColorWell::drawRect(Painter& painter, Rect)
{
    painter.setFillColor(color_);
    painter.fillRect(bounds().insetBy(bordered_ ? 3 : 0, bordered_ ? 3 : 0));
    if (bordered_) {
        painter.setStrokeColor(Color::grayColor());
        painter.strokeRect(bounds().insetBy(0.5, 0.5));
    }
}

}  // namespace platform
