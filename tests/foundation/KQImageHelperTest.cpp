/*
 * Runs inverting and tinting on a tiny image with one opaque and one clear pixel, then reads both
 * back to check color and transparency separately.
 */
#include "foundation/KQImageHelper.h"

#include <QImage>
#include <gtest/gtest.h>

using platform::Color;
using platform::Image;

namespace {

// Two pixels: opaque red on the left, fully transparent on the right.
Image redAndClear()
{
    QImage pixels(2, 1, QImage::Format_ARGB32);
    pixels.setPixelColor(0, 0, QColor(255, 0, 0, 255));
    pixels.setPixelColor(1, 0, QColor(0, 0, 0, 0));
    return Image::fromQImage(pixels);
}

QColor pixel(const Image& image, int x)
{
    // Converting to one format first lets results be compared whatever format the image holds.
    return image.bitmap().convertToFormat(QImage::Format_ARGB32).pixelColor(x, 0);
}

TEST(KQImageHelperTest, InvertKeepsSizeAndAlpha)
{
    const Image inverted = KQImageHelper::invertImage(redAndClear());
    EXPECT_EQ(inverted.size(), redAndClear().size());
    EXPECT_EQ(inverted.representations().size(), 1);
    EXPECT_EQ(pixel(inverted, 0), QColor(0, 255, 255, 255));
    // Only alpha is compared, as the color of a clear pixel is not visible.
    EXPECT_EQ(pixel(inverted, 1).alpha(), 0);
}

TEST(KQImageHelperTest, TintColorsOnlyTheShapeOfTheImage)
{
    const Image tinted = KQImageHelper::tintImage(redAndClear(), Color::colorWithDeviceRed(0, 0, 1, 1));
    EXPECT_EQ(pixel(tinted, 0), QColor(0, 0, 255, 255));
    EXPECT_EQ(pixel(tinted, 1).alpha(), 0);

    // Without a color the image must come back unchanged.
    EXPECT_TRUE(KQImageHelper::tintImage(redAndClear(), std::nullopt).isEqual(redAndClear()));
}

}  // namespace
