/*
 * Checks how views paint, first through a RecordingPainter that keeps each operation for
 * inspection and then through bitmaps whose pixels are sampled. The small view classes either fill
 * one rectangle in red or count which drawing hook was called, so a test can tell who painted and
 * where. Rects are given in view coordinates, which may run upwards, while recorded bounds and
 * image pixels count from the top row down; most expected numbers come from that conversion. The
 * later tests add layers, whose frame and opacity follow the view.
 */
#include "platform/core/text/Color.h"
#include "platform/ui/drawing/Layer.h"
#include "platform/ui/drawing/RecordingPainter.h"
#include "platform/ui/views/View.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Paints one red rectangle and ignores the dirty rect it is passed, so each drawRect call records
// exactly one fill, in the view's own coordinates.
class FillView : public View {
public:
    FillView(Rect frame, bool flipped, Rect fill) : View(frame), flipped_(flipped), fill_(fill) {}
    bool isFlipped() const override { return flipped_; }
    void drawRect(Painter& painter, Rect) override
    {
        painter.setFillColor(Color::colorWithDeviceRed(1, 0, 0, 1));
        painter.fillRect(fill_);
    }

private:
    bool flipped_;
    Rect fill_;
};

// Asks for updateLayer in place of drawRect; the two counters show which path a display took. It
// paints nothing itself, so in a snapshot its colours come from its layer alone.
class LayerView : public View {
public:
    using View::View;
    bool wantsUpdateLayer() const override { return true; }
    void updateLayer() override { ++updates; }
    void drawRect(Painter&, Rect) override { ++draws; }
    int updates = 0;
    int draws = 0;
};

}  // namespace

TEST(ViewDrawing, SubviewsDrawInTheirOwnCoordinatesOnTopOfTheirSuperview)
{
    auto root = std::make_shared<FillView>(Rect(0, 0, 100, 100), false, Rect(0, 0, 100, 100));
    // The root is unflipped and 100 high, so this view covers 20 to 60 from the bottom, and its
    // top edge lies 100 - 60 = 40 below the canvas top.
    auto flipped = std::make_shared<FillView>(Rect(10, 20, 30, 40), true, Rect(0, 0, 10, 10));
    // Its superview is flipped, so y = 10 counts downwards: the view spans canvas rows 50 to 70.
    // Its own y runs upwards again, which puts the 5 high fill at 70 - 5 = 65.
    auto unflipped = std::make_shared<FillView>(Rect(0, 10, 20, 20), false, Rect(0, 0, 5, 5));
    auto hidden = std::make_shared<FillView>(Rect(0, 0, 50, 50), false, Rect(0, 0, 50, 50));
    root->addSubview(flipped);
    flipped->addSubview(unflipped);
    root->addSubview(hidden);
    hidden->setHidden(true);
    flipped->setAlphaValue(0.5);
    flipped->setClipsToBounds(true);
    root->setNeedsDisplay(true);

    RecordingPainter painter(Size{100, 100}, false);
    root->displayRectIgnoringOpacity(root->bounds(), painter);
    const auto fills = painter.operationsOfKind(PaintOperation::Kind::FillPath);
    // Three fills for four views: the hidden one must not reach the painter at all.
    ASSERT_EQ(fills.size(), 3u);
    EXPECT_EQ(fills[0].canvasBounds(), Rect(0, 0, 100, 100));
    // The flipped view's top-left corner: 10 from the left, 40 from the top.
    EXPECT_EQ(fills[1].canvasBounds(), Rect(10, 40, 10, 10));
    EXPECT_DOUBLE_EQ(fills[1].state.alpha, 0.5);
    EXPECT_TRUE(fills[1].state.clip.has_value());
    // An unflipped view 10 below the top of the flipped one: its bottom-left square.
    EXPECT_EQ(fills[2].canvasBounds(), Rect(10, 65, 5, 5));
    // Displaying clears the request made above, and the painter's saved states must be balanced
    // again after the nested views.
    EXPECT_FALSE(root->needsDisplay());
    EXPECT_EQ(hidden->drawCount(), 0);
    EXPECT_EQ(painter.graphicsStateDepth(), 0);
}

TEST(ViewDrawing, SnapshotsCacheTheViewIntoABitmap)
{
    // The fill covers y 0 to 5 of an unflipped view 10 high, which is rows 5 to 9 of the image.
    auto view = std::make_shared<FillView>(Rect(0, 0, 20, 10), false, Rect(0, 0, 20, 5));
    BitmapImageRep rep = view->bitmapImageRepForCachingDisplayInRect(view->bounds());
    EXPECT_EQ(rep.pixelsWide(), 20);
    EXPECT_EQ(rep.pixelsHigh(), 10);
    view->cacheDisplayInRect_toBitmapImageRep(view->bounds(), rep);
    const QImage image = rep.bitmap();
    EXPECT_EQ(QColor(image.pixel(0, 9)), QColor(255, 0, 0));  // the lower half, in an unflipped view
    // Row 0 lies above the fill; pixels the view does not paint stay transparent in the cached
    // bitmap.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
}

TEST(ViewDrawing, LayerBackedViewsUpdateTheirLayer)
{
    auto view = std::make_shared<LayerView>(Rect(5, 6, 30, 20));
    EXPECT_FALSE(view->layer());
    // The layer exists only from here on and takes over the frame the view already has; later
    // frame and alpha changes must be passed on to it.
    view->setWantsLayer(true);
    ASSERT_TRUE(view->layer());
    EXPECT_EQ(view->layer()->frame(), Rect(5, 6, 30, 20));
    view->setFrame(Rect(0, 0, 40, 10));
    EXPECT_EQ(view->layer()->frame(), Rect(0, 0, 40, 10));
    view->setAlphaValue(0.25);
    EXPECT_FLOAT_EQ(view->layer()->opacity(), 0.25f);
    view->setNeedsDisplay(true);
    EXPECT_TRUE(view->layer()->needsDisplay());
    RecordingPainter painter(Size{40, 10});
    view->displayRectIgnoringOpacity(view->bounds(), painter);
    EXPECT_EQ(view->updates, 1);
    EXPECT_EQ(view->draws, 0);
    view->displayIfNeeded();  // nothing left to do
    EXPECT_EQ(view->updates, 1);
}

TEST(ViewDrawing, ALayerBackedViewPaintsItsWholeLayerTree)
{
    auto root = std::make_shared<View>(Rect(0, 0, 40, 40));
    auto box = std::make_shared<LayerView>(Rect(10, 10, 20, 20));
    root->addSubview(box);
    // The layer has to be there before its colours, border and sublayer can be set.
    box->setWantsLayer(true);
    box->layer()->setBackgroundColor(Color::colorWithDeviceRed(0, 0, 1, 1));
    box->layer()->setBorderWidth(2);
    box->layer()->setBorderColor(Color::colorWithDeviceRed(0, 1, 0, 1));
    auto check = Layer::layer();
    // The box covers image pixels 10 to 29 both ways, so this sublayer covers 15 to 24. The 2 wide
    // border takes 10 and 11, leaving 12 to 14 as plain background, where the sample at x = 13
    // falls.
    check->setFrame(Rect(5, 5, 10, 10));
    check->setBackgroundColor(Color::colorWithDeviceRed(1, 0, 0, 1));
    box->layer()->addSublayer(check);
    const auto snapshot = [&] {
        BitmapImageRep rep = root->bitmapImageRepForCachingDisplayInRect(root->bounds());
        root->cacheDisplayInRect_toBitmapImageRep(root->bounds(), rep);
        return rep.bitmap();
    };

    const QImage image = snapshot();
    struct Sample {
        const char* what;
        int x, y;  // image pixels, top row first
        QColor colour;
    };
    const Sample samples[] = {
        {"sublayer", 20, 20, QColor(255, 0, 0)},
        {"border", 10, 20, QColor(0, 255, 0)},
        {"background", 13, 20, QColor(0, 0, 255)},
        {"outside", 5, 5, QColor(0, 0, 0, 0)},
    };
    for (const auto& s : samples) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(image.pixelColor(s.x, s.y), s.colour);
    }

    // The layer's opacity mirrors the view's alpha, which counts once.
    box->setAlphaValue(0.5);
    // Half of 255 is about 128. If the view's alpha and the layer's opacity were both applied, the
    // result would be about 64, well outside the tolerance.
    EXPECT_NEAR(snapshot().pixelColor(13, 20).alpha(), 128, 2);
    EXPECT_FLOAT_EQ(box->layer()->opacity(), 0.5f);
}

TEST(ViewDrawing, ALayerBackedViewsOwnDrawingIsItsLayersContent)
{
    // A view filling its whole bounds, on a layer with rounded, clipping
    // corners and a border: the fill is cut at the corners and lies under
    // the border.
    auto root = std::make_shared<View>(Rect(0, 0, 40, 40));
    auto label = std::make_shared<FillView>(Rect(10, 10, 20, 20), false, Rect(0, 0, 20, 20));
    root->addSubview(label);
    label->setWantsLayer(true);
    label->layer()->setCornerRadius(5);
    label->layer()->setMasksToBounds(true);
    label->layer()->setBorderWidth(2);
    label->layer()->setBorderColor(Color::colorWithDeviceRed(0, 1, 0, 1));
    BitmapImageRep rep = root->bitmapImageRepForCachingDisplayInRect(root->bounds());
    root->cacheDisplayInRect_toBitmapImageRep(root->bounds(), rep);
    const QImage image = rep.bitmap();

    EXPECT_EQ(image.pixelColor(20, 20), QColor(255, 0, 0)) << "the view's fill inside";
    EXPECT_EQ(image.pixelColor(10, 20), QColor(0, 255, 0)) << "the border over the fill";
    // With a radius of 5 the arc's centre is 5 in from each edge. The corner pixel's middle is
    // about 6.4 away from it, so it falls outside the rounded shape.
    EXPECT_EQ(image.pixelColor(10, 10).alpha(), 0) << "the corner cut away";
    // The view draws once for the snapshot: its drawing becomes the layer's content and is not
    // painted a second time beside it.
    EXPECT_EQ(label->drawCount(), 1);
}
