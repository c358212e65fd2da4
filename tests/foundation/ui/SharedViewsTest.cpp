/*
 * Checks a set of small shared views and controls, chiefly by what they draw, how their layers are
 * set up and how they treat events. Drawing goes into a recording painter whose operations are
 * then compared by kind, colour and shape. Some views finish their setup in awakeFromNib, so those
 * tests call it by hand, after setting whatever it reads. Layers and masks are inspected directly,
 * without any pixels.
 */
#include "foundation/ui/BlackBackStandardKoordinatesView.h"
#include "foundation/ui/GrayBackView.h"
#include "foundation/ui/KQBorderedView.h"
#include "foundation/ui/KQCheckeredView.h"
#include "foundation/ui/KQFadeOutLeftRightDeltaView.h"
#include "foundation/ui/KQHighContrastSearchField.h"
#include "foundation/ui/KQLightVisualEffectView.h"
#include "foundation/ui/KQRoundedCornerTextField.h"
#include "foundation/ui/KQSelfClosingColorPanel.h"
#include "foundation/ui/KQStageView.h"
#include "foundation/ui/KQTimingAnalysis.h"
#include "foundation/ui/NSView_BackgroundColor.h"
#include "foundation/ui/NSView_FadeOutRight.h"
#include "foundation/ui/WhiteBackView.h"
#include "foundation/ui/WhiteBackViewStandardCoordinates.h"

#include "tests/foundation/ui/ColorText.h"
#include "platform/core/base/Log.h"
#include "platform/core/text/Font.h"
#include "platform/core/text/TextAttributes.h"
#include "platform/ui/controls/VisualEffectView.h"
#include "platform/ui/drawing/GradientLayer.h"
#include "platform/ui/drawing/RecordingPainter.h"
#include "platform/ui/views/Event.h"
#include "platform/ui/views/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

using platform::BezierPath;
using platform::Color;
using platform::PaintOperation;
using platform::Rect;
using platform::RecordingPainter;
using platform::View;

namespace {

// Draws the whole view into a painter of the same size and coordinate direction. The operations
// are returned by value because the painter ends with this call.
std::vector<PaintOperation> draw(View& view)
{
    RecordingPainter painter(view.frame().size, view.isFlipped());
    view.displayRectIgnoringOpacity(view.bounds(), painter);
    return painter.operations();
}

// The resizing mask expected of views that follow the size of their superview in both directions.
constexpr unsigned Flexible = platform::AutoresizingMask::WidthSizable | platform::AutoresizingMask::HeightSizable;

TEST(NSView_BackgroundColorTest, FillsWithTheColourInUseOrNothing)
{
    struct Case {
        const char* name;
        std::optional<Color> primary;
        std::optional<Color> secondary;
        bool useSecondary;
        // Empty when nothing at all may be drawn.
        std::optional<Color> drawn;
    };
    // The last two rows show that neither colour stands in for the other: if the one in use is
    // unset, the view stays unpainted even though the other is set.
    const Case cases[] = {
        {"unset", std::nullopt, std::nullopt, false, std::nullopt},
        {"primary", Color::redColor(), Color::blueColor(), false, Color::redColor()},
        {"secondary", Color::redColor(), Color::blueColor(), true, Color::blueColor()},
        {"secondary unset", Color::redColor(), std::nullopt, true, std::nullopt},
        {"only secondary", std::nullopt, Color::blueColor(), false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NSView_BackgroundColor view(Rect(0, 0, 40, 20));
        EXPECT_TRUE(view.clipsToBounds());
        view.setBackgroundColor(c.primary);
        view.setBackgroundColorSecondary(c.secondary);
        view.setUseSecondaryColor(c.useSecondary);
        RecordingPainter painter(platform::Size{40, 20});
        // Calls drawRect directly with a rectangle smaller than the view, to tell a fill of the
        // requested part from a fill of the bounds.
        view.drawRect(painter, Rect(5, 5, 10, 10));
        if (!c.drawn) {
            EXPECT_TRUE(painter.operations().empty()) << painter.dump().toStdString();
            // There is no operation to look at in this case, so the checks below must be skipped.
            continue;
        }
        ASSERT_EQ(painter.operations().size(), 1u);
        EXPECT_EQ(painter.operations()[0].color(), *c.drawn);
        // Only the rectangle asked for.
        EXPECT_EQ(painter.operations()[0].userBounds(), Rect(5, 5, 10, 10));
    }
}

TEST(FixedBackgroundTest, EachFillsItsWholeBoundsInItsColour)
{
    struct Case {
        const char* name;
        std::shared_ptr<View> view;
        Color color;
        bool flipped;
        unsigned mask;
    };
    // For the white and grey views, the constructor decides the resizing mask: without a frame
    // they are flexible, with one they get 0. The standard-coordinates and black views have 0 even
    // without a frame.
    const Case cases[] = {
        {"white", std::make_shared<WhiteBackView>(), Color::whiteColor(), true, Flexible},
        {"white framed", std::make_shared<WhiteBackView>(Rect(0, 0, 60, 30)), Color::whiteColor(), true, 0},
        {"white standard", std::make_shared<WhiteBackViewStandardCoordinates>(), Color::whiteColor(), false, 0},
        {"grey", std::make_shared<GrayBackView>(), Color::lightGrayColor(), false, Flexible},
        {"grey framed", std::make_shared<GrayBackView>(Rect(0, 0, 60, 30)), Color::lightGrayColor(), false, 0},
        {"black", std::make_shared<BlackBackStandardKoordinatesView>(), Color::blackColor(), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.view->isFlipped(), c.flipped);
        EXPECT_EQ(c.view->autoresizingMask(), c.mask);
        // Views made without a frame get their size here, so every row can expect the same 60 by
        // 30 fill. It comes after the resizing mask check, which concerns the state left by the
        // constructor.
        c.view->setFrame(Rect(0, 0, 60, 30));
        RecordingPainter painter(platform::Size{60, 30}, c.flipped);
        // The whole bounds even when asked for a part.
        c.view->drawRect(painter, Rect(10, 10, 5, 5));
        ASSERT_EQ(painter.operations().size(), 1u);
        EXPECT_EQ(painter.operations()[0].color(), c.color);
        EXPECT_EQ(painter.operations()[0].userBounds(), Rect(0, 0, 60, 30));
    }
}

// Counts the clicks that reach the content under a grey mask.
class ClickCounter : public View {
public:
    using View::View;
    void mouseDown(const platform::Event&) override { ++clicks; }
    void mouseUp(const platform::Event&) override { ++clicks; }
    void mouseDragged(const platform::Event&) override { ++clicks; }
    // Presses, releases and drags all add to this, so a full click with a drag would count 3.
    int clicks = 0;
};

TEST(GrayBackViewTest, ClickingTheMaskReachesNothingBeneath)
{
    auto window = std::make_shared<platform::Window>(Rect(0, 0, 200, 100), platform::WindowStyleMask::Titled);
    auto item = std::make_shared<ClickCounter>(Rect(0, 0, 200, 100));
    window->contentView()->addSubview(item);
    // The mask covers the item completely and is its subview, so an event the mask did not handle
    // would travel up to the item and be counted.
    auto mask = std::make_shared<GrayBackView>(item->bounds());
    // Being mostly transparent must not let events through.
    mask->setAlphaValue(0.3);
    item->addSubview(mask);
    // The click that activates an inactive window is delivered to the mask too, instead of being
    // used up by the activation.
    EXPECT_TRUE(mask->acceptsFirstMouse(nullptr));

    using platform::EventType;
    window->sendEvent(platform::Event::mouse(EventType::LeftMouseDown, {50, 50}));
    window->sendEvent(platform::Event::mouse(EventType::LeftMouseDragged, {60, 50}));
    window->sendEvent(platform::Event::mouse(EventType::LeftMouseUp, {60, 50}));
    EXPECT_EQ(item->clicks, 0);

    mask->removeFromSuperview();
    // The counterpart: the same press at the same point does reach the item once the mask is gone,
    // which shows that the zero above was the mask's doing.
    window->sendEvent(platform::Event::mouse(EventType::LeftMouseDown, {50, 50}));
    EXPECT_EQ(item->clicks, 1);
}

TEST(FadeMaskTest, FadeOutRightMasksItsLayerWithAHorizontalGradient)
{
    NSView_FadeOutRight view(Rect(0, 0, 200, 40));
    // The layer does not exist until awakeFromNib creates it together with the mask.
    EXPECT_FALSE(view.layer());
    view.awakeFromNib();
    ASSERT_TRUE(view.layer());
    auto mask = std::dynamic_pointer_cast<platform::GradientLayer>(view.layer()->mask());
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->frame(), Rect(0, 0, 200, 40));
    // In a layer mask only the alpha counts: black keeps the content visible and clear hides it.
    EXPECT_EQ(mask->colors(), (QVector<Color>{Color::blackColor(), Color::clearColor()}));
    // Fractions of the width. At 200 points the content is solid up to 186, fades from there and
    // is gone from 199 on.
    EXPECT_EQ(mask->locations(), (QVector<double>{0.93, 0.995}));
    // Both points lie at half height, which makes the gradient run purely from left to right.
    EXPECT_EQ(mask->startPoint(), (platform::Point{0, 0.5}));
    EXPECT_EQ(mask->endPoint(), (platform::Point{1, 0.5}));
    // No strip is added here, unlike in the view that fades on both sides.
    EXPECT_TRUE(mask->sublayers().empty());

    // Later size changes leave the mask as it was made.
    view.setFrameSize(platform::Size{400, 40});
    EXPECT_EQ(mask->frame(), Rect(0, 0, 200, 40));
}

TEST(FadeMaskTest, LeftRightDeltaFadesBothEdgesAndKeepsTheBottomStrip)
{
    KQFadeOutLeftRightDeltaView view(Rect(0, 0, 300, 50));
    view.awakeFromNib();
    auto mask = std::dynamic_pointer_cast<platform::GradientLayer>(view.layer()->mask());
    ASSERT_TRUE(mask);
    const Color clear = Color::clearColor();
    const Color opaque = Color::blackColor();
    EXPECT_EQ(mask->colors(), (QVector<Color>{clear, clear, opaque, opaque, clear}));
    // At a width of 300 the content is hidden up to 1.5, fades in until 15, stays solid until 279
    // and is gone again from 298.5. The number of locations must match the number of colours.
    EXPECT_EQ(mask->locations(), (QVector<double>{0, 0.005, 0.05, 0.93, 0.995}));
    EXPECT_EQ(mask->startPoint(), (platform::Point{0, 0.5}));
    EXPECT_EQ(mask->endPoint(), (platform::Point{1, 0.5}));
    ASSERT_EQ(mask->sublayers().size(), 1u);
    const auto strip = mask->sublayers()[0];
    // The strip spans the full width and 12 of the 50 points in height. As an opaque sublayer of
    // the mask, it keeps the content there visible right up to both side edges.
    EXPECT_EQ(strip->frame(), Rect(0, 0, 300, 12));
    ASSERT_TRUE(strip->backgroundColor());
    // Only the opacity is checked, because the colour of a mask has no effect on the result.
    EXPECT_EQ(strip->backgroundColor()->alphaComponent(), 1.0);
}

TEST(KQBorderedViewTest, StrokesInsideTheViewByHalfTheBorderWidth)
{
    KQBorderedView view(Rect(0, 0, 100, 50));
    EXPECT_TRUE(view.drawBorder());
    EXPECT_EQ(view.borderColor(), Color::blackColor());
    // The border is switched on from the start but has no width yet, so both settings matter for
    // what is seen.
    EXPECT_EQ(view.borderWidth(), 0);
    EXPECT_EQ(view.cornerRadius(), 0);
    EXPECT_EQ(view.backgroundColor(), Color::whiteColor());

    view.setBorderWidth(2);
    view.setCornerRadius(6);
    view.setBorderColor(Color::redColor());
    auto ops = draw(view);
    // The order matters: the background is filled first, so that the border stroke lies on top of
    // it.
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].kind, PaintOperation::Kind::FillPath);
    EXPECT_EQ(ops[0].color(), Color::whiteColor());
    EXPECT_EQ(ops[1].kind, PaintOperation::Kind::StrokePath);
    EXPECT_EQ(ops[1].color(), Color::redColor());
    EXPECT_EQ(ops[1].path.shapeKind(), BezierPath::ShapeKind::RoundedRect);
    // A stroke is centred on its path. With a width of 2 the path moves in by 1 on each side,
    // giving 98 by 48, and the outer edge of the stroke then meets the edge of the view instead of
    // being cut off.
    EXPECT_EQ(ops[1].path.shapeRect(), Rect(1, 1, 98, 48));
    EXPECT_EQ(ops[1].path.xRadius(), 6);
    EXPECT_EQ(ops[1].path.yRadius(), 6);
    EXPECT_EQ(ops[1].path.lineWidth(), 2);

    // The width stays at 2; the switch alone has to suppress the stroke.
    view.setDrawBorder(false);
    ops = draw(view);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].kind, PaintOperation::Kind::FillPath);
}

// The origins of the checker squares drawn, in drawing order.
std::vector<platform::Point> checkerSquares(KQCheckeredView& view)
{
    std::vector<platform::Point> squares;
    for (const PaintOperation& op : draw(view)) {
        // Selects by colour, so the checker colour must differ from that of the background, whose
        // fill would otherwise be counted as a square.
        if (op.kind == PaintOperation::Kind::FillPath && op.color() == view.checkerColor())
            squares.push_back(op.path.shapeRect().origin);
    }
    return squares;
}

TEST(KQCheckeredViewTest, FillsSquaresWhereColumnAndRowAreBothEvenOrBothOdd)
{
    struct Case {
        Rect frame;
        double size;
        std::vector<platform::Point> squares;
    };
    // Squares come row by row, and the last column and row are included. At 30 by 20 with size 10
    // that gives columns 0 to 3 and rows 0 to 2, so 6 of 12 cells are filled. A partly covered
    // cell counts as a full one: 5 by 5 gives columns and rows 0 to 1 and therefore also a square
    // at 10, 10.
    const Case cases[] = {
        {Rect(0, 0, 30, 20), 10, {{0, 0}, {20, 0}, {10, 10}, {30, 10}, {0, 20}, {20, 20}}},
        // Fractions of the size are cut away before counting.
        {Rect(0, 0, 30.9, 20.7), 10, {{0, 0}, {20, 0}, {10, 10}, {30, 10}, {0, 20}, {20, 20}}},
        {Rect(0, 0, 5, 5), 10, {{0, 0}, {10, 10}}},
        {Rect(0, 0, 0, 0), 10, {{0, 0}}},
        {Rect(0, 0, 12, 4), 4, {{0, 0}, {8, 0}, {4, 4}, {12, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame.size.width);
        KQCheckeredView view(c.frame);
        view.setCheckerColor(hex("#cccccc"));
        view.setCheckerSize(c.size);
        // Needed because some squares start at or beyond the far edges, such as the one at 30, 10
        // in a view 30 wide. Without clipping they would show outside the view.
        EXPECT_TRUE(view.clipsToBounds());
        // Compares whole lists, so the drawing order is fixed along with the positions.
        EXPECT_EQ(checkerSquares(view), c.squares);
        for (const PaintOperation& op : draw(view)) {
            if (op.color() == view.checkerColor()) {
                EXPECT_EQ(op.path.shapeRect().size, (platform::Size{c.size, c.size}));
            }
        }
    }
}

TEST(KQCheckeredViewTest, ASizeOfZeroOrLessDrawsOnlyBackgroundAndBorder)
{
    // No usable number of squares follows from these sizes. Not-a-number fails every ordinary
    // comparison and infinity is greater than zero, so a plain test for zero or less would not
    // cover both.
    for (double size : {0.0, -1.0, -10.0, std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(size);
        KQCheckeredView view(Rect(0, 0, 30, 20));
        view.setCheckerColor(hex("#cccccc"));
        view.setCheckerSize(size);
        view.setBorderWidth(2);
        const auto ops = draw(view);
        // Exactly two operations, the background and the border: the bad size drops the squares
        // but leaves the rest of the drawing intact.
        ASSERT_EQ(ops.size(), 2u);
        EXPECT_EQ(ops[0].color(), Color::whiteColor());
        EXPECT_EQ(ops[1].kind, PaintOperation::Kind::StrokePath);
    }
}

TEST(KQStageViewTest, AGradientLayerFromTopToBottomFillsTheView)
{
    KQStageView view(Rect(0, 0, 320, 240));
    // Present right after construction; this view does not need awakeFromNib.
    ASSERT_TRUE(view.layer());
    ASSERT_EQ(view.layer()->sublayers().size(), 1u);
    auto gradient = std::dynamic_pointer_cast<platform::GradientLayer>(view.layer()->sublayers()[0]);
    ASSERT_TRUE(gradient);
    EXPECT_EQ(gradient->frame(), Rect(0, 0, 320, 240));
    EXPECT_EQ(gradient->colors(), (QVector<Color>{hex("#242361"), hex("#3f3bab")}));
    // The first colour holds up to 0.4 of the way, which is the top 96 of 240 points, and the
    // change to the second one takes up the rest.
    EXPECT_EQ(gradient->locations(), (QVector<double>{0.4, 1.0}));
    // The y axis of the layer points up, so the gradient starts at the top edge with 1 and ends at
    // the bottom with 0.
    EXPECT_EQ(gradient->startPoint(), (platform::Point{0.5, 1}));
    EXPECT_EQ(gradient->endPoint(), (platform::Point{0.5, 0}));

    const auto ops = draw(view);
    // The gradient is all that is drawn: the view adds no background fill of its own.
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].kind, PaintOperation::Kind::Gradient);
}

TEST(KQLightVisualEffectViewTest, PutsAMaskedBackdropBelowEverythingElse)
{
    auto owner = std::make_shared<KQLightVisualEffectView>(Rect(0, 0, 200, 30));
    KQLightVisualEffectView& view = *owner;
    auto content = std::make_shared<View>(Rect(5, 5, 20, 20));
    // Added before awakeFromNib on purpose, so the backdrop has to be inserted beneath a subview
    // that is already there instead of simply being appended.
    view.addSubview(content);
    EXPECT_FALSE(view.visualEffectView());
    view.awakeFromNib();
    auto backdrop = view.visualEffectView();
    ASSERT_TRUE(backdrop);
    ASSERT_EQ(view.subviews().size(), 2u);
    // Subviews are listed from back to front, so index 0 is the lowest one.
    EXPECT_EQ(view.subviews()[0], backdrop);
    EXPECT_EQ(view.subviews()[1], content);
    EXPECT_EQ(backdrop->frame(), Rect(0, 0, 200, 30));
    // The backdrop has to grow with the view, otherwise it would cover only the original area
    // after a resize.
    EXPECT_EQ(backdrop->autoresizingMask(), Flexible);
    ASSERT_TRUE(backdrop->maskImage());
    EXPECT_TRUE(backdrop->maskImage()->isValid());
    EXPECT_EQ(backdrop->maskImage()->name(), QStringLiteral("alphamask50"));

    // It is a themed background like any other.
    EXPECT_FALSE(view.isFlipped());
    // Setting the kind must work here as in the plain themed view, with the same dark background
    // colour.
    view.setTheme(KQThemeKindDark);
    EXPECT_EQ(view.backgroundColor(), hex("#212121"));
}

TEST(KQRoundedCornerTextFieldTest, DrawingRoundsTheLayersCorners)
{
    KQRoundedCornerTextField field(Rect(0, 0, 120, 22));
    field.setWantsLayer(true);
    // Still 0 at this point: the rounding is applied while drawing, not when the layer is made.
    EXPECT_EQ(field.layer()->cornerRadius(), 0);
    draw(field);
    EXPECT_EQ(field.layer()->cornerRadius(), 4);

    // Without a layer there is nothing to round, and drawing still works.
    KQRoundedCornerTextField plain(Rect(0, 0, 120, 22));
    draw(plain);
    EXPECT_FALSE(plain.layer());
}

TEST(KQHighContrastSearchFieldTest, PlaceholderTakesTheFieldsSizeAndTextColour)
{
    KQHighContrastSearchField field(Rect(0, 0, 160, 22));
    field.setFont(platform::Font::fontWithName(QStringLiteral("Helvetica Neue"), 17));
    field.setTextColor(hex("#336699"));
    // Must come after the font and the text colour are set, since the placeholder is built here
    // from the values the field has at this moment.
    field.awakeFromNib();
    ASSERT_TRUE(field.placeholderAttributedString());
    const platform::AttributedString placeholder = *field.placeholderAttributedString();
    EXPECT_EQ(placeholder.string(), QStringLiteral("Search"));
    const platform::Value font = placeholder.attributeAtIndex(platform::NSFontAttributeName, 0);
    // Makes sure that the attribute is there and really holds a font before the size is read
    // through the pointer.
    ASSERT_TRUE(font.as<platform::Font>());
    EXPECT_EQ(font.as<platform::Font>()->pointSize(), 17);
    EXPECT_EQ(placeholder.attributeAtIndex(platform::NSForegroundColorAttributeName, 0), platform::Value(hex("#336699")));
}

TEST(KQSelfClosingColorPanelTest, ClosesWhenItStopsBeingKey)
{
    auto panel = std::make_shared<KQSelfClosingColorPanel>();
    panel->makeKeyAndOrderFront();
    ASSERT_TRUE(panel->isVisible());
    // Called directly, in place of another window taking over the key state. This alone must be
    // enough to close the panel.
    panel->resignKeyWindow();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(panel->isKeyWindow());
}

TEST(KQTimingAnalysisTest, SwitchedOffItNeitherTimesNorLogs)
{
    // The rest of the test makes sense only while timing is switched off, so this is checked
    // first.
    EXPECT_FALSE(KQTimingAnalysis::analysisActive());
    // The captured log is shared, so lines from earlier tests would make the check for an empty
    // log fail.
    platform::LogCapture::clear();
    KQTimingAnalysis::startTiming(QStringLiteral("load"));
    // Starting the same name twice, and below stopping one that was never started, must also stay
    // silent while timing is off.
    KQTimingAnalysis::startTiming(QStringLiteral("load"));
    KQTimingAnalysis::stopTimingAndPrintResult(QStringLiteral("load"));
    KQTimingAnalysis::stopTimingAndPrintResult(QStringLiteral("never started"));
    EXPECT_TRUE(platform::LogCapture::lines().isEmpty()) << platform::LogCapture::lines().join('\n').toStdString();
}

}  // namespace
