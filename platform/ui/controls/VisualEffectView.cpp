/*
 * Paints a translucent rectangle whose colour follows the material, cut to a mask image if one is
 * set.
 */
#include "platform/ui/controls/VisualEffectView.h"

#include "platform/ui/drawing/Painter.h"

namespace platform {

Color VisualEffectView::fillColor() const
{
    // HUDWindow alone is dark; Menu, Sidebar and the others share the window background.
    const Color base = material_ == VisualEffectMaterial::HUDWindow ? Color::darkGrayColor()
                                                                    : Color::windowBackgroundColor();
    return base.colorWithAlphaComponent(FillAlpha);
}

void VisualEffectView::drawRect(Painter& painter, Rect)
{
    painter.setFillColor(fillColor());
    if (!maskImage_) {
        painter.fillRect(bounds());
        return;
    }
    // The mask's alpha decides where the fill shows.
    painter.beginTransparencyLayer();
    painter.fillRect(bounds());
    // Copies are captured, so the lambda depends on no member.
    const Image mask = *maskImage_;
    const Rect area = bounds();
    painter.endTransparencyLayer([mask, area](Painter& p) { p.drawImage(mask, area); });
}

}  // namespace platform
