/*
 * Checks layer geometry, the layer tree, key paths and drawing. Geometry and tree tests read
 * values back from the layers, while drawing tests render into a recording painter and inspect the
 * operations, their order and their canvas rectangles. Where blending matters, the layer is also
 * painted into a QImage through QtPainter and single pixels are compared. Canvas rectangles have
 * their origin at the top left, whichever way the painter's own y axis runs.
 */
#include "platform/ui/drawing/ColorBridge.h"
#include "platform/ui/drawing/GradientLayer.h"
#include "platform/ui/drawing/QtPainter.h"
#include "platform/ui/drawing/RecordingPainter.h"
#include "platform/ui/drawing/ShapeLayer.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Kept in the unnamed namespace because another test source defines the same function, and the two
// would clash at link time otherwise.
Color rgb(double r, double g, double b, double a = 1)
{
    return ColorBridge::fromRGBA(r, g, b, a);
}

}  // namespace

TEST(LayerTest, FrameFollowsBoundsPositionAndAnchor)
{
    auto layer = Layer::layer();
    // Setting the frame stores a size and a position; with the anchor at the centre, the position
    // is (10 + 50, 20 + 25) = (60, 45).
    layer->setFrame(Rect(10, 20, 100, 50));
    EXPECT_EQ(layer->bounds(), Rect(0, 0, 100, 50));
    EXPECT_EQ(layer->position(), (Point{60, 45}));
    // Moving the anchor leaves the position alone, so the frame shifts until its corner lies at
    // (60, 45).
    layer->setAnchorPoint({0, 0});
    EXPECT_EQ(layer->frame(), Rect(60, 45, 100, 50));
    layer->setAnchorPoint({0.5, 0.5});
    // The scale works about the anchor, here the centre: the size becomes 200 x 100 and the origin
    // (60 - 100, 45 - 50) = (-40, -5). The bounds play no part in this change.
    layer->setTransformScale(2);
    EXPECT_EQ(layer->frame(), Rect(-40, -5, 200, 100));
}

TEST(LayerTest, TreeMovesLayersAndRefusesCycles)
{
    auto root = Layer::layer();
    auto a = Layer::layer();
    auto b = Layer::layer();
    root->addSublayer(a);
    root->addSublayer(b);
    a->addSublayer(b);  // moves b under a
    ASSERT_EQ(root->sublayers().size(), 1u);
    EXPECT_EQ(a->sublayers().front(), b);
    EXPECT_EQ(b->superlayer(), a);
    // Accepting this would make root its own descendant, and a walk through the tree would not
    // end.
    b->addSublayer(root);  // root is b's ancestor: refused
    EXPECT_TRUE(b->sublayers().empty());
    b->removeFromSuperlayer();
    EXPECT_TRUE(a->sublayers().empty());
    EXPECT_EQ(b->superlayer(), nullptr);
    // The root now holds b and a. Replacing b keeps the count at two and must also clear b's link
    // to its old parent.
    root->insertSublayer(b, 0);
    root->replaceSublayer(b, Layer::layer());
    EXPECT_EQ(root->sublayers().size(), 2u);
    EXPECT_EQ(b->superlayer(), nullptr);
}

TEST(LayerTest, RenderPaintsBackgroundBorderAndSublayersAtTheirFrames)
{
    auto root = Layer::layer();
    root->setFrame(Rect(10, 10, 80, 40));
    root->setBackgroundColor(rgb(1, 0, 0));
    root->setCornerRadius(6);
    root->setBorderWidth(4);
    root->setBorderColor(rgb(0, 0.48, 1));
    auto child = Layer::layer();
    child->setFrame(Rect(5, 5, 10, 10));
    child->setBackgroundColor(rgb(0, 1, 0));
    root->addSublayer(child);
    auto hidden = Layer::layer();
    hidden->setFrame(Rect(0, 0, 5, 5));
    hidden->setBackgroundColor(rgb(0, 0, 0));
    // The hidden layer has a background colour, so if it were drawn it would show up as a fourth
    // operation.
    hidden->setHidden(true);
    root->addSublayer(hidden);

    RecordingPainter painter(Size{100, 60}, true);
    root->renderInContext(painter);
    const auto& ops = painter.operations();
    // The order is the background, then the sublayer, then the border, so a border covers
    // sublayers that reach the edge.
    ASSERT_EQ(ops.size(), 3u) << painter.dump().toStdString();
    EXPECT_EQ(ops[0].path.shapeKind(), BezierPath::ShapeKind::RoundedRect);
    EXPECT_EQ(ops[0].canvasBounds(), Rect(10, 10, 80, 40));
    // The child's (5, 5) is relative to its parent at (10, 10), which gives (15, 15) on the
    // canvas.
    EXPECT_EQ(ops[1].canvasBounds(), Rect(15, 15, 10, 10));
    EXPECT_EQ(ops[2].kind, PaintOperation::Kind::StrokePath);
    // The border lies wholly inside the layer: its centre line is inset by half the width, 2, on
    // each side, and the corner radius shrinks by the same amount from 6 to 4.
    EXPECT_EQ(ops[2].canvasBounds(), Rect(12, 12, 76, 36));
    EXPECT_EQ(ops[2].path.lineWidth(), 4);
    EXPECT_EQ(ops[2].path.xRadius(), 4);
}

TEST(LayerTest, GeometryFlippedSublayersAndOpacity)
{
    auto root = Layer::layer();
    root->setFrame(Rect(0, 0, 100, 100));
    root->setGeometryFlipped(true);
    // Opacity multiplies down the tree, so the child is drawn with 0.5 * 0.5 = 0.25. The root has
    // no background and adds no operation of its own.
    root->setOpacity(0.5f);
    auto child = Layer::layer();
    child->setFrame(Rect(0, 0, 10, 10));
    child->setBackgroundColor(rgb(0, 0, 0));
    child->setOpacity(0.5f);
    root->addSublayer(child);
    RecordingPainter painter(Size{100, 100}, false);
    root->renderInContext(painter);
    ASSERT_EQ(painter.operations().size(), 1u);
    // In an unflipped context a flipped layer puts (0, 0) at its top-left.
    EXPECT_EQ(painter.operations()[0].canvasBounds(), Rect(0, 0, 10, 10));
    EXPECT_DOUBLE_EQ(painter.operations()[0].state.alpha, 0.25);
}

TEST(LayerTest, ShapeLayerStrokesItsPathUpToStrokeEnd)
{
    // The check mark of a 20 x 20 checkbox.
    const double cw = 0.45 * 20 + 1, ch = 0.45 * 20;
    BezierPath check;
    check.moveTo({0.75, ch / 2});
    check.lineTo({0.25 * cw, ch - 0.75});
    check.lineTo({0.75 * cw, 0.75});
    auto shape = ShapeLayer::layer();
    shape->setFrame(Rect((20 - cw) / 2 + 1, (20 - ch) / 2, cw, ch));
    EXPECT_EQ(shape->frame(), Rect(6, 5.5, 10, 9));
    shape->setPath(check);
    shape->setLineWidth(1.5);
    shape->setFillColor(rgb(1, 1, 1, 0));
    shape->setStrokeColor(rgb(0.8, 0.8, 0.8));
    shape->setLineCap(QStringLiteral("round"));
    shape->setLineJoin(QStringLiteral("round"));

    RecordingPainter painter(Size{20, 20}, true);
    shape->renderInContext(painter);
    auto strokes = painter.operationsOfKind(PaintOperation::Kind::StrokePath);
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(strokes[0].path.elements(), check.elements());
    EXPECT_EQ(strokes[0].path.lineWidth(), 1.5);
    EXPECT_EQ(strokes[0].path.lineCapStyle(), LineCapStyle::Round);
    EXPECT_EQ(strokes[0].path.lineJoinStyle(), LineJoinStyle::Round);
    // The recorded bounds follow the path's points and leave out the line width, so the left edge
    // is the frame's 6 plus the first point's 0.75.
    EXPECT_EQ(strokes[0].canvasBounds().origin.x, 6 + 0.75);

    shape->setStrokeEnd(0.5);
    // The painter keeps adding to its list, so it is emptied before each new rendering.
    painter.clear();
    shape->renderInContext(painter);
    strokes = painter.operationsOfKind(PaintOperation::Kind::StrokePath);
    ASSERT_EQ(strokes.size(), 1u);
    // The whole path is 7.5 - 0.75 = 6.75 wide and its last point is the rightmost, so cutting off
    // the end must make it narrower.
    EXPECT_LT(strokes[0].path.bounds().width(), check.bounds().width());
    // At zero no stroke is recorded at all, not even an empty one that round caps would turn into
    // a dot.
    shape->setStrokeEnd(0);
    painter.clear();
    shape->renderInContext(painter);
    EXPECT_TRUE(painter.operationsOfKind(PaintOperation::Kind::StrokePath).empty());
}

TEST(LayerTest, GradientLayerPaintsItsStopsAlongUnitPoints)
{
    auto stage = GradientLayer::layer();
    stage->setFrame(Rect(0, 0, 10, 100));
    stage->setColors({rgb(0x24 / 255.0, 0x23 / 255.0, 0x61 / 255.0), rgb(0x3f / 255.0, 0x3b / 255.0, 0xab / 255.0)});
    stage->setLocations({0.4, 1.0});
    // Start and end are fractions of the layer's size: (0.5, 1) in a 10 x 100 layer is (5, 100),
    // which is the top in an unflipped painter.
    stage->setStartPoint({0.5, 1});
    stage->setEndPoint({0.5, 0});
    RecordingPainter painter(Size{10, 100}, false);
    stage->renderInContext(painter);
    const auto gradients = painter.operationsOfKind(PaintOperation::Kind::Gradient);
    ASSERT_EQ(gradients.size(), 1u);
    EXPECT_EQ(gradients[0].start, (Point{5, 100}));
    EXPECT_EQ(gradients[0].end, (Point{5, 0}));
    EXPECT_EQ(gradients[0].gradient.locations(), (QVector<double>{0.4, 1.0}));

    QImage canvas(10, 100, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixels are read.
        QtPainter qt(&canvas, Size{10, 100}, false);
        stage->renderInContext(qt);
    }
    // From the start at the top down to location 0.4 the first colour holds.
    EXPECT_EQ(canvas.pixelColor(5, 10), QColor(0x24, 0x23, 0x61));
    // The last row is about 99% of the way to the second colour, so a small tolerance is enough.
    EXPECT_NEAR(canvas.pixelColor(5, 99).blue(), 0xab, 3);
}

TEST(LayerTest, KeyPathsReadAndWriteTheModel)
{
    auto shape = ShapeLayer::layer();
    struct Case {
        const char* keyPath;
        Value value;
    };
    const std::vector<Case> cases = {
        {"opacity", Value(0.25)},          {"position.x", Value(12.0)},  {"position", Value(Point{3, 4})},
        {"transform.scale", Value(1.2)},   {"cornerRadius", Value(3.0)}, {"strokeEnd", Value(0.5)},
        {"bounds", Value(Rect(0, 0, 5, 6))},
    };
    // Each value is read back straight after it is written, so a later row such as position may
    // overwrite position.x without harm.
    for (const Case& c : cases) {
        EXPECT_TRUE(shape->setValueForKeyPath(QString::fromLatin1(c.keyPath), c.value)) << c.keyPath;
        EXPECT_EQ(shape->valueForKeyPath(QString::fromLatin1(c.keyPath)), c.value) << c.keyPath;
    }
    // An unknown key path is reported through the return value, and reading it gives a null value.
    EXPECT_FALSE(shape->setValueForKeyPath(QStringLiteral("noSuchProperty"), Value(1)));
    EXPECT_TRUE(shape->valueForKeyPath(QStringLiteral("noSuchProperty")).isNull());
}

TEST(LayerTest, GradientMaskFadesTheLayerOut)
{
    // A fade-out to the right, as the text-field masks do.
    auto layer = Layer::layer();
    layer->setFrame(Rect(0, 0, 100, 10));
    layer->setBackgroundColor(rgb(1, 0, 0));
    auto mask = GradientLayer::layer();
    mask->setFrame(Rect(0, 0, 100, 10));
    // Only the alpha differs between the stops: opaque up to the middle, then falling to zero at
    // the right edge.
    mask->setColors({rgb(1, 1, 1, 1), rgb(1, 1, 1, 1), rgb(1, 1, 1, 0)});
    mask->setLocations({0, 0.5, 1.0});
    mask->setStartPoint({0, 0.5});
    mask->setEndPoint({1, 0.5});
    layer->setMask(mask);
    EXPECT_EQ(layer->mask(), mask);

    QImage canvas(100, 10, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QtPainter painter(&canvas, Size{100, 10}, false);
        layer->renderInContext(painter);
    }
    const QImage straight = canvas.convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(straight.pixelColor(10, 5), QColor(255, 0, 0));
    // Column 75 is halfway between the stops at 0.5 and 1.0, so about half of 255 remains.
    EXPECT_NEAR(straight.pixelColor(75, 5).alpha(), 128, 8);
    EXPECT_LT(straight.pixelColor(99, 5).alpha(), 8);
}
