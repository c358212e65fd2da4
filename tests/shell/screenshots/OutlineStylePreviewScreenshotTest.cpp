/*
 * Puts the style preview with checkboxes into a plain window and checks colours and ink at places
 * worked out from its geometry. The preview sits at (20, 20), so 20 is added to each of its own
 * coordinates before the conversion to widget pixels.
 */
#include "tests/host/qt/HostFixture.h"
#include "tests/host/qt/Screenshots.h"

#include "shell/KQOutlineStylePreviewView.h"

#include <QImage>

namespace {

class OutlineStylePreviewScreenshotTest : public HostFixture {};

TEST_F(OutlineStylePreviewScreenshotTest, ThePreviewStrokesItsBorderRowsAndTicksInOnceItIsInAWindow)
{
    auto window = showWindow(platform::Rect(100, 100, 340, 240), QStringLiteral("Preview"));
    auto preview = KQOutlineStylePreviewView::make(platform::Rect(20, 20, 300, 200));
    preview->setHasCheckboxes(true);
    window->contentView()->addSubview(preview);
    host::HostWindow* h = hostOf(window);
    ASSERT_NE(h, nullptr);
    // In window coordinates the rows are 170, 142… above the preview's bottom.
    auto rowBand = [&](int row) {
        // Row 0 has its centre at 190 in the window and row 4 at 190 - 112 = 78, giving a band
        // from 68 to 88.
        const double y = 20 + 170 - 28 * row;
        return h->toWidget(platform::Rect(20 + 90, y - 10, 150, 20)).toAlignedRect();
    };
    const QRect tick = h->toWidget(platform::Rect(20 + 266, 20 + 160, 20, 20)).toAlignedRect();
    // Drawn once the host paints the new subview.
    QImage image;
    const bool drawn = waitFor(
        [&] {
            window->contentView()->setNeedsDisplay(true);
            image = h->grab().toImage();
            return screenshots::inkIn(image, rowBand(4)) > 3000;
        },
        5000);
    // Saved before the assertion, so a failed run still leaves its picture.
    screenshots::save(image, QStringLiteral(KQ_SHELL_SCREENSHOT_DIR), QStringLiteral("outline-style-preview"), 2);
    ASSERT_TRUE(drawn);
    const QColor stroke = image.pixelColor(rowBand(0).center());
    EXPECT_LT(stroke.red(), 60) << "rows in the system blue";
    EXPECT_GT(stroke.blue(), 200);
    EXPECT_GT(screenshots::inkIn(image, tick), 200) << "the tick at the row's right end";
    // The gap between row 0's indicator and its stroke stays empty.
    const QPointF gap = h->toWidget(platform::Rect(20 + 84, 20 + 170, 0, 0)).topLeft();
    EXPECT_GT(qGray(image.pixel(gap.toPoint())), 200);
}

}  // namespace
