/*
 * Pins down the edge cases of rectangles and index ranges: half-open ends, empty operands and
 * operands that do not overlap.
 */
#include "platform/core/base/Geometry.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Rect, ContainmentIsHalfOpenOnTheMaxEdges)
{
    const Rect r(0, 0, 10, 40);
    EXPECT_TRUE(r.contains(Point{0, 0}));
    EXPECT_TRUE(r.contains(Point{9.99, 39.99}));
    EXPECT_FALSE(r.contains(Point{10, 5}));
    EXPECT_FALSE(r.contains(Point{5, 40}));
    // A default rectangle has no extent, so not even its own origin lies inside.
    EXPECT_FALSE(Rect().contains(Point{0, 0}));
}

TEST(Rect, IntersectionUnionAndInset)
{
    const Rect a(0, 0, 10, 10);
    const Rect b(5, 5, 10, 10);
    EXPECT_EQ(a.intersection(b), Rect(5, 5, 5, 5));
    EXPECT_EQ(a.intersection(Rect(20, 20, 1, 1)), Rect());
    EXPECT_FALSE(a.intersects(Rect(10, 0, 5, 5)));  // touching edges do not intersect
    EXPECT_EQ(a.unionWith(b), Rect(0, 0, 15, 15));
    EXPECT_EQ(a.unionWith(Rect()), a);
    EXPECT_EQ(a.insetBy(2, 3), Rect(2, 3, 6, 4));
    // Rounds outwards: x from 0.5 to 1.5 becomes 0 to 2, and y from 0.2 to 1.2 likewise.
    EXPECT_EQ(Rect(0.5, 0.2, 1, 1).integral(), Rect(0, 0, 2, 2));
}

TEST(Range, MaxIntersectionAndNotFound)
{
    EXPECT_EQ((Range{2, 3}).max(), 5);
    // 0 to 4 and 3 to 7 share the locations 3 and 4, hence length 2.
    EXPECT_EQ((Range{0, 5}).intersection(Range{3, 5}), (Range{3, 2}));
    EXPECT_EQ((Range{0, 2}).intersection(Range{5, 1}), (Range{0, 0}));
    EXPECT_EQ((Range{0, 2}).unionWith(Range{5, 1}), (Range{0, 6}));
    EXPECT_FALSE(Range::notFound().found());
    EXPECT_TRUE((Range{1, 2}).containsLocation(2));
    EXPECT_FALSE((Range{1, 2}).containsLocation(3));
}
