/*
 * Checks that painter calls end up at the right place, in the right colour and in the right state.
 * RecordingPainter turns calls into a list of operations with canvas rectangles, while QtPainter
 * paints the same calls into a QImage whose pixels are sampled. Several tests feed both painters
 * and use the recorded rectangle to choose the pixels. Many run once flipped and once unflipped,
 * because user coordinates change meaning between the two while canvas coordinates start at the
 * top left in both. QtPainter objects live in an inner scope, so that painting has ended before
 * the image is read.
 */
#include "platform/core/text/AttributedString.h"
#include "platform/core/text/Font.h"
#include "platform/core/text/TextAttributes.h"
#include "platform/ui/drawing/ColorBridge.h"
#include "platform/ui/drawing/PDFWriter.h"
#include "platform/ui/drawing/QtPainter.h"
#include "platform/ui/drawing/RecordingPainter.h"

#include <QImage>
#include <functional>
#include <gtest/gtest.h>

using namespace platform;

namespace {

Color rgb(double r, double g, double b, double a = 1)
{
    return ColorBridge::fromRGBA(r, g, b, a);
}

// The fill is needed because a new QImage has undefined contents, and the tests take alpha 0 to
// mean that nothing was painted.
QImage blankCanvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Coordinates are cut down to whole pixels, so 49.5 reads row 49, and they must lie inside the
// image. Converting to straight alpha lets a colour be compared apart from its coverage.
QColor at(const QImage& image, double x, double y)
{
    return image.convertToFormat(QImage::Format_ARGB32).pixelColor(int(x), int(y));
}

// The thresholds accept small rounding from blending but reject pixels that are only partly
// covered, such as antialiased edges.
bool isRed(const QColor& c)
{
    return c.red() > 200 && c.green() < 50 && c.blue() < 50 && c.alpha() > 200;
}

// The draw function takes the Painter base class, so one case can be run against the recorder and
// against the real painter. The other fields say what the recorder should report.
struct DrawCase {
    const char* name;
    std::function<void(Painter&)> draw;
    BezierPath::ShapeKind shape;
    Rect userBounds;  // in the view's coordinates
    bool stroked;
};

// Shapes the views draw, in a 100 x 50 view.
std::vector<DrawCase> drawCases()
{
    // Each case must make exactly one painting call, since the tests look at a single operation.
    // For the stroked cases the bounds are those of the path itself, without the line width.
    return {
        {"checkbox box", [](Painter& p) { p.strokeRoundedRect(Rect(4, 4, 12, 12), 2, 2, 1); },
         BezierPath::ShapeKind::RoundedRect, Rect(4, 4, 12, 12), true},
        {"bordered view", [](Painter& p) { p.strokeRect(Rect(1, 1, 98, 48), 2); }, BezierPath::ShapeKind::Rect,
         Rect(1, 1, 98, 48), true},
        {"band", [](Painter& p) { p.fillRect(Rect(10, 30, 40, 8)); }, BezierPath::ShapeKind::Rect, Rect(10, 30, 40, 8),
         false},
        {"category shape", [](Painter& p) { p.fillRoundedRect(Rect(60, 5, 30, 20), 4, 4); },
         BezierPath::ShapeKind::RoundedRect, Rect(60, 5, 30, 20), false},
        {"level dot", [](Painter& p) { p.fillOval(Rect(20, 10, 10, 10)); }, BezierPath::ShapeKind::Oval,
         Rect(20, 10, 10, 10), false},
        {"triangle",
         [](Painter& p) {
             // Built point by point, the path is reported as General; its bounds run from x 70 to
             // 90 and y 30 to 45.
             BezierPath path;
             path.moveTo({70, 30});
             path.lineTo({90, 30});
             path.lineTo({80, 45});
             path.closePath();
             p.fill(path);
         },
         BezierPath::ShapeKind::General, Rect(70, 30, 20, 15), false},
    };
}

}  // namespace

TEST(RecordingPainterTest, GeometryOfTheCallsInFlippedAndUnflippedViews)
{
    for (bool flipped : {false, true}) {
        for (const DrawCase& c : drawCases()) {
            RecordingPainter painter(Size{100, 50}, flipped);
            painter.setColor(rgb(1, 0, 0));
            c.draw(painter);
            ASSERT_EQ(painter.operations().size(), 1u) << c.name;
            const PaintOperation& op = painter.operations().front();
            EXPECT_EQ(op.kind, c.stroked ? PaintOperation::Kind::StrokePath : PaintOperation::Kind::FillPath) << c.name;
            EXPECT_EQ(op.path.shapeKind(), c.shape) << c.name;
            EXPECT_EQ(op.userBounds(), c.userBounds) << c.name << " " << op.description().toStdString();
            EXPECT_EQ(op.state.flipped, flipped);
            // On the canvas (top-left origin) an unflipped view's y runs upwards.
            const Rect b = c.userBounds;
            // Mirroring swaps the top and bottom edges: the band at y 30 with height 8 ends at 38,
            // so unflipped it starts at canvas y 50 - 38 = 12. The x values and the size do not
            // change.
            const Rect expected = flipped ? b : Rect(b.minX(), 50 - b.maxY(), b.width(), b.height());
            EXPECT_EQ(op.canvasBounds(), expected) << c.name << (flipped ? " flipped" : " unflipped");
        }
    }
    // No colour is set on this painter, so the description also shows that black is the starting
    // colour. The text is compared whole, and a change to its format has to be made here too.
    RecordingPainter painter;
    painter.strokeRoundedRect(Rect(4, 4, 12, 12), 2, 2, 1);
    const PaintOperation& box = painter.operations().front();
    EXPECT_EQ(box.path.xRadius(), 2);
    EXPECT_EQ(box.path.lineWidth(), 1);
    EXPECT_EQ(box.description(), QStringLiteral("stroke roundedRect {{4, 4}, {12, 12}} r=2,2 w=1 #000000"));
}

TEST(QtPainterTest, SameCallsPaintWhereTheRecordingSays)
{
    for (bool flipped : {false, true}) {
        for (const DrawCase& c : drawCases()) {
            // The middle of an outlined shape is empty, so the centre sample below would fail for
            // strokes; they have their own test.
            if (c.stroked)
                continue;
            QImage canvas = blankCanvas(100, 50);
            RecordingPainter recorder(Size{100, 50}, flipped);
            {
                QtPainter painter(&canvas, Size{100, 50}, flipped);
                painter.setColor(rgb(1, 0, 0));
                recorder.setColor(rgb(1, 0, 0));
                c.draw(painter);
                c.draw(recorder);
            }
            // The recorder decides where to look, so this test fails if the two painters disagree
            // about the flip. The samples two pixels to the left and right show that the shape is
            // not wider than recorded.
            const Rect r = recorder.operations().front().canvasBounds();
            EXPECT_TRUE(isRed(at(canvas, r.midX(), r.midY())))
                << c.name << (flipped ? " flipped" : " unflipped");
            EXPECT_EQ(at(canvas, r.minX() - 2, r.midY()).alpha(), 0) << c.name;
            EXPECT_EQ(at(canvas, r.maxX() + 2, r.midY()).alpha(), 0) << c.name;
        }
    }
}

TEST(QtPainterTest, StrokesMatchTheRecordedRectangle)
{
    for (bool flipped : {false, true}) {
        QImage canvas = blankCanvas(100, 50);
        {
            QtPainter painter(&canvas, Size{100, 50}, flipped);
            painter.setStrokeColor(rgb(1, 0, 0));
            // The rectangle is inset by half the line width, so the stroke just reaches all four
            // canvas edges: on the right, 1 + 98 + 1 = 100. It is also symmetric, which is why
            // both orientations share the same samples.
            painter.strokeRect(Rect(1, 1, 98, 48), 2);
        }
        // A 2-point line centred on the edge covers 0...2 on every side.
        EXPECT_TRUE(isRed(at(canvas, 50, 0.5)));
        EXPECT_TRUE(isRed(at(canvas, 50, 49.5)));
        EXPECT_TRUE(isRed(at(canvas, 0.5, 25)));
        EXPECT_EQ(at(canvas, 50, 25).alpha(), 0);
        EXPECT_EQ(at(canvas, 50, 3).alpha(), 0);
    }
}

TEST(PainterTest, GraphicsStateStack)
{
    RecordingPainter painter(Size{100, 100}, false);
    painter.setColor(rgb(1, 0, 0));
    painter.saveGraphicsState();
    painter.setColor(rgb(0, 0, 1));
    // The offset moves the fill to y 20 to 25 in user space, which is 100 - 25 = 75 on the canvas.
    // The clip set next goes through the same transform, so it gets the same rectangle.
    painter.translate(10, 20);
    painter.clipToRect(Rect(0, 0, 5, 5));
    painter.setCompositingOperation(CompositingOperation::SourceAtop);
    painter.fillRect(Rect(0, 0, 5, 5));
    // This must bring back colour, transform, clip and compositing together; the second fill
    // checks each of them, its canvas y being 100 - 5 = 95 again.
    painter.restoreGraphicsState();
    painter.restoreGraphicsState();  // unbalanced: ignored
    painter.fillRect(Rect(0, 0, 5, 5));

    const auto& ops = painter.operations();
    ASSERT_EQ(ops.size(), 2u);
    // An operation keeps the state in force when it was recorded, so the restore does not alter
    // it.
    EXPECT_TRUE(ColorBridge::equal(ops[0].color(), rgb(0, 0, 1)));
    EXPECT_EQ(ops[0].state.compositingOperation, CompositingOperation::SourceAtop);
    EXPECT_EQ(ops[0].canvasBounds(), Rect(10, 75, 5, 5));
    ASSERT_TRUE(ops[0].state.clip.has_value());
    EXPECT_EQ(ops[0].state.clip->boundingRect(), QRectF(10, 75, 5, 5));
    EXPECT_TRUE(ColorBridge::equal(ops[1].color(), rgb(1, 0, 0)));
    EXPECT_EQ(ops[1].state.compositingOperation, CompositingOperation::SourceOver);
    EXPECT_FALSE(ops[1].state.clip.has_value());
    EXPECT_EQ(ops[1].canvasBounds(), Rect(0, 95, 5, 5));
    EXPECT_EQ(painter.graphicsStateDepth(), 0);
}

TEST(QtPainterTest, ImagesStayUprightInBothOrientations)
{
    // Red on top and blue below make an upside-down image visible, which a plain colour would
    // hide.
    QImage source(2, 2, QImage::Format_ARGB32);
    source.setPixelColor(0, 0, Qt::red);
    source.setPixelColor(1, 0, Qt::red);
    source.setPixelColor(0, 1, Qt::blue);
    source.setPixelColor(1, 1, Qt::blue);
    const Image image = Image::fromQImage(source);
    for (bool flipped : {false, true}) {
        QImage canvas = blankCanvas(20, 20);
        RecordingPainter recorder(Size{20, 20}, flipped);
        {
            QtPainter painter(&canvas, Size{20, 20}, flipped);
            painter.drawImage(image, Rect(0, 0, 10, 10));
            recorder.drawImage(image, Rect(0, 0, 10, 10));
        }
        const Rect r = recorder.operations().front().canvasBounds();
        // The rectangle at user y 0 lies at the bottom of an unflipped canvas, so it moves, but
        // the image inside it must not turn over.
        EXPECT_EQ(r, flipped ? Rect(0, 0, 10, 10) : Rect(0, 10, 10, 10));
        // Sampling one pixel in from the top and bottom edges avoids the middle, where scaling 2
        // pixels up to 10 may mix the colours.
        EXPECT_TRUE(isRed(at(canvas, r.midX(), r.minY() + 1))) << flipped;
        EXPECT_EQ(at(canvas, r.midX(), r.maxY() - 1), QColor(Qt::blue)) << flipped;
    }
}

TEST(QtPainterTest, CompositingSourceAtopKeepsTheShape)
{
    QImage canvas = blankCanvas(20, 10);
    {
        QtPainter painter(&canvas, Size{20, 10}, true);
        painter.setColor(rgb(0, 0, 1));
        painter.fillRect(Rect(0, 0, 10, 10));
        // This mode paints only where something is already there. The red fill covers all 20
        // columns but shows in the 10 that were blue.
        painter.setCompositingOperation(CompositingOperation::SourceAtop);
        painter.setColor(rgb(1, 0, 0));
        painter.fillRect(Rect(0, 0, 20, 10));
    }
    EXPECT_TRUE(isRed(at(canvas, 5, 5)));
    EXPECT_EQ(at(canvas, 15, 5).alpha(), 0);
}

TEST(QtPainterTest, DashesWithPhase)
{
    struct Case {
        double phase;
        double on;   // an x inside a dash
        double off;  // an x inside a gap
    };
    // With a dash of 6 and a gap of 4, phase 0 paints x 0 to 6 and skips 6 to 10. Phase 3 starts
    // halfway through the dash, so it paints 0 to 3 and skips 3 to 7.
    for (const Case& c : std::vector<Case>{{0, 3, 8}, {3, 1, 5}}) {
        QImage canvas = blankCanvas(40, 10);
        {
            QtPainter painter(&canvas, Size{40, 10}, true);
            painter.setStrokeColor(rgb(1, 0, 0));
            BezierPath line = BezierPath::line({0, 5}, {40, 5});
            // A width other than 1 matters because Qt measures dashes in pen widths. Lengths
            // passed on unscaled would give a 12 point dash, and x 8 would be painted.
            line.setLineWidth(2);
            line.setLineDash({6, 4}, c.phase);
            painter.stroke(line);
        }
        EXPECT_TRUE(isRed(at(canvas, c.on, 5))) << c.phase;
        EXPECT_EQ(at(canvas, c.off, 5).alpha(), 0) << c.phase;
    }
}

TEST(QtPainterTest, ShadowOffsetIsUnflippedAndBlurSpreadsIt)
{
    for (bool flipped : {false, true}) {
        QImage canvas = blankCanvas(40, 40);
        {
            QtPainter painter(&canvas, Size{40, 40}, flipped);
            // A negative height means downwards on screen whether or not the view is flipped.
            // Without blur, the shadow is an exact copy moved by 5, so its colour can be compared
            // exactly.
            painter.setShadow(Shadow{rgb(0, 0, 0, 1), 0, Size{0, -5}});
            painter.setColor(rgb(1, 0, 0));
            painter.fillRect(Rect(10, 10, 20, 20));
        }
        // The rectangle covers canvas y 10...30 either way; the shadow shows
        // below it on screen (y 30...35), never above.
        EXPECT_TRUE(isRed(at(canvas, 20, 20)));
        EXPECT_EQ(at(canvas, 20, 32), QColor(0, 0, 0)) << flipped;
        EXPECT_EQ(at(canvas, 20, 8).alpha(), 0) << flipped;
    }
    QImage blurred = blankCanvas(40, 40);
    {
        QtPainter painter(&blurred, Size{40, 40}, true);
        // With no offset, what shows outside the rectangle comes from the blur alone: partly
        // covered 2 pixels above the edge, and gone 10 pixels above it.
        painter.setShadow(Shadow{rgb(0, 0, 0, 1), 8, Size{0, 0}});
        painter.setColor(rgb(1, 0, 0));
        painter.fillRect(Rect(10, 10, 20, 20));
    }
    const QColor edge = at(blurred, 20, 8);
    EXPECT_GT(edge.alpha(), 0);
    EXPECT_LT(edge.alpha(), 255);
    EXPECT_EQ(at(blurred, 20, 0).alpha(), 0);
}

TEST(QtPainterTest, ShadowTakesItsColourOnceAndReachesTheCanvasEdge)
{
    // A half-transparent blue shadow of a red square touching the right
    // edge: the shadow keeps the colour's own alpha (not its square), and
    // the blur still spreads along the edge the square touches.
    QImage canvas = blankCanvas(40, 40);
    {
        QtPainter painter(&canvas, Size{40, 40}, true);
        // The shadow covers y 16 to 36, and the square hides it down to 30, so row 33 shows the
        // shadow alone. Its alpha should be 0.5 * 255, about 128; applying the alpha twice would
        // give about 64.
        painter.setShadow(Shadow{rgb(0, 0, 1, 0.5), 0, Size{0, -6}});
        painter.setColor(rgb(1, 0, 0));
        painter.fillRect(Rect(20, 10, 20, 20));
    }
    const QColor shadow = at(canvas, 30, 33);
    EXPECT_NEAR(shadow.alpha(), 128, 2);
    EXPECT_EQ(shadow.blue(), 255);
    EXPECT_EQ(shadow.red(), 0);
    EXPECT_TRUE(isRed(at(canvas, 39, 20)));

    QImage blurred = blankCanvas(40, 40);
    {
        QtPainter painter(&blurred, Size{40, 40}, true);
        // The blurred shadow ends at y 36 before spreading. The sample at (39, 37) is just past
        // that, in the last column, where a blur that treats the canvas edge as empty would be
        // weakest.
        painter.setShadow(Shadow{rgb(0, 0, 0, 1), 6, Size{0, -6}});
        painter.setColor(rgb(1, 0, 0));
        painter.fillRect(Rect(20, 10, 20, 20));
    }
    EXPECT_GT(at(blurred, 39, 37).alpha(), 0);
    EXPECT_GT(at(blurred, 17, 20).alpha(), 0);
    EXPECT_EQ(at(blurred, 5, 20).alpha(), 0);

    // A clipped shape casts the shadow of what is left of it, which spreads
    // past the clip; a shape clipped away casts none.
    QImage clipped = blankCanvas(60, 60);
    {
        QtPainter painter(&clipped, Size{60, 60}, true);
        painter.setShadow(Shadow{rgb(0, 0, 0, 1), 6, Size{0, -6}});
        painter.setColor(rgb(1, 0, 0));
        painter.saveGraphicsState();
        painter.clipToRect(Rect(20, 20, 20, 20));
        // The fill covers the canvas, but the clip leaves a square from 20 to 40. Its shadow,
        // moved down by 6, ends around y 46, where the blur still leaves roughly half the alpha.
        painter.fillRect(Rect(0, 0, 60, 60));
        // Dropping the first clip lets the next one stand alone instead of being intersected with
        // it.
        painter.restoreGraphicsState();
        painter.clipToRect(Rect(0, 0, 5, 5));
        painter.fillRect(Rect(50, 50, 10, 10));
    }
    EXPECT_TRUE(isRed(at(clipped, 30, 30)));
    EXPECT_EQ(at(clipped, 10, 30).alpha(), 0);
    EXPECT_EQ(at(clipped, 30, 46).red(), 0);
    EXPECT_GT(at(clipped, 30, 46).alpha(), 100);
    // Three pixels left of the clip there is shadow but no fill, so the clip must apply to the
    // shape and not to its shadow.
    EXPECT_GT(at(clipped, 17, 30).alpha(), 0);
    EXPECT_EQ(at(clipped, 2, 2).alpha(), 0);
}

TEST(ShadowTest, CurrentSystemsHalveAlphaAndBlur)
{
    // The uniform black shadow of the preview tiles: alpha 0.2, radius 2, offset y 2.
    const Shadow shadow =
        Shadow::withCurrentSystemScale(Color::colorWithCalibratedWhite(0, 0.2), 2.0, Size{0, -2.0});
    // The expected numbers below depend on this flag: alpha goes from 0.2 to 0.1 and the radius
    // from 2 to 1, while the offset is left as given.
    EXPECT_TRUE(Shadow::halvesAlphaAndBlurRadius);
    EXPECT_DOUBLE_EQ(shadow.shadowColor.alphaComponent(), 0.1);
    EXPECT_DOUBLE_EQ(shadow.shadowColor.whiteComponent(), 0.0);
    EXPECT_DOUBLE_EQ(shadow.shadowBlurRadius, 1.0);
    EXPECT_EQ(shadow.shadowOffset, (Size{0, -2.0}));
    // A default shadow keeps its alpha of one third; the halving belongs to
    // withCurrentSystemScale().
    EXPECT_DOUBLE_EQ(Shadow().shadowColor.alphaComponent(), 1.0 / 3.0);
}

TEST(PainterTest, GradientEndsFollowTheAngle)
{
    struct Case {
        double angle;
        Point start;
        Point end;
    };
    // Angles run anticlockwise in user space. In a 40 x 20 rectangle, 0 goes from left to right at
    // half height, 90 from y 0 up to y 20, and 180 is the reverse of 0.
    const std::vector<Case> cases = {{0, {0, 10}, {40, 10}}, {90, {20, 0}, {20, 20}}, {180, {40, 10}, {0, 10}}};
    for (const Case& c : cases) {
        RecordingPainter painter(Size{40, 20}, false);
        painter.drawGradientInRect(Gradient(rgb(1, 0, 0), rgb(0, 0, 1)), Rect(0, 0, 40, 20), c.angle);
        const PaintOperation& op = painter.operations().front();
        // The ends may come from sines and cosines, which do not give exact zeros at 90 or 180
        // degrees, hence the tolerance.
        EXPECT_NEAR(op.start.x, c.start.x, 1e-9) << c.angle;
        EXPECT_NEAR(op.start.y, c.start.y, 1e-9) << c.angle;
        EXPECT_NEAR(op.end.x, c.end.x, 1e-9) << c.angle;
        EXPECT_NEAR(op.end.y, c.end.y, 1e-9) << c.angle;
    }
    QImage canvas = blankCanvas(40, 20);
    {
        QtPainter painter(&canvas, Size{40, 20}, false);
        painter.drawGradientInRect(Gradient(rgb(1, 0, 0), rgb(0, 0, 1)), Rect(0, 0, 40, 20), 0);
    }
    EXPECT_GT(at(canvas, 1, 10).red(), 230);
    EXPECT_GT(at(canvas, 38, 10).blue(), 230);
    const Color middle = Gradient(rgb(1, 0, 0), rgb(0, 0, 1)).interpolatedColorAtLocation(0.5);
    // QColor stores channels as 16-bit integers, so 0.5 does not come back exactly.
    EXPECT_NEAR(ColorBridge::toQColor(middle).redF(), 0.5, 1e-3);
}

TEST(QtPainterTest, ImageByDrawingAtScaleTwo)
{
    // The drawing code works in points and knows nothing of the scale: the image stays 14 points
    // wide but holds 28 pixels.
    const Image swatch = QtPainter::imageByDrawing(Size{14, 14}, false, [](Painter& p) {
        p.setColor(rgb(1, 0, 0));
        p.fillRect(Rect(0, 0, 14, 7));  // the lower half in unflipped terms
    }, 2.0);
    EXPECT_EQ(swatch.size(), (Size{14, 14}));
    EXPECT_EQ(swatch.pixelsWide(), 28);
    const QImage bitmap = swatch.bitmap();
    // The lower 7 points become bitmap rows 14 to 27, so row 25 is painted and row 2 is clear.
    EXPECT_TRUE(isRed(at(bitmap, 14, 25)));
    EXPECT_EQ(at(bitmap, 14, 2).alpha(), 0);
}

TEST(PDFWriterTest, PagesOfTheGivenSize)
{
    PDFWriter writer(Size{595, 842}, QStringLiteral("Outline"));
    for (int page = 0; page < 2; ++page) {
        Painter& painter = writer.beginPage();
        // A page has to start with an empty state stack, so that nothing saved on the previous
        // page carries over.
        EXPECT_EQ(painter.graphicsStateDepth(), 0);
        painter.setColor(rgb(0, 0, 0));
        painter.strokeRoundedRect(Rect(50, 50, 200, 100), 4, 4, 1);
    }
    const QByteArray pdf = writer.finish();
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_TRUE(pdf.contains("/Count 2"));
    // The page box is searched for as plain text, once for each page, so this depends on how the
    // writer formats numbers, with six decimals.
    EXPECT_EQ(pdf.count("/MediaBox [0 0 595.000000 842.000000]"), 2);
    EXPECT_EQ(writer.pageCount(), 2);
    // A writer that was given no page returns no data rather than a document without pages.
    EXPECT_TRUE(PDFWriter(Size{100, 100}).finish().isEmpty());
}

TEST(QtPainterTest, TextIsDrawnUprightBelowThePointInFlippedViewsAndAboveItInUnflippedOnes)
{
    Dictionary attributes;
    attributes.setObject(NSFontAttributeName, Value(Font::fontWithName(QStringLiteral("Helvetica"), 20)));
    attributes.setObject(NSForegroundColorAttributeName, Value(rgb(1, 0, 0)));
    const AttributedString text(QStringLiteral("HH"), attributes);
    for (bool flipped : {false, true}) {
        QImage canvas = blankCanvas(100, 100);
        RecordingPainter recorder(Size{100, 100}, flipped);
        {
            QtPainter painter(&canvas, Size{100, 100}, flipped);
            painter.drawAttributedString(text, Point{10, 50});
            recorder.drawAttributedString(text, Point{10, 50});
        }
        ASSERT_EQ(recorder.operations().size(), 1u);
        EXPECT_EQ(recorder.operations()[0].text, QStringLiteral("HH"));
        // Text drawn at a point has no width to wrap at, unlike text drawn in a rectangle.
        EXPECT_FALSE(recorder.operations()[0].wraps);
        // Canvas y 50 is the point in both cases; the text lies below it on
        // screen in a flipped view and above it in an unflipped one.
        int above = 0, below = 0;
        // Counts solid red pixels on either side of row 50. The checks ask for more than 20 on one
        // side and none on the other, so they do not depend on the exact shape of the font.
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                if (isRed(at(canvas, x, y)))
                    ++(y < 50 ? above : below);
        if (flipped) {
            EXPECT_GT(below, 20);
            EXPECT_EQ(above, 0);
        } else {
            EXPECT_GT(above, 20);
            EXPECT_EQ(below, 0);
        }
    }
}

TEST(QtPainterTest, TextInARectWrapsAndStaysInside)
{
    Dictionary attributes;
    // Only a font is given, so the pixels are judged by alpha and not by colour.
    attributes.setObject(NSFontAttributeName, Value(Font::fontWithName(QStringLiteral("Helvetica"), 12)));
    const AttributedString text(QStringLiteral("one two three four five six seven eight nine ten"), attributes);
    QImage canvas = blankCanvas(100, 100);
    {
        QtPainter painter(&canvas, Size{100, 100}, true);
        // The text is far too long for one line of 60 points at size 12, so it has to wrap.
        painter.drawAttributedStringInRect(text, Rect(10, 10, 60, 40));
    }
    int inside = 0, outside = 0, lowest = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (at(canvas, x, y).alpha() > 128) {
                // The rectangle at (10, 10) of size 60 x 40 ends before x 70 and y 50. Faint
                // antialiased pixels are already left out by the alpha test, so one solid pixel
                // outside is enough to fail.
                const bool in = x >= 10 && x < 70 && y >= 10 && y < 50;
                ++(in ? inside : outside);
                lowest = std::max(lowest, y);
            }
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);
    EXPECT_GT(lowest, 30);  // more than one line
}
