#include "tests/host/qt/HostFixture.h"

#include "items/KQCheckboxButton.h"
#include "items/KQStandaloneDashItemIndicatorView.h"
#include "platform/ui/drawing/ColorBridge.h"

#include <QImage>

namespace {

using platform::Color;
using platform::Point;
using platform::Rect;

QColor background()
{
    return platform::ColorBridge::toQColor(Color::windowBackgroundColor());
}

// The device pixel under a point of a view (window at scale 1).
QColor pixelAt(const QImage& image, host::HostWindow* h, const std::shared_ptr<platform::View>& view, Point p)
{
    const QPointF at = h->toWidget(view->convertRect_toView(Rect(p.x, p.y, 0, 0), nullptr)).topLeft();
    return QColor(image.pixel(int(at.x()), int(at.y())));
}

bool isDark(const QColor& c)
{
    return qGray(c.rgb()) < 80;
}

bool isBackground(const QColor& c)
{
    return c.rgb() == background().rgb();
}

void save(const QImage& image, const char* name)
{
    image.save(QStringLiteral(KQ_ITEMS_SCREENSHOT_DIR "/") + QString::fromUtf8(name) + QStringLiteral(".png"));
    // A larger copy to look at; the checks use the real pixels.
    image.scaled(image.size() * 6, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .save(QStringLiteral(KQ_ITEMS_SCREENSHOT_DIR "/") + QString::fromUtf8(name) + QStringLiteral("-x6.png"));
}

class ItemViewsScreenshotTest : public HostFixture {};

}  // namespace

TEST_F(ItemViewsScreenshotTest, FiveVectorMarksOneLevelEach)
{
    auto w = showWindow(Rect(100, 200, 220, 40), QStringLiteral("Marks"));
    std::vector<std::shared_ptr<KQStandaloneDashItemIndicatorView>> marks;
    for (unsigned long level = 0; level < 5; ++level) {
        auto mark = KQStandaloneDashItemIndicatorView::make(Rect(10 + 40 * double(level), 10, 20, 20));
        mark->setLevel(level);
        w->contentView()->addSubview(mark);
        marks.push_back(mark);
    }
    w->contentView()->setNeedsDisplay(true);
    settle();
    host::HostWindow* h = hostOf(w);
    ASSERT_NE(h, nullptr);
    const QImage image = h->grab().toImage();
    save(image, "vector-marks");

    struct Probe {
        size_t mark;
        Point at;
        bool dark;
    };
    const Probe probes[] = {
        // Long dash (6, 9, 7, 2): its ends are inked, and nothing above it.
        {0, {6.5, 10}, true}, {0, {12.5, 10}, true}, {0, {9.5, 12.5}, false},
        // Short dash (7, 9, 5, 2): shorter than the long one on the left.
        {1, {7.5, 10}, true}, {1, {11.5, 10}, true}, {1, {6.5, 10}, false},
        // Dot (7, 7, 6, 6): filled through its centre.
        {2, {10, 10}, true}, {2, {10, 8}, true}, {2, {10, 14}, false},
        // Ring (7.5, 7.5, 5, 5) of line width 1: inked on its edge, open in the middle.
        {3, {7.5, 10}, true}, {3, {12.5, 10}, true}, {3, {10, 10}, false},
        // Small square (9, 8, 3, 3).
        {4, {10.5, 9.5}, true}, {4, {7.5, 9.5}, false}, {4, {10.5, 12.5}, false},
    };
    for (const Probe& p : probes) {
        const QColor c = pixelAt(image, h, marks[p.mark], p.at);
        if (p.dark)
            EXPECT_TRUE(isDark(c)) << "mark " << p.mark << " at " << p.at.x << "," << p.at.y << " " << c.name().toStdString();
        else
            EXPECT_TRUE(isBackground(c)) << "mark " << p.mark << " at " << p.at.x << "," << p.at.y << " "
                                         << c.name().toStdString();
    }
}

TEST_F(ItemViewsScreenshotTest, CheckedCheckboxAfterItsAnimation)
{
    auto w = showWindow(Rect(100, 200, 120, 60), QStringLiteral("Checkbox"));
    auto grey = std::make_shared<KQCheckboxButton>(Rect(10, 10, 40, 40));
    auto blue = std::make_shared<KQCheckboxButton>(Rect(70, 10, 40, 40));
    blue->setAccentColor(Color::colorWithDeviceRed(0, 0, 1, 1));
    w->contentView()->addSubview(grey);
    w->contentView()->addSubview(blue);
    grey->setChecked(true);
    blue->setChecked(true);
    ASSERT_TRUE(waitFor([&] {
        return grey->checkShapeLayer()->animations().empty() && blue->checkShapeLayer()->animations().empty();
    }));
    w->contentView()->setNeedsDisplay(true);
    settle();
    host::HostWindow* h = hostOf(w);
    ASSERT_NE(h, nullptr);
    const QImage image = h->grab().toImage();
    save(image, "checked-checkbox");

    // 40 by 40: the box is (8, 8, 24, 24), y from the top; the mark layer sits
    // at (11.5, 11) with its corners at (0.75, 9), (4.75, 17.25), (14.25, 0.75).
    const QColor lightGrey = platform::ColorBridge::toQColor(Color::lightGrayColor());
    auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
               std::abs(a.blue() - b.blue()) < 40;
    };
    auto blueish = [](const QColor& c) { return c.blue() > 150 && c.red() < 120 && c.green() < 120; };

    // Box edges: left edge at x 8, in the middle of its height.
    EXPECT_TRUE(near(pixelAt(image, h, grey, {8, 20}), lightGrey)) << pixelAt(image, h, grey, {8, 20}).name().toStdString();
    EXPECT_TRUE(blueish(pixelAt(image, h, blue, {8, 20}))) << pixelAt(image, h, blue, {8, 20}).name().toStdString();
    // Inside the box, away from the mark, the background shows.
    EXPECT_TRUE(isBackground(pixelAt(image, h, grey, {27, 27})));
    // The mark is fully stroked: its low corner and a point near its far end.
    const Point lowCorner{11.5 + 4.75, 11 + 17.25 - 0.5};
    const Point farEnd{11.5 + 13.5, 11 + 1.75};
    for (const Point& p : {lowCorner, farEnd}) {
        EXPECT_TRUE(near(pixelAt(image, h, grey, p), lightGrey)) << p.x << "," << p.y << " "
                                                                << pixelAt(image, h, grey, p).name().toStdString();
        EXPECT_TRUE(blueish(pixelAt(image, h, blue, p))) << p.x << "," << p.y << " "
                                                        << pixelAt(image, h, blue, p).name().toStdString();
    }
}
