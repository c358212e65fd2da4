#pragma once

#include "platform/ui/drawing/Shadow.h"

// Uniform drop shadows below an object.
class KQShadowHelper {
public:
    // Calibrated black at the alpha, blurred by the radius, moved down by
    // offsetY; current systems draw both alpha and radius at half strength.
    static platform::Shadow uniformNSShadowBlackWithAlpha(float alpha, float radius, float offsetY);
    static platform::Shadow uniformNSShadowWhiteWithAlpha(float alpha, float radius, float offsetY);

    KQShadowHelper() = delete;
};
