#include "tests/host/qt/HostFixture.h"

#include "tests/foundation/ui/ColorText.h"
#include "foundation/ui/KQCheckeredView.h"
#include "foundation/ui/KQStageView.h"
#include "foundation/ui/NSView_FadeOutRight.h"
#include "foundation/ui/NSView_BackgroundColor.h"

#include <QImage>

#include <cstdlib>

namespace {

using platform::Rect;

class SharedViewsScreenshotTest : public HostFixture {};

TEST_F(SharedViewsScreenshotTest, ACheckerboardInsideItsBorder)
{
    auto window = showWindow(Rect(100, 300, 200, 120), QStringLiteral("Checkered"));
    auto checkered = std::make_shared<KQCheckeredView>(Rect(20, 20, 160, 80));
    checkered->setCheckerSize(20);
    checkered->setCheckerColor(hex("#3366cc"));
    checkered->setBorderWidth(4);
    checkered->setBorderColor(platform::Color::blackColor());
    window->contentView()->addSubview(checkered);
    settle();
    const QImage image = hostOf(window)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    image.save(QStringLiteral(KQ_SCREENSHOT_DIR "/checkered.png"));

    const QRgb blue = qRgb(0x33, 0x66, 0xcc);
    const QRgb white = qRgb(255, 255, 255);
    const QRgb black = qRgb(0, 0, 0);
    // The view spans x 20..179 and, from the top, y 20..99. The square at
    // column 0, row 0 lies in its bottom-left corner (y up); column 1 of row 0
    // shows the background.
    EXPECT_EQ(image.pixel(30, 90), blue);
    EXPECT_EQ(image.pixel(50, 90), white);
    EXPECT_EQ(image.pixel(50, 70), blue);
    EXPECT_EQ(image.pixel(30, 70), white);
    // The border lies inside the view's edges, and the squares are drawn
    // after it: where a square meets the edge it covers the border.
    EXPECT_EQ(image.pixel(21, 70), black);
    EXPECT_EQ(image.pixel(178, 50), black);
    EXPECT_EQ(image.pixel(178, 70), blue);
    EXPECT_EQ(image.pixel(110, 21), black);
    EXPECT_EQ(image.pixel(90, 21), blue);
    // Nothing outside the view.
    EXPECT_NE(image.pixel(19, 60), black);
    EXPECT_NE(image.pixel(19, 60), blue);
}

TEST_F(SharedViewsScreenshotTest, FadeOutRightHidesTheEndOfItsContent)
{
    auto window = showWindow(Rect(100, 300, 220, 60), QStringLiteral("Fade"));
    auto fade = std::make_shared<NSView_FadeOutRight>(Rect(10, 10, 200, 40));
    auto content = std::make_shared<NSView_BackgroundColor>(fade->bounds());
    content->setBackgroundColor(platform::Color::blackColor());
    fade->addSubview(content);
    window->contentView()->addSubview(fade);
    fade->awakeFromNib();
    settle();
    const QImage image = hostOf(window)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    image.save(QStringLiteral(KQ_SCREENSHOT_DIR "/fade-out-right.png"));

    // The view spans x 10..209: black up to 93 percent (x 196), the window's
    // background from 99.5 percent (x 209), a blend between.
    const QRgb background = image.pixel(5, 30);
    EXPECT_EQ(image.pixel(12, 30), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(190, 30), qRgb(0, 0, 0));
    const int middle = qGray(image.pixel(203, 30));
    EXPECT_GT(middle, 40);
    EXPECT_LT(middle, qGray(background) - 40);
    EXPECT_EQ(image.pixel(209, 30), background);
}

TEST_F(SharedViewsScreenshotTest, TheStageIsDeepBlueAtTheTopAndLighterAtTheBottom)
{
    auto window = showWindow(Rect(100, 300, 100, 100), QStringLiteral("Stage"));
    auto stage = std::make_shared<KQStageView>(Rect(0, 0, 100, 100));
    window->contentView()->addSubview(stage);
    settle();
    const QImage image = hostOf(window)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    image.save(QStringLiteral(KQ_SCREENSHOT_DIR "/stage.png"));

    auto near = [](QRgb pixel, QRgb expected) {
        return std::abs(qRed(pixel) - qRed(expected)) <= 3 && std::abs(qGreen(pixel) - qGreen(expected)) <= 3 &&
               std::abs(qBlue(pixel) - qBlue(expected)) <= 3;
    };
    // The top 40 percent is "#242361"; the ramp reaches "#3f3bab" at the bottom edge.
    EXPECT_TRUE(near(image.pixel(50, 2), qRgb(0x24, 0x23, 0x61)));
    EXPECT_TRUE(near(image.pixel(50, 38), qRgb(0x24, 0x23, 0x61)));
    EXPECT_TRUE(near(image.pixel(50, 99), qRgb(0x3f, 0x3b, 0xab)));
    EXPECT_GT(qBlue(image.pixel(50, 70)), 0x61 + 10);
    EXPECT_LT(qBlue(image.pixel(50, 70)), 0xab - 10);
}

}  // namespace
