/*
 * Checks a checkbox whose box is painted in drawRect while its check mark is a separate shape
 * layer that exists only while the button is checked. The box is read back from a recording
 * painter, the mark from the button's layer tree. Further tests step a virtual clock through the
 * drawing animation, repeat states, and change the accent colour and theme to see what gets
 * rebuilt or redrawn.
 */
#include "items/KQCheckboxButton.h"
#include "platform/core/runtime/Clock.h"
#include "platform/ui/drawing/BasicAnimation.h"
#include "platform/ui/drawing/RecordingPainter.h"

#include <gtest/gtest.h>

using platform::BezierPath;
using platform::Color;
using platform::PaintOperation;
using platform::Point;
using platform::Rect;

namespace {

Color blue()
{
    return Color::colorWithDeviceRed(0, 0, 1, 1);
}

// The default frame lies away from the origin, so a box or mark placed by the frame instead of the
// bounds would show up at the wrong coordinates.
std::shared_ptr<KQCheckboxButton> checkbox(Rect frame = Rect(30, 40, 20, 20))
{
    return std::make_shared<KQCheckboxButton>(frame);
}

size_t checkLayersOn(const KQCheckboxButton& button)
{
    // A button that was never checked has no layer at all, which counts as no marks.
    return button.layer() ? button.layer()->sublayers().size() : 0;
}

}  // namespace

TEST(KQCheckboxButtonTest, BoxIsCentredAtSixTenthsOfTheButtonWithRoundCorners)
{
    struct Case {
        Rect frame;
        Rect box;
    };
    // The box is six tenths of each side, centred: a 30 by 10 button gets an 18 by 6 box at (30 -
    // 18) / 2 = 6 and (10 - 6) / 2 = 2, wherever its frame lies. The long decimals are 3.4 and
    // 10.2 in single precision; plain 3.4 would be off by about 1e-7 and miss the tolerance of
    // 1e-9.
    const Case cases[] = {
        {Rect(0, 0, 20, 20), Rect(4, 4, 12, 12)},
        {Rect(100, 7, 30, 10), Rect(6, 2, 18, 6)},
        {Rect(0, 0, 17, 17), Rect(3.4000000953674316, 3.4000000953674316, 10.199999809265137, 10.199999809265137)},
    };
    for (const Case& c : cases) {
        auto button = checkbox(c.frame);
        platform::RecordingPainter painter(c.frame.size, true);
        button->drawRect(painter, button->bounds());
        const auto strokes = painter.operationsOfKind(PaintOperation::Kind::StrokePath);
        ASSERT_EQ(strokes.size(), 1u) << painter.dump().toStdString();
        EXPECT_TRUE(painter.operationsOfKind(PaintOperation::Kind::Text).empty());  // no title of a plain button
        const BezierPath& box = strokes[0].path;
        EXPECT_EQ(box.shapeKind(), BezierPath::ShapeKind::RoundedRect);
        EXPECT_NEAR(box.shapeRect().origin.x, c.box.origin.x, 1e-9);
        EXPECT_NEAR(box.shapeRect().origin.y, c.box.origin.y, 1e-9);
        EXPECT_NEAR(box.shapeRect().width(), c.box.width(), 1e-9);
        EXPECT_NEAR(box.shapeRect().height(), c.box.height(), 1e-9);
        EXPECT_EQ(box.xRadius(), 2);
        EXPECT_EQ(box.lineWidth(), 1);
        EXPECT_EQ(strokes[0].color(), Color::lightGrayColor());
    }
}

TEST(KQCheckboxButtonTest, CheckMarkLayerPathAndStyle)
{
    auto button = checkbox();
    EXPECT_TRUE(button->isFlipped());
    button->setChecked(true);
    ASSERT_TRUE(button->checkShapeLayer());
    const auto& mark = *button->checkShapeLayer();
    EXPECT_EQ(mark.frame(), Rect(6, 5.5, 10, 9));
    BezierPath expected;
    // The points are in the mark's own coordinates. Adding its origin of (6, 5.5) gives (6.75,
    // 10), (8.5, 13.75) and (13.5, 6.25) in the button, all within the box from 4 to 16. The
    // button is flipped, so the largest y is the low corner.
    expected.moveTo(Point{0.75, 4.5});
    expected.lineTo(Point{2.5, 8.25});
    expected.lineTo(Point{7.5, 0.75});
    EXPECT_EQ(mark.path().elements(), expected.elements());
    EXPECT_EQ(mark.lineWidth(), 1.5);
    EXPECT_EQ(mark.fillColor(), Color::colorWithDeviceWhite(0, 0));
    EXPECT_EQ(mark.strokeColor(), Color::lightGrayColor());
    EXPECT_EQ(mark.lineCap(), QStringLiteral("round"));
    EXPECT_EQ(mark.lineJoin(), QStringLiteral("round"));
    EXPECT_TRUE(button->wantsLayer());
    EXPECT_EQ(mark.superlayer(), button->layer());
}

TEST(KQCheckboxButtonTest, CheckingAnimatesOverFourTenthsUncheckingRemovesAtOnceCheckingAgainAnimatesAgain)
{
    auto clock = platform::VirtualClock::install();
    auto button = checkbox();
    // The second round repeats everything on the same button, which shows that unchecking leaves
    // nothing behind that would stop a new mark from being animated.
    for (int round = 0; round < 2; ++round) {
        button->setChecked(true);
        EXPECT_TRUE(button->currentlyChecked());
        auto mark = button->checkShapeLayer();
        ASSERT_TRUE(mark);
        auto animation = std::dynamic_pointer_cast<platform::BasicAnimation>(
            mark->animationForKey(QStringLiteral("strokeCreateAnim")));
        ASSERT_TRUE(animation) << round;
        EXPECT_EQ(animation->keyPath(), QStringLiteral("strokeEnd"));
        EXPECT_DOUBLE_EQ(animation->duration(), 0.4);
        EXPECT_EQ(animation->timingFunction(), platform::MediaTimingFunction(platform::MediaTimingFunction::Name::EaseOut));
        // Read before the clock moves: the mark is attached already, but none of its stroke is
        // visible yet.
        EXPECT_DOUBLE_EQ(mark->presentationValue(QStringLiteral("strokeEnd")).doubleValue(), 0.0);

        clock->advance(0.2);
        const double halfway = mark->presentationValue(QStringLiteral("strokeEnd")).doubleValue();
        EXPECT_GT(halfway, 0.5);  // easing out: more than half drawn at half time
        EXPECT_LT(halfway, 1.0);
        // 0.2 and 0.19 make 0.39 seconds, just short of the duration of 0.4; the next 0.02 goes
        // past it. The two steps bracket the end of the animation.
        clock->advance(0.19);
        EXPECT_FALSE(mark->runningAnimations().empty());
        clock->advance(0.02);
        EXPECT_TRUE(mark->animations().empty());
        EXPECT_DOUBLE_EQ(mark->presentationValue(QStringLiteral("strokeEnd")).doubleValue(), 1.0);

        button->setChecked(false);
        EXPECT_FALSE(button->currentlyChecked());
        EXPECT_FALSE(button->checkShapeLayer());
        // The test still holds the old mark, so it can see that the mark was detached from the
        // layer tree and not merely forgotten by the button.
        EXPECT_FALSE(mark->superlayer());
        EXPECT_EQ(checkLayersOn(*button), 0u);
        EXPECT_TRUE(button->layer()->needsDisplay());
    }
}

TEST(KQCheckboxButtonTest, RepeatingTheStateAddsNoSecondMark)
{
    auto button = checkbox();
    button->setChecked(false);  // unchecked already: nothing
    EXPECT_FALSE(button->layer());
    button->setChecked(true);
    const auto mark = button->checkShapeLayer();
    button->setChecked(true);
    // The same layer as before: checking a checked button must neither rebuild the mark nor start
    // its animation again.
    EXPECT_EQ(button->checkShapeLayer(), mark);
    EXPECT_EQ(checkLayersOn(*button), 1u);
    button->drawCheckAnimated(false);  // a direct call replaces the mark
    EXPECT_EQ(checkLayersOn(*button), 1u);
    button->removeCheck();
    button->removeCheck();  // no mark: nothing
    EXPECT_EQ(checkLayersOn(*button), 0u);
}

TEST(KQCheckboxButtonTest, AccentRecoloursACheckedMarkAtOnceAndOnlyTheBoxWhenUnchecked)
{
    auto unchecked = checkbox();
    // Drawing first clears any pending redraw, so the one found after the colour change must come
    // from setAccentColor.
    unchecked->display();
    unchecked->setAccentColor(blue());
    EXPECT_TRUE(unchecked->needsDisplay());
    EXPECT_FALSE(unchecked->checkShapeLayer());
    EXPECT_EQ(unchecked->strokeColor(), blue());
    EXPECT_EQ(unchecked->currentAccentColor(), blue());

    auto checked = checkbox();
    checked->setChecked(true);
    const auto old = checked->checkShapeLayer();
    checked->setAccentColor(blue());
    const auto mark = checked->checkShapeLayer();
    ASSERT_TRUE(mark);
    // A recolour swaps in a new layer, so code that holds on to checkShapeLayer across an accent
    // change is left with a detached one.
    EXPECT_NE(mark, old);
    EXPECT_FALSE(old->superlayer());
    EXPECT_EQ(mark->strokeColor(), blue());
    EXPECT_TRUE(mark->animations().empty());  // no animation on a recolour
    EXPECT_EQ(checkLayersOn(*checked), 1u);

    // Black is a special case: the mark and the box both turn light gray instead of taking the
    // accent.
    checked->setAccentColor(Color::blackColor());
    EXPECT_EQ(checked->checkShapeLayer()->strokeColor(), Color::lightGrayColor());
    platform::RecordingPainter painter(platform::Size{20, 20}, true);
    checked->drawRect(painter, checked->bounds());
    // With no stroke recorded, at(0) throws and the test fails, where plain indexing would read
    // past the end.
    EXPECT_EQ(painter.operationsOfKind(PaintOperation::Kind::StrokePath).at(0).color(), Color::lightGrayColor());
}

TEST(KQCheckboxButtonTest, ThemeIsStoredOnly)
{
    auto button = checkbox();
    // Clears the redraw a new button may have pending; otherwise the last check could not tell
    // whether setTheme asked for one.
    button->display();
    button->setTheme(KQThemeKindDark);
    EXPECT_EQ(button->currentTheme(), KQThemeKindDark);
    EXPECT_FALSE(button->needsDisplay());
}
