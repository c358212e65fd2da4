/*
 * Draws the button as the platform does, then a grey plus sign inside a circle on top, scaled to
 * the frame.
 */
#include "editor/KQAddButton.h"

#include "platform/ui/drawing/Painter.h"

void KQAddButton::drawRect(platform::Painter& painter, platform::Rect dirtyRect)
{
    platform::Button::drawRect(painter, dirtyRect);

    // The proportions are taken in single precision, as the sign was designed.
    const double w = frame().size.width;
    const double h = frame().size.height;
    const float halfBarX = float(w) * 0.4f * 0.5f;
    const float halfBarY = float(h) * 0.4f * 0.5f;
    const float barLengthX = float(w) * 0.4f;
    const float barLengthY = float(h) * 0.4f;
    const float circleW = float(w) * 0.7f;
    const float circleH = float(h) * 0.7f;

    // In a 20 by 20 frame the bars are 8 long and 2 thick, starting at 6, and the circle is 14
    // across, starting at 3. A frame that is not square gives an ellipse.
    painter.setColor(platform::Color::lightGrayColor());
    painter.fillRoundedRect(platform::Rect(w / 2 - 1.0, h / 2 - halfBarY, 2.0, barLengthY), 1.0, 1.0);
    painter.fillRoundedRect(platform::Rect(w / 2 - halfBarX, h / 2 - 1.0, barLengthX, 2.0), 1.0, 1.0);
    painter.strokeRoundedRect(platform::Rect((w - circleW) / 2, (h - circleH) / 2, circleW, circleH), circleW / 2,
                              circleH / 2, 1.0);
}
