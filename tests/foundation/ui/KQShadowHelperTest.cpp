/*
 * Checks that the shadow builders halve alpha and blur radius and negate the last argument to get
 * the vertical offset.
 */
#include "foundation/ui/KQShadowHelper.h"

#include <gtest/gtest.h>

using platform::Color;

namespace {

TEST(KQShadowHelperTest, UniformShadowsAtHalfAlphaAndRadiusBelowTheObject)
{
    const platform::Shadow black = KQShadowHelper::uniformNSShadowBlackWithAlpha(0.6f, 8.0f, 3.0f);
    // Written as 0.6f / 2 rather than 0.3 to carry the same float rounding.
    EXPECT_EQ(black.shadowColor, Color::colorWithCalibratedWhite(0.0, 0.6f / 2));
    EXPECT_EQ(black.shadowBlurRadius, 4.0);
    EXPECT_EQ(black.shadowOffset, (platform::Size{0, -3}));

    // A negative distance lifts the shadow: -1 gives +1.
    const platform::Shadow white = KQShadowHelper::uniformNSShadowWhiteWithAlpha(1.0f, 2.0f, -1.0f);
    EXPECT_EQ(white.shadowColor, Color::colorWithCalibratedWhite(1.0, 0.5));
    EXPECT_EQ(white.shadowBlurRadius, 1.0);
    EXPECT_EQ(white.shadowOffset, (platform::Size{0, 1}));
}

}  // namespace
