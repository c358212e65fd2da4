/*
 * Drives a ScrollView through its animator inside one animation group and checks that the
 * properties hold their final values at once, while the running animations are listed separately.
 * A virtual clock makes the 0.2-second duration pass only when the test advances it.
 */
#include "platform/core/runtime/Clock.h"
#include "platform/ui/drawing/AnimationContext.h"
#include "platform/ui/tables/ScrollView.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(ScrollViewAnimator, MagnificationAndSizeThroughTheAnimator)
{
    auto clock = VirtualClock::install();
    AnimationContext::reset();
    auto scrollView = std::make_shared<ScrollView>(Rect(0, 0, 200, 100));
    scrollView->setAllowsMagnification(true);
    AnimationContext::runAnimationGroup([&](AnimationContext& context) {
        context.setDuration(0.2);
        scrollView->animator().setMagnification(2.0);
        scrollView->animator().setFrameSize(Size{200, 80});
        // Kept within the limits, as the scroll view's own setter does.
        scrollView->animator().setMagnification(100.0);
    });
    EXPECT_DOUBLE_EQ(scrollView->magnification(), scrollView->maxMagnification());
    EXPECT_EQ(scrollView->frame().size, (Size{200, 80}));
    const auto moves = AnimationContext::runningAnimations(scrollView.get());
    ASSERT_EQ(moves.size(), 2u);
    // The second magnification replaces the first, so three setter calls leave two entries, and
    // frameSize is listed ahead of magnification although it was set after the first one.
    EXPECT_EQ(moves[0].keyPath, QStringLiteral("frameSize"));
    EXPECT_EQ(moves[1].keyPath, QStringLiteral("magnification"));
    // The later change of the same property takes over, starting from 2.
    EXPECT_EQ(moves[1].fromValue, Value(2.0));
    EXPECT_EQ(moves[1].toValue, Value(scrollView->maxMagnification()));
    clock->advance(0.2);
    EXPECT_TRUE(AnimationContext::runningAnimations(scrollView.get()).empty());
    AnimationContext::reset();
}
