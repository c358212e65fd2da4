/*
 * Plays the check mark animation once on a 300 by 200 view and checks the resulting shape layer:
 * its path, its style and the progress of its stroke. Time comes from a virtual clock that the
 * test advances by hand, so the states during and after the animation are read at exact moments.
 */
#include "items/KQCheckAnimationView.h"
#include "platform/core/runtime/Clock.h"
#include "platform/ui/drawing/BasicAnimation.h"

#include <gtest/gtest.h>

using platform::BezierPath;
using platform::Color;
using platform::Point;
using platform::Rect;

TEST(KQCheckAnimationViewTest, MarkPathFollowsTheHeightAndStrokesInOverEightTenths)
{
    // Has to be installed before playAnimation, so that the animation starts on this clock and
    // moves only when the test advances it.
    auto clock = platform::VirtualClock::install();
    auto view = std::make_shared<KQCheckAnimationView>(Rect(200, 200, 300, 200));
    EXPECT_FALSE(view->isFlipped());
    view->setColor(Color::grayColor());
    const auto mark = view->playAnimation();
    ASSERT_TRUE(mark);
    EXPECT_TRUE(view->wantsLayer());
    EXPECT_EQ(mark->superlayer(), view->layer());

    BezierPath expected;  // the width plays no part
    // With a height of 200, the points lie at 0.075, 0.25 and 0.75 of it across and at 0.5, 0.075
    // and 0.925 of it up. The view is not flipped, so y = 15 is the low corner of the mark. Half
    // the line width of 30 is 15, which makes the stroke just touch the left, bottom and top
    // edges.
    expected.moveTo(Point{15, 100});
    expected.lineTo(Point{50, 15});
    expected.lineTo(Point{150, 185});
    EXPECT_EQ(mark->path().elements(), expected.elements());
    EXPECT_EQ(mark->frame(), Rect(0, 0, 300, 200));
    EXPECT_EQ(mark->lineWidth(), 30);
    EXPECT_EQ(mark->strokeColor(), Color::grayColor());
    EXPECT_EQ(mark->fillColor(), Color::colorWithDeviceWhite(0, 0));
    EXPECT_EQ(mark->lineCap(), QStringLiteral("round"));
    EXPECT_EQ(mark->lineJoin(), QStringLiteral("round"));

    auto animation = std::dynamic_pointer_cast<platform::BasicAnimation>(
        mark->animationForKey(QStringLiteral("strokeCreateAnim")));
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->keyPath(), QStringLiteral("strokeEnd"));
    EXPECT_DOUBLE_EQ(animation->duration(), 0.8);
    EXPECT_EQ(animation->timingFunction(), platform::MediaTimingFunction(platform::MediaTimingFunction::Name::EaseOut));

    clock->advance(0.4);
    const double halfway = mark->presentationValue(QStringLiteral("strokeEnd")).doubleValue();
    EXPECT_GT(halfway, 0.5);
    EXPECT_LT(halfway, 1.0);
    // 0.4 and 0.41 make 0.81 seconds, just past the duration of 0.8, and a finished animation is
    // taken off the layer.
    clock->advance(0.41);
    EXPECT_TRUE(mark->animations().empty());
    // The mark stays when the animation is over, and so does the view.
    EXPECT_EQ(mark->superlayer(), view->layer());
    // With no animation left, the layer's own value shows through, so 1.0 means the mark stays
    // fully drawn.
    EXPECT_DOUBLE_EQ(mark->presentationValue(QStringLiteral("strokeEnd")).doubleValue(), 1.0);
}
