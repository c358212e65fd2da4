/*
 * The two public functions differ only in the white value they pass, 0 or 1; one shared builder
 * fills in colour, blur and offset.
 */
#include "foundation/ui/KQShadowHelper.h"

namespace {

platform::Shadow uniformShadow(double white, double alpha, double radius, double offsetY)
{
    // With the flag set, alpha 0.5 and radius 10 become 0.25 and 5.
    if (platform::Shadow::halvesAlphaAndBlurRadius) {
        alpha /= 2;
        radius /= 2;
    }
    platform::Shadow shadow;
    shadow.shadowColor = platform::Color::colorWithCalibratedWhite(white, alpha);
    shadow.shadowBlurRadius = radius;
    // Negated because callers give the distance downwards as a positive number.
    shadow.shadowOffset = platform::Size{0, -offsetY};
    return shadow;
}

}  // namespace

platform::Shadow KQShadowHelper::uniformNSShadowBlackWithAlpha(float alpha, float radius, float offsetY)
{
    return uniformShadow(0.0, alpha, radius, offsetY);
}

platform::Shadow KQShadowHelper::uniformNSShadowWhiteWithAlpha(float alpha, float radius, float offsetY)
{
    return uniformShadow(1.0, alpha, radius, offsetY);
}
