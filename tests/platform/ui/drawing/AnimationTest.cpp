/*
 * Checks timing curves, layer animations, transactions and animation groups by moving a virtual
 * clock by hand, so a 0.4 second animation is tested without waiting for it. The layer tests add
 * an animation, advance the clock and compare the presentation value, which follows the animation,
 * with the model value, which stays as set. Completion callbacks are counted just before and just
 * after they are due. The fixture installs the clock before a test adds anything and resets the
 * animation context around each test, because groups and transactions are reached through static
 * calls that tests would otherwise share.
 */
#include "platform/core/runtime/Clock.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/ui/drawing/AnimationContext.h"
#include "platform/ui/drawing/AnimationGroup.h"
#include "platform/ui/drawing/BasicAnimation.h"
#include "platform/ui/drawing/ShapeLayer.h"
#include "platform/ui/drawing/Transaction.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// The tests rely on time standing still between calls to advance(), so values can be compared
// exactly at a chosen moment.
class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock = VirtualClock::install();
        // Resetting here as well as in TearDown() gives a test a fresh context even if something
        // outside this fixture used it before.
        AnimationContext::reset();
    }
    void TearDown() override { AnimationContext::reset(); }

    // Builds an ease-out animation of strokeEnd from 0 to 1. Each call makes a new object, so a
    // test can change one without touching another.
    std::shared_ptr<BasicAnimation> strokeIn(double duration)
    {
        auto animation = BasicAnimation::animationWithKeyPath(QStringLiteral("strokeEnd"));
        animation->setFromValue(Value(0.0));
        animation->setToValue(Value(1.0));
        animation->setDuration(duration);
        animation->setTimingFunction(MediaTimingFunction(MediaTimingFunction::Name::EaseOut));
        return animation;
    }

    std::shared_ptr<VirtualClock> clock;
};

}  // namespace

TEST(MediaTimingFunctionTest, CurvesTable)
{
    // The curve's value at the given input must lie between low and high. Equal bounds demand an
    // exact value, as for Linear, while a wider range such as 0.6 to 0.75 for EaseOut checks the
    // direction of the bend without fixing its control points.
    struct Case {
        MediaTimingFunction::Name name;
        double at;
        double low;
        double high;
    };
    const std::vector<Case> cases = {
        {MediaTimingFunction::Name::Linear, 0.25, 0.25, 0.25},
        {MediaTimingFunction::Name::EaseOut, 0.5, 0.6, 0.75},
        {MediaTimingFunction::Name::EaseIn, 0.5, 0.25, 0.4},
        {MediaTimingFunction::Name::EaseInEaseOut, 0.5, 0.5, 0.5},
        {MediaTimingFunction::Name::Default, 0.0, 0.0, 0.0},
        {MediaTimingFunction::Name::Default, 1.0, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        const double v = MediaTimingFunction(c.name).valueAt(c.at);
        // The 1e-6 margin absorbs rounding in the curve solver; without it the rows with equal
        // bounds could fail on the last digit.
        EXPECT_GE(v, c.low - 1e-6) << MediaTimingFunction(c.name).description().toStdString();
        EXPECT_LE(v, c.high + 1e-6) << MediaTimingFunction(c.name).description().toStdString();
    }
}

TEST_F(AnimationTest, BasicAnimationRunsForItsDurationThenLeaves)
{
    auto layer = ShapeLayer::layer();
    layer->setStrokeEnd(1.0);
    int stops = 0;
    bool finishedFlag = false;
    auto animation = strokeIn(0.4);
    // The callback has to be set before addAnimation(), because the layer works from a copy from
    // then on.
    animation->didStop = [&](bool finished) {
        ++stops;
        finishedFlag = finished;
    };
    layer->addAnimation(animation, QStringLiteral("strokeCreateAnim"));
    animation->setDuration(9);  // the layer keeps its own copy

    EXPECT_EQ(layer->animationKeys(), QStringList{QStringLiteral("strokeCreateAnim")});
    ASSERT_EQ(layer->runningAnimations().size(), 1u);
    // The span is still 0.4 although the original was changed to 9, which proves the copy.
    EXPECT_DOUBLE_EQ(layer->runningAnimations()[0].endTime - layer->runningAnimations()[0].beginTime, 0.4);
    // At the moment of adding, the presentation value is already the animation's from value, 0,
    // while the model holds 1.
    EXPECT_DOUBLE_EQ(layer->presentationValue(QStringLiteral("strokeEnd")).doubleValue(), 0.0);

    clock->advance(0.2);
    const double halfway = layer->presentationValue(QStringLiteral("strokeEnd")).doubleValue();
    EXPECT_GT(halfway, 0.5);  // ease-out is past half at half time
    EXPECT_LT(halfway, 1.0);
    EXPECT_DOUBLE_EQ(layer->strokeEnd(), 1.0);  // the model never moves

    // This brings the total to 0.39, just short of the end, and the next 0.01 reaches 0.4, where
    // the animation leaves and didStop runs.
    clock->advance(0.19);
    EXPECT_EQ(layer->runningAnimations().size(), 1u);
    EXPECT_EQ(stops, 0);
    clock->advance(0.01);
    EXPECT_TRUE(layer->animations().empty());
    EXPECT_TRUE(layer->animationKeys().isEmpty());
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(finishedFlag);
    // Time well past the end must not report the same stop twice.
    clock->advance(5);
    EXPECT_EQ(stops, 1);
}

TEST_F(AnimationTest, SameKeyReplacesAndRemovalStopsUnfinished)
{
    auto layer = ShapeLayer::layer();
    std::vector<bool> stops;
    auto first = strokeIn(0.4);
    first->didStop = [&](bool finished) { stops.push_back(finished); };
    layer->addAnimation(first, QStringLiteral("strokeCreateAnim"));
    // Adding under a key already in use drops the first animation and calls its didStop with
    // false.
    layer->addAnimation(strokeIn(0.8), QStringLiteral("strokeCreateAnim"));
    EXPECT_EQ(layer->animations().size(), 1u);
    // Half a second is past the first animation's 0.4 but short of the second's 0.8. A first
    // animation still running would therefore have reported true by now.
    clock->advance(0.5);
    EXPECT_EQ(stops, std::vector<bool>{false});  // the replaced one never finished
    EXPECT_EQ(layer->runningAnimations().size(), 1u);
    layer->removeAllAnimations();
    EXPECT_TRUE(layer->animations().empty());
    // The second animation has no didStop, so the list stays at one entry; a second entry would
    // mean the first animation was stopped twice.
    clock->advance(1);
    EXPECT_EQ(stops, std::vector<bool>{false});
}

TEST_F(AnimationTest, ForwardFilledAnimationKeepsItsEndValueButNotTheModel)
{
    auto layer = ShapeLayer::layer();
    layer->setStrokeEnd(0.0);
    auto animation = strokeIn(0.25);
    // Both settings matter here: the first keeps the animation attached after its end, and the
    // fill mode makes it go on supplying its last value.
    animation->setRemovedOnCompletion(false);
    animation->setFillMode(FillMode::Forwards);
    layer->addAnimation(animation, QStringLiteral("draw"));
    clock->advance(1);
    EXPECT_EQ(layer->animationKeys(), QStringList{QStringLiteral("draw")});
    // A finished animation that stays attached still has its key but no longer counts as running.
    EXPECT_TRUE(layer->runningAnimations().empty());
    EXPECT_DOUBLE_EQ(layer->presentationValue(QStringLiteral("strokeEnd")).doubleValue(), 1.0);
    EXPECT_DOUBLE_EQ(layer->strokeEnd(), 0.0);
}

TEST_F(AnimationTest, GroupChildrenRunAtTheirRelativeBeginTimes)
{
    auto layer = Layer::layer();
    auto fade = BasicAnimation::animationWithKeyPath(QStringLiteral("opacity"));
    fade->setFromValue(Value(0.0));
    fade->setToValue(Value(1.0));
    fade->setDuration(0.5);
    // The begin time is relative to the group, so the fade covers 0.5 to 1.0 of the group's one
    // second.
    fade->setBeginTime(0.5);
    auto group = AnimationGroup::animation();
    group->setAnimations({fade});
    group->setDuration(1.0);
    layer->addAnimation(group);
    // Added without a key, the group is missing from animationKeys() but present in animations().
    EXPECT_TRUE(layer->animationKeys().isEmpty());
    ASSERT_EQ(layer->animations().size(), 1u);
    clock->advance(0.25);
    EXPECT_DOUBLE_EQ(layer->presentationValue(QStringLiteral("opacity")).doubleValue(), 1.0);  // not begun: model
    // The group is now at 0.75, so the fade is (0.75 - 0.5) / 0.5 = 0.5 of its way. No timing
    // function was set, and the value shows that progress is linear.
    clock->advance(0.5);
    EXPECT_DOUBLE_EQ(layer->presentationValue(QStringLiteral("opacity")).doubleValue(), 0.5);
    clock->advance(0.25);
    EXPECT_TRUE(layer->animations().empty());
}

TEST_F(AnimationTest, TransactionCompletionWaitsForItsAnimations)
{
    auto layer = Layer::layer();
    int completions = 0;
    Transaction::begin();
    // The block is set before the animation is added, and the animation is added before commit(),
    // so the transaction has something to wait for.
    Transaction::setCompletionBlock([&] { ++completions; });
    auto zoom = BasicAnimation::animationWithKeyPath(QStringLiteral("transform.scale"));
    zoom->setFromValue(Value(1.0));
    zoom->setToValue(Value(1.2));
    zoom->setDuration(0.3);
    layer->addAnimation(zoom, QStringLiteral("zoomOut"));
    Transaction::commit();
    clock->advance(0.29);
    EXPECT_EQ(completions, 0);
    clock->advance(0.01);
    EXPECT_EQ(completions, 1);
    clock->advance(1);
    EXPECT_EQ(completions, 1);

    // With no animations the completion is due at once, yet it still waits for the clock to be
    // advanced, if only by 0, so a caller's code after commit() runs first.
    Transaction::begin();
    Transaction::setCompletionBlock([&] { ++completions; });
    Transaction::commit();
    EXPECT_EQ(completions, 1);  // not inside commit
    clock->advance(0);
    EXPECT_EQ(completions, 2);
    Transaction::commit();  // unbalanced: ignored
    EXPECT_EQ(Transaction::depth(), 0);
}

TEST_F(AnimationTest, AnimationGroupCompletionRunsOnceAfterItsDuration)
{
    // The clock is not reset between rounds, so each round measures from its own start. Zero is
    // included because even then the completion must not run inside the call.
    for (double duration : {0.0, 0.1, 0.25, 0.45}) {
        int completions = 0;
        bool insideEvent = false;
        double ranAt = -1;
        const double start = clock->mediaTime();
        AnimationContext::runAnimationGroup(
            [&](AnimationContext& context) {
                context.setDuration(duration);
                context.setTimingFunction(MediaTimingFunction(MediaTimingFunction::Name::EaseOut));
                // Nothing animates inside: the completion still comes.
            },
            [&] {
                ++completions;
                // Records whether the completion is delivered as a run loop event, as code that
                // waits for the end of an event would need.
                insideEvent = RunLoop::main().isDispatchingEvent();
                ranAt = clock->mediaTime() - start;
            });
        EXPECT_EQ(completions, 0) << duration;  // never inside the call
        if (duration > 0) {
            // Splitting the duration into 99% and 1% catches a completion that comes early; the
            // two steps add up with rounding, hence the tolerance on ranAt.
            clock->advance(duration * 0.99);
            EXPECT_EQ(completions, 0) << duration;
            clock->advance(duration * 0.01);
        } else {
            clock->advance(0);
        }
        EXPECT_EQ(completions, 1) << duration;
        EXPECT_NEAR(ranAt, duration, 1e-9);
        EXPECT_TRUE(insideEvent) << duration;
        clock->advance(2);
        EXPECT_EQ(completions, 1) << duration;
    }
}

// Queues two completions that are due at the same time and notes how many events had ended when
// each ran. Had both run in a single event, they would have recorded the same number.
TEST_F(AnimationTest, EachCompletionIsItsOwnEvent)
{
    int eventEnds = 0;
    std::vector<int> endsSeenByCompletion;
    const auto observer = RunLoop::main().addEventEndObserver([&] { ++eventEnds; });
    for (int i = 0; i < 2; ++i)
        AnimationContext::runAnimationGroup([](AnimationContext& c) { c.setDuration(0); },
                                            [&] { endsSeenByCompletion.push_back(eventEnds); });
    // Starts the count afresh, so that events ended while the groups were set up do not count.
    eventEnds = 0;
    clock->advance(0);
    // The observer holds a reference to the local counter, so it must be removed before this
    // function returns.
    RunLoop::main().removeEventEndObserver(observer);
    // The second completion runs after the first one's event has ended.
    ASSERT_EQ(endsSeenByCompletion.size(), 2u);
    EXPECT_LT(endsSeenByCompletion[0], endsSeenByCompletion[1]);
}

TEST_F(AnimationTest, GroupingWithCompletionSetBeforeTheChanges)
{
    int completions = 0;
    AnimationContext::beginGrouping();
    // Duration and handler belong to the group that is open now, so both are set between
    // beginGrouping() and endGrouping(). Nothing is animated, and the handler still waits the full
    // 0.2.
    AnimationContext::currentContext().setDuration(0.2);
    AnimationContext::currentContext().setCompletionHandler([&] { ++completions; });
    EXPECT_EQ(AnimationContext::groupingDepth(), 1);
    AnimationContext::endGrouping();
    AnimationContext::endGrouping();  // unbalanced: ignored
    EXPECT_EQ(AnimationContext::groupingDepth(), 0);
    // Closing the group brings back the outer context, so the 0.2 set inside does not leak out.
    EXPECT_DOUBLE_EQ(AnimationContext::currentContext().duration(), AnimationContext::defaultDuration);
    clock->advance(0.2);
    EXPECT_EQ(completions, 1);
}

TEST_F(AnimationTest, AnimatorChangesAreRecordedWithTheGroupsTiming)
{
    auto view = std::make_shared<Object>();
    AnimationContext::runAnimationGroup([&](AnimationContext& context) {
        context.setDuration(0.4);
        // Each change takes the duration of the innermost open group: 0.4 here, and 0 for the
        // frame change below, which is therefore absent from the running list.
        AnimationContext::noteAnimatedChange(view, QStringLiteral("alphaValue"), Value(0.0), Value(1.0));
        AnimationContext::runAnimationGroup([&](AnimationContext& inner) {
            inner.setDuration(0);
            AnimationContext::noteAnimatedChange(view, QStringLiteral("frame"), Value(Rect(0, 0, 1, 1)),
                                                 Value(Rect(0, 0, 2, 2)));
        });
    });
    // Outside any group the default duration applies.
    AnimationContext::noteAnimatedChange(view, QStringLiteral("frameOrigin"), Value(Point{0, 0}), Value(Point{5, 5}));

    auto running = AnimationContext::runningAnimations(view.get());
    ASSERT_EQ(running.size(), 2u);
    EXPECT_EQ(running[0].keyPath, QStringLiteral("alphaValue"));
    EXPECT_DOUBLE_EQ(running[0].duration, 0.4);
    EXPECT_EQ(running[1].keyPath, QStringLiteral("frameOrigin"));
    EXPECT_DOUBLE_EQ(running[1].duration, AnimationContext::defaultDuration);
    // At 0.3 the change with the default duration has ended and the 0.4 one has not, so this step
    // holds only while the default is no longer than 0.3.
    clock->advance(0.3);
    EXPECT_EQ(AnimationContext::runningAnimations(view.get()).size(), 1u);
    clock->advance(0.1);
    EXPECT_TRUE(AnimationContext::runningAnimations().empty());
}
