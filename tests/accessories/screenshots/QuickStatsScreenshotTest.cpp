/*
 * Draws the statistics row for a fake editor with three known items and checks both the text of
 * each value and the colour of the pixels it leaves in the window. Values are compared as strings.
 * Drawing is judged by counting pixels inside each element's frame, so the checks do not depend on
 * exact glyph shapes.
 */
#include "tests/accessories/FakeQuickStatsEditor.h"
#include "tests/host/qt/HostFixture.h"
#include "tests/host/qt/Screenshots.h"

#include "accessories/KQQuickStatsView.h"
#include "accessories/KQQuickStatsViewController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextField.h"

#include <QImage>

namespace {

using platform::Color;
using platform::Point;
using platform::Rect;

// The device pixels of a view's frame in the grabbed window.
QRect pixelsOf(host::HostWindow* h, const std::shared_ptr<platform::View>& view)
{
    // toAlignedRect() rounds outwards, so pixels only partly covered by the frame are included.
    return h->toWidget(view->convertRect_toView(view->bounds(), nullptr)).toAlignedRect();
}

int countPixels(const QImage& image, const QRect& area, const std::function<bool(const QColor&)>& test)
{
    int count = 0;
    // Clipping keeps pixel() inside the image. An area wholly outside gives an empty rectangle and
    // a count of 0.
    const QRect clipped = area.intersected(image.rect());
    // QRect's bottom() and right() are the last pixels inside the rectangle, hence <= in both
    // loops.
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            if (test(QColor(image.pixel(x, y))))
                ++count;
    return count;
}

class QuickStatsScreenshotTest : public HostFixture {};

}  // namespace

TEST_F(QuickStatsScreenshotTest, RowOfSixStatisticsInTheAccentColour)
{
    auto editor = std::make_shared<FakeQuickStatsEditor>();
    editor->add(QStringLiteral("Buy milk"), 0, QString(), true);
    editor->add(QStringLiteral("Call Bob"), 1, QStringLiteral("at 5 pm"));
    editor->add(QStringLiteral("Fix bike"), 1, QString(), true);
    auto stats = KQQuickStatsViewController::make();
    auto w = showWindow(Rect(100, 200, 340, 30), QStringLiteral("Statistics"));
    auto row = stats->view();
    w->contentView()->addSubview(row);
    row->setFrameOrigin(Point{0, 1});
    stats->setEditor(editor);
    stats->addStatsFromArray(KQQuickStatsViewController::avilableStatsNames());
    stats->updateAllStats();
    stats->setTheme(KQThemeKindLight);
    stats->setAccentColor(Color::colorWithDeviceRed(0, 0.3, 1, 1));
    w->contentView()->setNeedsDisplay(true);
    settle();

    host::HostWindow* h = hostOf(w);
    ASSERT_NE(h, nullptr);
    const QImage image = h->grab().toImage();
    screenshots::save(image, QStringLiteral(KQ_ACCESSORIES_SCREENSHOT_DIR), QStringLiteral("statistics-row"), 4);

    // The accent colour (0, 0.3, 1) is about (0, 77, 255) and passes clearly: blue is over 150,
    // red under 110, and blue leads green by 178. The margins also let partly blended edge pixels
    // count.
    auto blueish = [](const QColor& c) { return c.blue() > 150 && c.red() < 110 && c.blue() - c.green() > 60; };
    auto isBackground = [](const QColor& c) { return c.rgb() == screenshots::windowBackground().rgb(); };
    // In the order of the statistics' names. For instance 9 is the words, two in each text and
    // three in the note "at 5 pm"; 26 matches the characters without spaces, 7 + 7 + 7 + 5; "2/1"
    // matches two items added with true and one without.
    const QStringList expected{"3", "2", "26", "9", "0m", "2/1"};
    const auto& elements = stats->statsElements();
    ASSERT_EQ(elements.size(), 12u);
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(expected[qsizetype(i)].toStdString());
        // Elements come in pairs, value field first and icon second, so statistic i has its field
        // at 2i and its icon at 2i + 1.
        auto field = std::static_pointer_cast<platform::TextField>(elements[2 * i]);
        EXPECT_EQ(field->stringValue(), expected[qsizetype(i)]);
        // Each icon is tinted and each value drawn in the accent colour.
        EXPECT_GT(countPixels(image, pixelsOf(h, elements[2 * i + 1]), blueish), 8);
        EXPECT_GT(countPixels(image, pixelsOf(h, field), blueish), 3);
    }
    // Past the last value the row is empty: the add button waits for the mouse.
    const QRect add = pixelsOf(h, stats->addStatButton());
    EXPECT_TRUE(stats->addStatButton()->isHidden());
    // adjusted(4, 0, 4, 0) moves the area 4 pixels right without resizing it. As the count must
    // equal the full area, it also fails if part of the area lies outside the image.
    EXPECT_EQ(countPixels(image, add.adjusted(4, 0, 4, 0), isBackground), add.width() * add.height());
}
