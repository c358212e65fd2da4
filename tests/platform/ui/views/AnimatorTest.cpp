/*
 * Checks that changes made through an animator proxy reach the view or window at once, while the
 * animation is kept as a separate record of key path, start value, end value and duration. A group
 * sets the duration for the changes made inside its block and runs its completion when they are
 * over. Time comes from a virtual clock that the tests move by hand, so nothing waits in real
 * time. Running animations are static state of AnimationContext, which the fixture resets before
 * and after each test.
 */
#include "platform/core/runtime/Clock.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/ui/drawing/AnimationContext.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/Window.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Holds the clock for the length of a test; a recorded move keeps running until the test advances
// it.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock = VirtualClock::install();
        AnimationContext::reset();
    }
    void TearDown() override { AnimationContext::reset(); }

    std::shared_ptr<VirtualClock> clock;
};

}  // namespace

TEST_F(AnimatorTest, ViewChangesTakeEffectAtOnceAndAreRecordedAsMoves)
{
    auto view = std::make_shared<View>(Rect(0, 0, 100, 20));
    bool completed = false;
    AnimationContext::runAnimationGroup(
        [&](AnimationContext& context) {
            context.setDuration(0.2);
            view->animator().setAlphaValue(0);
            view->animator().setFrameSize(Size{100, 50});
            view->animator().setFrameOrigin(Point{0, -50});
        },
        [&] { completed = true; });

    // The model holds the targets right after the calls.
    EXPECT_DOUBLE_EQ(view->alphaValue(), 0);
    // The two setters combine: the size becomes 100 by 50 and the origin moves to (0, -50), each
    // leaving the other's part alone.
    EXPECT_EQ(view->frame(), Rect(0, -50, 100, 50));

    // The group has returned but the clock has not moved, so the three moves are still running.
    // They are listed in the order of the calls.
    const auto moves = AnimationContext::runningAnimations(view.get());
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves[0].keyPath, QStringLiteral("alphaValue"));
    EXPECT_EQ(moves[0].fromValue, Value(1.0));
    EXPECT_EQ(moves[0].toValue, Value(0.0));
    EXPECT_EQ(moves[1].keyPath, QStringLiteral("frameSize"));
    // The start value is read before the setter changes the model, so it is still the height of 20
    // from the constructor.
    EXPECT_EQ(moves[1].fromValue, Value(Size{100, 20}));
    EXPECT_EQ(moves[2].keyPath, QStringLiteral("frameOrigin"));
    EXPECT_DOUBLE_EQ(moves[2].duration, 0.2);

    // At 0.19 of the 0.2 seconds the group is still open. The last 0.01 reaches the end, and the
    // completion runs within advance(), with no turn of the run loop here.
    clock->advance(0.19);
    EXPECT_FALSE(completed);
    clock->advance(0.01);
    EXPECT_TRUE(completed);
    EXPECT_TRUE(AnimationContext::runningAnimations(view.get()).empty());
}

TEST_F(AnimatorTest, EachProxyPropertyReadsBackAsTheViewsOwnSetterWouldSetIt)
{
    auto view = std::make_shared<View>(Rect(0, 0, 10, 10));
    view->animator().setFrame(Rect(1, 2, 30, 40));
    view->animator().setHidden(true);
    view->animator().setBoundsOrigin(Point{0, 5});
    EXPECT_EQ(view->frame(), Rect(1, 2, 30, 40));
    EXPECT_TRUE(view->isHidden());
    EXPECT_EQ(view->bounds().origin, (Point{0, 5}));

    QStringList keys;
    for (const auto& move : AnimationContext::runningAnimations(view.get()))
        keys << move.keyPath;
    // Each setter records one move under its own key. setFrame is a single "frame" move, not a
    // size and an origin.
    EXPECT_EQ(keys, (QStringList{"frame", "hidden", "boundsOrigin"}));
    // Outside a group the default duration applies.
    EXPECT_DOUBLE_EQ(AnimationContext::runningAnimations(view.get()).front().duration,
                     AnimationContext::defaultDuration);
}

TEST_F(AnimatorTest, ZeroLengthGroupChangesWithoutAMoveAndCompletesNextTurn)
{
    auto view = std::make_shared<View>(Rect(0, 0, 10, 10));
    int completions = 0;
    AnimationContext::runAnimationGroup(
        [&](AnimationContext& context) {
            context.setDuration(0);
            view->animator().setAlphaValue(0.5);
        },
        [&] { ++completions; });
    EXPECT_DOUBLE_EQ(view->alphaValue(), 0.5);
    // With no length there is nothing to animate, so the value is set and no move is recorded.
    EXPECT_TRUE(AnimationContext::runningAnimations(view.get()).empty());
    // The completion must not run inside runAnimationGroup, even though the group is already over.
    // It waits for the run loop, so callers can finish their own work first, and it runs exactly
    // once.
    EXPECT_EQ(completions, 0);
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(completions, 1);
}

TEST_F(AnimatorTest, WindowAlphaAndFrame)
{
    auto window = std::make_shared<Window>(Rect(0, 0, 200, 100), WindowStyleMask::Titled);
    // The completion block can be left out. A window records its moves in the same way as a view,
    // looked up by its own pointer.
    AnimationContext::runAnimationGroup([&](AnimationContext& context) {
        context.setDuration(0.1);
        window->animator().setAlphaValue(0.8);
        window->animator().setFrame(Rect(10, 10, 300, 200), true);
    });
    EXPECT_DOUBLE_EQ(window->alphaValue(), 0.8);
    EXPECT_EQ(window->frame(), Rect(10, 10, 300, 200));
    const auto moves = AnimationContext::runningAnimations(window.get());
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].fromValue, Value(1.0));
    EXPECT_EQ(moves[1].keyPath, QStringLiteral("frame"));
    EXPECT_EQ(moves[1].toValue, Value(Rect(10, 10, 300, 200)));
}

TEST_F(AnimatorTest, AProxyOfAViewThatIsGoneDoesNothing)
{
    // Without a view the setters must neither crash nor leave a record. The query below takes no
    // object, so it covers the running moves of every object.
    ViewAnimator animator(nullptr);
    animator.setAlphaValue(0);
    animator.setFrame(Rect(0, 0, 1, 1));
    EXPECT_TRUE(AnimationContext::runningAnimations().empty());
}
