/*
 * Renders themed views in real host windows and checks single pixels of the result against the
 * expected theme colours. The fixture builds a scene of two sibling views, a back that covers the
 * content and a smaller panel above it, and the tests then choose a theme and grab the window. A
 * grab repaints first, so the theme has to be set before it. The image is also written to the
 * screenshot directory, but the checks read the copy in memory.
 */
#include "tests/host/qt/HostFixture.h"

#include "tests/foundation/ui/ColorText.h"
#include "foundation/ui/KQThemedBackView.h"
#include "foundation/ui/KQThemedBackViewStandardCoordinates.h"

#include <QImage>

namespace {

using platform::Rect;

// Turns a colour text into the pixel value that QImage::pixel() gives for an opaque image. Adding
// 0.5 rounds to the nearest step: 0x21 is 33, and a component that comes back as 32.9999 after
// scaling would be cut to 32 without it.
QRgb rgbOf(const char* hexText)
{
    const platform::Color c = hex(hexText);
    return qRgb(int(c.redComponent() * 255 + 0.5), int(c.greenComponent() * 255 + 0.5),
                int(c.blueComponent() * 255 + 0.5));
}

// One window whose content is a themed back, with a smaller themed view on
// its secondary colour in the lower left (y up: it sits at the bottom).
struct ThemedScene {
    std::shared_ptr<platform::Window> window;
    std::shared_ptr<KQThemedBackView> back;
    std::shared_ptr<KQThemedBackViewStandardCoordinates> panel;
};

class ThemedBackScreenshotTest : public HostFixture {
protected:
    ThemedScene showScene(Rect content, const QString& title)
    {
        ThemedScene scene;
        scene.window = showWindow(content, title);
        // The back is sized from the content view, not from the requested rectangle, so it covers
        // what the window really got.
        const platform::Size size = scene.window->contentView()->bounds().size;
        scene.back = std::make_shared<KQThemedBackView>(Rect(0, 0, size.width, size.height));
        scene.panel = std::make_shared<KQThemedBackViewStandardCoordinates>(Rect(20, 20, 100, 40));
        scene.panel->useSecondaryColor(true);
        // Order matters: the panel is added after the back, so it is drawn over it.
        scene.window->contentView()->addSubview(scene.back);
        scene.window->contentView()->addSubview(scene.panel);
        settle();
        return scene;
    }

    // Marks the whole content dirty and lets the paint happen before grabbing. RGB32 makes the
    // alpha of every pixel 0xff, which is what qRgb() produces, so the two can be compared
    // directly.
    QImage grab(const ThemedScene& scene, const char* name)
    {
        scene.window->contentView()->setNeedsDisplay(true);
        settle();
        const QImage image = hostOf(scene.window)->grab().toImage().convertToFormat(QImage::Format_RGB32);
        image.save(QStringLiteral(KQ_SCREENSHOT_DIR "/") + QString::fromLatin1(name));
        return image;
    }
};

TEST_F(ThemedBackScreenshotTest, ABackFollowsItsWindowsThemeInLightAndDark)
{
    const ThemedScene scene = showScene(Rect(100, 300, 240, 160), QStringLiteral("Themed"));
    struct Case {
        KQThemeKind kind;
        const char* file;
        const char* background;
        const char* secondary;
    };
    const Case cases[] = {
        {KQThemeKindLight, "themed-back-light.png", "#ffffff", "#fafafa"},
        {KQThemeKindDark, "themed-back-dark.png", "#212121", "#252525"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The theme is changed on a window that is already showing, so the second round also
        // proves that the views pick up a change.
        KQThemedBackView::setTheme(c.kind, scene.window);
        const QImage image = grab(scene, c.file);
        ASSERT_EQ(image.size(), QSize(240, 160));
        // The back fills the window to its corners.
        for (QPoint p : {QPoint(0, 0), QPoint(239, 0), QPoint(239, 159), QPoint(200, 40)})
            EXPECT_EQ(image.pixel(p), rgbOf(c.background)) << p.x() << "," << p.y();
        // The panel's frame (20, 20) 100 x 40 from the bottom left lands at
        // x 20..119 and y 100..139 from the top.
        EXPECT_EQ(image.pixel(20, 100), rgbOf(c.secondary));
        // The far corner is inclusive: 20 + 100 - 1 = 119 across, and 160 - 20 - 1 = 139 down.
        EXPECT_EQ(image.pixel(119, 139), rgbOf(c.secondary));
        EXPECT_EQ(image.pixel(70, 120), rgbOf(c.secondary));
        // These four points lie one pixel outside the left, right, top and bottom edges, so a
        // panel that is shifted or too large by one pixel fails.
        EXPECT_EQ(image.pixel(19, 120), rgbOf(c.background));
        EXPECT_EQ(image.pixel(120, 120), rgbOf(c.background));
        EXPECT_EQ(image.pixel(70, 99), rgbOf(c.background));
        EXPECT_EQ(image.pixel(70, 140), rgbOf(c.background));
    }
}

TEST_F(ThemedBackScreenshotTest, TwoWindowsShowTwoThemesAtOnce)
{
    const ThemedScene dark = showScene(Rect(100, 300, 200, 120), QStringLiteral("Dark"));
    const ThemedScene light = showScene(Rect(400, 300, 200, 120), QStringLiteral("Light"));
    KQThemedBackView::setClassTheme(KQThemeKindLight);
    // The window's own theme has to win over the class theme set just before, while the other
    // window falls back to the class theme.
    KQThemedBackView::setTheme(KQThemeKindDark, dark.window);
    const QImage darkImage = grab(dark, "themed-back-two-windows-dark.png");
    const QImage lightImage = grab(light, "themed-back-two-windows-light.png");
    EXPECT_EQ(darkImage.pixel(150, 20), rgbOf("#212121"));
    EXPECT_EQ(lightImage.pixel(150, 20), rgbOf("#ffffff"));
    // In a window 120 high the panel covers y 60 to 99 from the top, so (50, 80) is on the panel
    // and (150, 20) is on the back.
    EXPECT_EQ(lightImage.pixel(50, 80), rgbOf("#fafafa"));
}

}  // namespace
