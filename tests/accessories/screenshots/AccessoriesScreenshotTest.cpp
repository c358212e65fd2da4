#include "tests/host/qt/HostFixture.h"

#include "FakeEditorViews.h"
#include "ScreenshotPixels.h"
#include "accessories/KQNotificationsQueueController.h"
#include "accessories/KQTopClockController.h"
#include "foundation/KQColorHelper.h"
#include "platform/ui/drawing/ColorBridge.h"

#include <QImage>

namespace {

using platform::Point;
using platform::Rect;

// Whether some pixel of a row of the window (from x0 to x1) passes the test.
template <typename Test>
bool rowHas(const QImage& image, host::HostWindow* h, double y, double x0, double x1, Test test)
{
    for (double x = x0; x < x1; x += 0.5) {
        if (test(pixelAt(image, h, {x, y})))
            return true;
    }
    return false;
}

class AccessoriesScreenshotTest : public HostFixture {};

}  // namespace

// The editor's window stands in as a plain window whose content view holds
// the editor's views: the strips need nothing else of the editor.
TEST_F(AccessoriesScreenshotTest, NotificationStripAndClockStrip)
{
    auto w = showWindow(Rect(100, 200, 400, 300), QStringLiteral("Accessories"));
    auto editor = std::make_shared<FakeEditorViews>();
    editor->window = w;
    w->contentView()->addSubview(editor->root);
    auto queue = std::make_shared<KQNotificationsQueueController>();
    queue->setEditor(editor);
    auto topClock = std::make_shared<KQTopClockController>(editor);
    editor->clock = topClock;

    queue->scheduleBlinkInformation(QStringLiteral("Exported as PDF"), KQNotificationsQueueController::SuccessKind);
    topClock->showClock();
    w->contentView()->setNeedsDisplay(true);
    settle();

    host::HostWindow* h = hostOf(w);
    ASSERT_NE(h, nullptr);
    const QImage image = h->grab().toImage();
    image.save(QStringLiteral(KQ_ACCESSORIES_SCREENSHOT_DIR "/notification-and-clock.png"));

    const QColor green = platform::ColorBridge::toQColor(KQColorHelper::colorFromHexadecimalValue("#00E35C"));
    EXPECT_TRUE(near(pixelAt(image, h, {4, 11}), green)) << pixelAt(image, h, {4, 11}).name().toStdString();
    EXPECT_FALSE(near(pixelAt(image, h, {4, 26}), green)) << "the strip is 23 high";
    // The white bold label inside the strip.
    EXPECT_TRUE(rowHas(image, h, 11, 0, 400, [](const QColor& c) { return qGray(c.rgb()) > 230; }));

    EXPECT_TRUE(near(pixelAt(image, h, {4, 290}), Qt::black)) << pixelAt(image, h, {4, 290}).name().toStdString();
    EXPECT_FALSE(near(pixelAt(image, h, {4, 278}), Qt::black)) << "the strip is 20 high";
    // The grey time at the right end, nothing on the left.
    EXPECT_TRUE(rowHas(image, h, 290, 340, 400, [](const QColor& c) { return qGray(c.rgb()) > 60; }));
    EXPECT_FALSE(rowHas(image, h, 290, 0, 200, [](const QColor& c) { return qGray(c.rgb()) > 60; }));
    topClock->hideClock();
}
