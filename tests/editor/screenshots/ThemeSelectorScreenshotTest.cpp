/*
 * Checks the theme selector by its pixels: whether each preview tile paints its rows, text and
 * selection ring in the colours of its theme. The test shows the selector in a window, grabs an
 * image, and samples it at points given in the coordinates of single views, which the helpers
 * convert to window pixels. It then clicks another tile and grabs again to see the ring move.
 * Colours are compared with a tolerance per channel, and both images are saved to the screenshot
 * folder.
 */
#include "tests/host/qt/HostFixture.h"

#include "editor/KQThemePreviewOutlineItem.h"
#include "foundation/KQColorHelper.h"
#include "foundation/ui/KQThemePreviewView.h"
#include "foundation/ui/KQThemeSelectorViewController.h"
#include "foundation/ui/KQThemedBackView.h"
#include "items/KQItemTextView.h"
#include "platform/ui/drawing/ColorBridge.h"
#include "platform/ui/tables/ScrollView.h"

#include <QImage>

namespace {

using platform::Point;
using platform::Rect;

// Parses the text with KQColorHelper and converts it through ColorBridge, so expected colours can
// be written as hex strings.
QColor qhex(const char* text)
{
    return platform::ColorBridge::toQColor(KQColorHelper::colorFromHexadecimalValue(QString::fromLatin1(text)));
}

// The device pixel under a point of a view (window at scale 1).
QPoint pixelPoint(host::HostWindow* h, const std::shared_ptr<platform::View>& view, Point p)
{
    // A rectangle without size stands for the point, and converting to a null view gives window
    // coordinates, which toWidget turns into widget ones.
    return h->toWidget(view->convertRect_toView(Rect(p.x, p.y, 0, 0), nullptr)).topLeft().toPoint();
}

// The point must fall inside the grabbed image, as nothing is clipped here.
QColor pixelAt(const QImage& image, host::HostWindow* h, const std::shared_ptr<platform::View>& view, Point p)
{
    return QColor(image.pixel(pixelPoint(h, view, p)));
}

// Each channel has to be within the tolerance on its own. With the default of 6, #212121 (33 per
// channel) accepts values from 27 to 39. Alpha is not compared.
bool near(const QColor& a, const QColor& b, int tolerance = 6)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// How many pixels of the view's rectangle are nearly white.
int whitePixelsIn(const QImage& image, host::HostWindow* h, const std::shared_ptr<platform::View>& view, Rect r)
{
    // toAlignedRect rounds outwards to whole pixels, and the intersection keeps pixel() inside the
    // image. A view that lies outside it counts as 0.
    const QRect area = h->toWidget(view->convertRect_toView(r, nullptr)).toAlignedRect() & image.rect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) > 220)
                ++count;
    return count;
}

std::string describe(const QColor& c)
{
    return c.name().toStdString();
}

class ThemeSelectorScreenshotTest : public HostFixture {};

TEST_F(ThemeSelectorScreenshotTest, TheSelectorShowsItsFirstTilesInTheirThemes)
{
    // Comes before the selector is made; the casts to KQThemePreviewOutlineItem further down rely
    // on the tiles holding items of that type.
    KQThemePreviewOutlineItem::install();
    auto w = showWindow(Rect(100, 100, 380, 600), QStringLiteral("Themes"));
    auto selector = KQThemeSelectorViewController::make();
    auto panel = selector->view();
    panel->setFrame(w->contentView()->bounds());
    w->contentView()->addSubview(panel);
    panel->layoutSubtreeIfNeeded();
    // The colours are sampled from the grabbed image, so the first tiles have to be scrolled into
    // view. The height is read after layoutSubtreeIfNeeded, when the document's frame is up to
    // date.
    selector->themesScrollView()->contentView()->scrollToPoint(
        Point{0, selector->themesScrollView()->documentView()->frame().height()});
    w->contentView()->setNeedsDisplay(true);
    settle();

    host::HostWindow* h = hostOf(w);
    ASSERT_NE(h, nullptr);
    const QImage image = h->grab().toImage();
    image.save(QStringLiteral(KQ_EDITOR_SCREENSHOT_DIR "/theme-selector.png"));

    auto light = selector->themePreviewForThemeName(QStringLiteral("Minimal light"));
    auto dark = selector->themePreviewForThemeName(QStringLiteral("Minimal dark"));
    auto alternating = selector->themePreviewForThemeName(QStringLiteral("Light alternating"));
    // Does not check the index; the probes below use rows 0 to 2 of a tile.
    const auto rowOf = [](const KQThemePreviewViewPtr& tile, size_t i) { return tile->items()[i]->itemView(); };

    // The right end of a row shows the row's own background (no text there).
    struct Probe {
        const char* what;
        std::shared_ptr<platform::View> row;
        QColor expected;
    };
    // In the dark theme the middle row has a clear colour, so it shows the same #212121 as the
    // first row. The alternating theme has a real second colour there.
    const Probe probes[] = {
        {"light first row", rowOf(light, 0), QColor(Qt::white)},
        {"dark first row", rowOf(dark, 0), qhex("#212121")},
        {"dark middle row (clear odd colour)", rowOf(dark, 1), qhex("#212121")},
        {"alternating middle row", rowOf(alternating, 1), qhex("#efefef")},
        {"alternating last row", rowOf(alternating, 2), QColor(Qt::white)},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        const Rect b = p.row->bounds();
        // Four points in from the right edge at half height: in a row 200 points wide, x is 196.
        const QColor seen = pixelAt(image, h, p.row, Point{b.maxX() - 4, b.midY()});
        EXPECT_TRUE(near(seen, p.expected)) << describe(seen) << " instead of " << describe(p.expected);
    }

    // The selected first tile carries the blue ring on its left edge, its
    // path 4 points in.
    const QColor ring = pixelAt(image, h, light, Point{4, light->bounds().midY()});
    EXPECT_TRUE(near(ring, qhex("#0a7bff"), 30)) << describe(ring);
    const QColor noRing = pixelAt(image, h, dark, Point{4, dark->bounds().midY()});
    EXPECT_FALSE(near(noRing, qhex("#0a7bff"), 30)) << describe(noRing);

    // The dark tile writes its sample text in white; the light one does not.
    auto darkText = std::dynamic_pointer_cast<KQItemViewController>(
        std::dynamic_pointer_cast<KQThemePreviewOutlineItem>(dark->items()[0])->item())->textView();
    auto lightText = std::dynamic_pointer_cast<KQThemePreviewOutlineItem>(light->items()[0])->item()->textView();
    // One area for both tiles, so the two counts refer to rectangles of the same size.
    const Rect textArea(0, 0, 80, darkText->bounds().height());
    EXPECT_GT(whitePixelsIn(image, h, darkText, textArea), 5);
    // The light tile is white itself, so a high count is normal there. What is asked for is a few
    // pixels that are not near white: with a height of 20 the area is 1600, and the count must
    // stay below 1595.
    EXPECT_LT(whitePixelsIn(image, h, lightText, textArea),
              int(textArea.width() * textArea.height()) - 5);

    // A click on the dark tile moves the selection, and the ring with it.
    click(h, centerOf(h, dark));
    // Polls for the selection instead of reading it right after the click, and stops the test if
    // it does not come, since the checks below depend on it.
    ASSERT_TRUE(waitFor([&] { return dark->isSelected(); }));
    EXPECT_FALSE(light->isSelected());
    w->contentView()->setNeedsDisplay(true);
    settle();
    // A new image is needed because the first one still shows the old ring.
    const QImage after = h->grab().toImage();
    after.save(QStringLiteral(KQ_EDITOR_SCREENSHOT_DIR "/theme-selector-dark-chosen.png"));
    EXPECT_TRUE(near(pixelAt(after, h, dark, Point{4, dark->bounds().midY()}), qhex("#0a7bff"), 30));
    EXPECT_FALSE(near(pixelAt(after, h, light, Point{4, light->bounds().midY()}), qhex("#0a7bff"), 30));
    EXPECT_EQ(selector->selectedThemeDict()->value(QStringLiteral("name")).string(), QStringLiteral("Minimal dark"));
}

}  // namespace
