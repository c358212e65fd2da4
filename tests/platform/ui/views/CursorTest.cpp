#include "platform/ui/views/Cursor.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(CursorTest, SettingACursorMakesItCurrentWithItsImageAndHotSpot)
{
    EXPECT_FALSE(Cursor::currentCursor().has_value());

    const Image arrow(Size{16, 16});
    Cursor(arrow, Point{4, 4}).set();
    ASSERT_TRUE(Cursor::currentCursor().has_value());
    EXPECT_EQ(Cursor::currentCursor()->hotSpot(), (Point{4, 4}));
    EXPECT_EQ(Cursor::currentCursor()->image().size(), (Size{16, 16}));

    Cursor(Image(Size{8, 8}), Point{1, 2}).set();
    EXPECT_EQ(Cursor::currentCursor()->hotSpot(), (Point{1, 2}));
}

TEST(CursorTest, EveryTestStartsWithoutACurrentCursor)
{
    // Both tests set a cursor after looking for one, so whichever runs second
    // catches a cursor left over from the other.
    EXPECT_FALSE(Cursor::currentCursor().has_value());
    Cursor(Image(Size{8, 8}), Point{0, 0}).set();
}
