#include "tests/host/qt/HostFixture.h"

#include "items/KQInlineImageView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextField.h"
#include "tests/items/FakeImageItem.h"

#include <QBuffer>
#include <QImage>

#include <cstdlib>

namespace {

using platform::Point;
using platform::Rect;

const QColor kOverlay(0x1b, 0x9f, 0xfc);
const QColor kImage(40, 170, 60);

// The device pixel under a point of a view (window at scale 1).
QColor pixelAt(const QImage& image, host::HostWindow* h, const std::shared_ptr<platform::View>& view, Point p)
{
    const QPointF at = h->toWidget(view->convertRect_toView(Rect(p.x, p.y, 0, 0), nullptr)).topLeft();
    return QColor(image.pixel(int(at.x()), int(at.y())));
}

bool near(const QColor& a, const QColor& b, int tolerance = 10)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

void save(const QImage& image, const char* name)
{
    image.save(QStringLiteral(KQ_ITEMS_SCREENSHOT_DIR "/") + QString::fromUtf8(name) + QStringLiteral(".png"));
    // A larger copy to look at; the checks use the real pixels.
    image.scaled(image.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .save(QStringLiteral(KQ_ITEMS_SCREENSHOT_DIR "/") + QString::fromUtf8(name) + QStringLiteral("-x3.png"));
}

class InlineImageScreenshotTest : public HostFixture {};

}  // namespace

TEST_F(InlineImageScreenshotTest, SelectedImageShowsFrameDragCornerRemoveButtonAndType)
{
    auto w = showWindow(Rect(100, 200, 260, 180), QStringLiteral("Image"));
    QImage bitmap(200, 120, QImage::Format_ARGB32);
    bitmap.fill(kImage);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    bitmap.save(&buffer, "PNG");

    auto view = std::make_shared<KQInlineImageView>();
    view->setFrame(Rect(30, 30, 200, 120));
    view->setImage(platform::Image::fromQImage(bitmap));
    auto item = std::make_shared<FakeImageItem>();
    item->add(view, png, QStringLiteral("png"));
    view->setItem(item);
    w->contentView()->addSubview(view);
    w->contentView()->setNeedsDisplay(true);
    settle();
    host::HostWindow* h = hostOf(w);
    ASSERT_NE(h, nullptr);

    const QImage plain = h->grab().toImage();
    save(plain, "inline-image-unselected");
    EXPECT_TRUE(near(pixelAt(plain, h, view, {1.5, 60.5}), kImage)) << "no frame while unselected";
    EXPECT_TRUE(near(pixelAt(plain, h, view, {198.5, 3.5}), kImage)) << "no drag corner while unselected";

    w->makeFirstResponder(view);
    view->layoutSubtreeIfNeeded();
    view->setNeedsDisplay(true);
    settle();
    const QImage image = h->grab().toImage();
    save(image, "inline-image-selected");

    // The frame runs 2 points wide just inside every edge.
    for (Point p : {Point{1.5, 60.5}, Point{0.5, 60.5}, Point{198.5, 60.5}, Point{100.5, 118.5}, Point{100.5, 1.5}})
        EXPECT_TRUE(near(pixelAt(image, h, view, p), kOverlay)) << p.x << ", " << p.y;
    EXPECT_TRUE(near(pixelAt(image, h, view, {3.5, 60.5}), kImage)) << "the frame is 2 points wide";
    EXPECT_TRUE(near(pixelAt(image, h, view, {100.5, 60.5}), kImage));

    // Drag corner at the bottom right: its right edge in the overlay colour,
    // white between the two triangles, the image again above the corner.
    EXPECT_TRUE(near(pixelAt(image, h, view, {197.5, 8.5}), kOverlay));
    EXPECT_GT(qGray(pixelAt(image, h, view, {192.5, 5.5}).rgb()), 225) << "white inside the outer triangle";
    EXPECT_TRUE(near(pixelAt(image, h, view, {180.5, 20.5}), kImage));
    EXPECT_TRUE(near(pixelAt(image, h, view, {185.5, 5.5}), kImage)) << "left of the corner's slope";

    // Remove button 10 points in from the top left: the art differs from the image.
    const Rect button = view->removeButton()->frame();
    int changed = 0;
    for (double y = button.minY() + 0.5; y < button.maxY(); y += 1)
        for (double x = button.minX() + 0.5; x < button.maxX(); x += 1)
            changed += !near(pixelAt(image, h, view, {x, y}), kImage, 30);
    EXPECT_GT(changed, 40);

    // Type label "PNG": overlay background with white text, right of the button.
    const Rect label = view->typeLabel()->frame();
    EXPECT_GT(label.minX(), button.maxX());
    EXPECT_NEAR(label.maxY(), 120 - 6, 0.5);
    int overlay = 0, white = 0;
    for (double y = label.minY() + 0.5; y < label.maxY(); y += 1)
        for (double x = label.minX() + 0.5; x < label.maxX(); x += 1) {
            const QColor c = pixelAt(image, h, view, {x, y});
            overlay += near(c, kOverlay, 12);
            white += qGray(c.rgb()) > 230;
        }
    EXPECT_GT(overlay, int(label.size.width * label.size.height / 3));
    EXPECT_GT(white, 10);
}
