#include "platform/core/text/Color.h"
#include "platform/ui/drawing/GradientLayer.h"
#include "platform/ui/drawing/Painter.h"
#include "platform/ui/views/View.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Fills its bounds in one colour.
class FilledView : public View {
public:
    FilledView(Rect frame, Color color) : View(frame), color_(color) {}
    void drawRect(Painter& painter, Rect) override
    {
        painter.setFillColor(color_);
        painter.fillRect(bounds());
    }

private:
    Color color_;
};

QImage snapshot(View& view)
{
    BitmapImageRep rep = view.bitmapImageRepForCachingDisplayInRect(view.bounds());
    view.cacheDisplayInRect_toBitmapImageRep(view.bounds(), rep);
    return rep.bitmap();
}

TEST(ViewLayerMaskTest, TheBackingLayersMaskCoversTheViewsDrawingAndItsSubviews)
{
    auto view = std::make_shared<FilledView>(Rect(0, 0, 100, 40), Color::colorWithDeviceRed(1, 0, 0, 1));
    auto sub = std::make_shared<FilledView>(Rect(0, 0, 100, 10), Color::colorWithDeviceRed(0, 1, 0, 1));
    view->addSubview(sub);
    view->setWantsLayer(true);
    // Opaque up to 40 percent of the width, clear from 60 percent.
    auto mask = GradientLayer::layer();
    mask->setFrame(Rect(0, 0, 100, 40));
    mask->setColors({Color::blackColor(), Color::clearColor()});
    mask->setLocations({0.4, 0.6});
    mask->setStartPoint(Point{0, 0.5});
    mask->setEndPoint(Point{1, 0.5});
    view->layer()->setMask(mask);

    const QImage image = snapshot(*view);
    // Top rows: the view's own drawing; bottom rows: the subview (y up).
    EXPECT_EQ(image.pixelColor(20, 5), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(80, 5).alpha(), 0);
    EXPECT_EQ(image.pixelColor(20, 35), QColor(0, 255, 0));
    EXPECT_EQ(image.pixelColor(80, 35).alpha(), 0);
    // Drawing leaves the mask where it was.
    EXPECT_EQ(view->layer()->mask(), mask);

    // Without the mask everything shows again.
    view->layer()->setMask(nullptr);
    EXPECT_EQ(snapshot(*view).pixelColor(80, 5), QColor(255, 0, 0));
}

}  // namespace
