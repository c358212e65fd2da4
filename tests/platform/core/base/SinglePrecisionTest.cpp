#include "platform/core/base/SinglePrecision.h"

#include <gtest/gtest.h>

namespace {

// Two roundings side by side, the shape the vectoriser used to pair.
struct Pair {
    double a;
    double b;
};

__attribute__((noinline)) Pair roundedSixTenths(double width, double height)
{
    return Pair{platform::singlePrecision(0.6 * width), platform::singlePrecision(0.6 * height)};
}

}  // namespace

TEST(SinglePrecisionTest, RoundsToFloatEvenWhenTwoAreComputedTogether)
{
    const Pair p = roundedSixTenths(17, 17);
    EXPECT_EQ(p.a, double(10.2f));
    EXPECT_EQ(p.b, double(10.2f));
    EXPECT_NE(p.a, 0.6 * 17);
    EXPECT_EQ(platform::singlePrecision(12), 12.0);
    EXPECT_EQ(platform::singlePrecision(0.1), double(0.1f));
}
