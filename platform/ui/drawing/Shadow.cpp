/*
 * Builds shadows and compares them by value, leaving the colour comparison to ColorBridge.
 */
#include "platform/ui/drawing/Shadow.h"

#include "platform/ui/drawing/ColorBridge.h"

namespace platform {

Color Shadow::defaultColor()
{
    return Color::colorWithCalibratedWhite(0, 1.0 / 3.0);
}

Shadow Shadow::withCurrentSystemScale(const Color& color, double blurRadius, Size offset)
{
    const double factor = halvesAlphaAndBlurRadius ? 0.5 : 1.0;
    // For example, alpha 0.5 and blur radius 8 become 0.25 and 4 at factor 0.5; the offset is not
    // scaled.
    return Shadow{color.colorWithAlphaComponent(color.alphaComponent() * factor), blurRadius * factor, offset};
}

bool operator==(const Shadow& a, const Shadow& b)
{
    return ColorBridge::equal(a.shadowColor, b.shadowColor) && a.shadowBlurRadius == b.shadowBlurRadius
           && a.shadowOffset == b.shadowOffset;
}

}  // namespace platform
