/*
 * Tests the main run loop on virtual time: timers, nested and modal runs, stopping, undo grouping,
 * input holds and the hooks for an outer host loop. A test schedules work, then advances the clock
 * or runs the loop, which moves the time from one due item to the next and calls the handlers on
 * the test's own thread. The loop is shared by all the tests, and the fixture installs a new
 * virtual clock before each, so times count from 0.
 */
#include "platform/core/runtime/Clock.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/core/runtime/Semaphore.h"
#include "platform/core/runtime/Timer.h"
#include "platform/core/runtime/UndoManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace platform;

namespace {

class RunLoopTest : public ::testing::Test {
protected:
    void SetUp() override { clock = VirtualClock::install(); }
    RunLoop& loop = RunLoop::main();
    std::shared_ptr<VirtualClock> clock;
};

// An item that blinks its highlight: a chain of one-shot timers, each holding
// the item as its target.
class BlinkingItem : public Object {
public:
    int blinkCount = 0;
    bool blinkStateOn = false;
    bool maskShown = false;

    void highlightWithNumberOfBlinks(int n, double delay)
    {
        // Each blink takes two toggles, one on and one off, so 2 blinks give a count of 4.
        blinkCount = 2 * n;
        auto self = sharedAs<BlinkingItem>();
        // The item is held through both the closure and the target argument, so it lives for as
        // long as a timer is pending, even when nobody else holds it. sharedAs needs the item to
        // be owned by a shared_ptr already.
        Timer::scheduledTimer(delay, false, [self] { self->performBlinking(); }, self);
    }
    void performBlinking()
    {
        if (blinkCount <= 0)
            return;
        blinkStateOn = !blinkStateOn;
        maskShown = blinkStateOn;
        auto self = sharedAs<BlinkingItem>();
        // The next timer is set before the count drops, so the toggle that brings it to 0 still
        // schedules one more tick, which returns at the top and ends the chain. As a float, 0.08
        // is slightly below the decimal value, so a toggle falls just before the rounded time and
        // not after it.
        Timer::scheduledTimer(double(0.08f), false, [self] { self->performBlinking(); }, self);
        --blinkCount;
    }
};

}  // namespace

TEST_F(RunLoopTest, TimersFireInDueOrderAndTiesInSchedulingOrder)
{
    struct Case {
        const char* name;
        double interval;
    };
    // Listed out of due order, with two pairs of equal intervals: "a" comes before "b" and "c"
    // before "d" only because they were scheduled first. "late" lies beyond the advance to 1.0 and
    // remains as the next timer.
    const Case cases[] = {{"c", 0.5}, {"a", 0.2}, {"d", 0.5}, {"b", 0.2}, {"e", 1.0}, {"late", 3.0}};
    std::vector<std::pair<QString, double>> fired;
    for (const Case& c : cases)
        Timer::scheduledTimer(c.interval, false, [&, c] { fired.emplace_back(c.name, clock->mediaTime()); });

    clock->advance(1.0);

    const std::vector<std::pair<QString, double>> expected = {
        {"a", 0.2}, {"b", 0.2}, {"c", 0.5}, {"d", 0.5}, {"e", 1.0}};
    ASSERT_EQ(fired.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(fired[i].first, expected[i].first) << i;
        EXPECT_NEAR(fired[i].second, expected[i].second, 1e-9) << i;
    }
    EXPECT_NEAR(clock->mediaTime(), 1.0, 1e-12);
    EXPECT_TRUE(loop.nextTimerTime().has_value());
}

TEST_F(RunLoopTest, TwoBlinkHighlightFollowsItsSchedule)
{
    auto item = std::make_shared<BlinkingItem>();
    std::weak_ptr<BlinkingItem> weak = item;
    item->highlightWithNumberOfBlinks(2, 0.3);
    item.reset();  // only the timers hold it now

    struct Step {
        double at;
        bool shown;
    };
    // With a delay of 0.3 the toggles fall at about 0.30, 0.38, 0.46 and 0.54. Each is sampled
    // 0.01 before it and at its time, so a toggle that comes early or late shows up.
    const Step steps[] = {{0.29, false}, {0.30, true}, {0.37, true}, {0.38, false},
                          {0.45, false}, {0.46, true}, {0.53, true}, {0.54, false}};
    for (const Step& step : steps) {
        // Advances by the distance to the step's absolute time, so rounding errors do not add up
        // from step to step.
        clock->advance(step.at - clock->mediaTime());
        ASSERT_FALSE(weak.expired()) << step.at;
        EXPECT_EQ(weak.lock()->maskShown, step.shown) << "at " << step.at;
    }
    // One last tick finds the count at 0 and ends the chain, letting go of the item.
    clock->advance(0.1);
    EXPECT_TRUE(weak.expired());
    EXPECT_FALSE(loop.nextTimerTime().has_value());
}

TEST_F(RunLoopTest, RepeatingTimerRunsUntilInvalidatedAndThenReleasesItsTarget)
{
    auto target = std::make_shared<Object>();
    std::weak_ptr<Object> weakTarget = target;
    std::vector<double> ticks;
    auto timer = Timer::scheduledTimer(
        1.0, true,
        [&](Timer& t) {
            ticks.push_back(clock->mediaTime());
            if (ticks.size() == 3)
                t.invalidate();
        },
        target);
    target.reset();

    // Stops between two ticks: those at 1.0 and 2.0 have run, and the next, at 3.0, is 0.5 away.
    clock->advance(2.5);
    EXPECT_EQ(ticks, (std::vector<double>{1.0, 2.0}));
    EXPECT_TRUE(timer->isValid());
    EXPECT_FALSE(weakTarget.expired());
    EXPECT_NEAR(timer->fireDate().timeIntervalSinceDate(clock->now()), 0.5, 1e-6);

    // Reaches 12.5, far past the third tick, so a timer that ignored its invalidation would add
    // more entries. The target must be gone although the variable timer still holds the timer
    // itself.
    clock->advance(10);
    EXPECT_EQ(ticks, (std::vector<double>{1.0, 2.0, 3.0}));
    EXPECT_FALSE(timer->isValid());
    EXPECT_TRUE(weakTarget.expired());
}

TEST_F(RunLoopTest, RepeatingTimerWithTooShortAnIntervalStillLetsTheClockMove)
{
    // Each firing is due again only after the minimum period, so a run ends
    // instead of firing the timer forever at one instant.
    for (const double interval : {0.0, -1.0, 1e-7}) {
        // A new clock puts each interval back at time 0, which the check of the end time at 0.01
        // relies on.
        clock = VirtualClock::install();
        std::vector<double> ticks;
        Timer::scheduledTimer(interval, true, [&](Timer& t) {
            ticks.push_back(clock->mediaTime());
            if (ticks.size() == 1000)
                t.invalidate();  // a guard for a loop that never ends
        });
        loop.runFor(0.01);
        ASSERT_GE(ticks.size(), 2u) << interval;
        EXPECT_LT(ticks.size(), 1000u) << interval;
        for (size_t i = 1; i < ticks.size(); ++i)
            ASSERT_GT(ticks[i], ticks[i - 1]) << interval << " firing " << i;
        EXPECT_NEAR(clock->mediaTime(), 0.01, 1e-12) << interval;
    }
}

TEST_F(RunLoopTest, InvalidatedTimerNeverFiresAndReleasesAtOnce)
{
    auto target = std::make_shared<Object>();
    std::weak_ptr<Object> weakTarget = target;
    bool fired = false;
    // The closure holds its own copy of target, so the weak pointer can expire only if invalidate
    // drops the closure at once, while the timer object is still held here.
    auto timer = Timer::scheduledTimer(1.0, false, [&, target] { fired = true; });
    target.reset();
    timer->invalidate();
    EXPECT_TRUE(weakTarget.expired());
    clock->advance(5);
    EXPECT_FALSE(fired);
}

TEST_F(RunLoopTest, NestedRunsAdvanceTheSameClockAndFireDueWorkInside)
{
    std::vector<std::pair<QString, double>> log;
    auto record = [&](const char* what) { log.emplace_back(what, clock->mediaTime()); };
    // The handler at 1.0 runs the loop to 1.5, so the timer due at 1.2 fires inside it, before
    // "outer ends". The one at 1.8 is left to the outer advance, which still ends at 2.0: the
    // nested 0.5 is part of that time and not added to it.
    loop.performAfterDelay(1.0, [&] {
        record("outer begins");
        loop.runFor(0.5);  // a load pause inside a call
        record("outer ends");
    });
    loop.performAfterDelay(1.2, [&] { record("inner"); });
    loop.performAfterDelay(1.8, [&] { record("after"); });

    clock->advance(2.0);

    const std::vector<std::pair<QString, double>> expected = {
        {"outer begins", 1.0}, {"inner", 1.2}, {"outer ends", 1.5}, {"after", 1.8}};
    ASSERT_EQ(log.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(log[i].first, expected[i].first);
        EXPECT_NEAR(log[i].second, expected[i].second, 1e-9) << log[i].first.toStdString();
    }
    EXPECT_NEAR(clock->mediaTime(), 2.0, 1e-12);
}

TEST_F(RunLoopTest, RunUntilDateReachesADateComputedFromNow)
{
    bool fired = false;
    loop.performAfterDelay(0.05, [&] { fired = true; });
    // The timer is due exactly at the end of the run, and the end is given as a date, so
    // converting it back to loop time must not leave the timer just outside.
    loop.runUntil(clock->now().addingTimeInterval(0.05));
    EXPECT_TRUE(fired);
}

TEST_F(RunLoopTest, DefaultModeTimerWaitsWhileModalRunServesMainQueueAndCommonTimers)
{
    std::vector<QString> log;
    loop.performAfterDelay(0.1, [&] { log.push_back("default timer"); });
    loop.performAfterDelay(0.2, [&] { log.push_back("common timer"); }, RunLoopMode::Common);
    loop.performAfterDelay(0.05, [&] {
        // Posted from within a timer handler, this runs only after the handler has returned, so
        // "modal timer" is logged first.
        loop.performOnMainThread([&] { log.push_back("main queue"); });
        EXPECT_EQ(loop.currentMode(), RunLoopMode::Modal);
        log.push_back("modal timer");
    }, RunLoopMode::Modal);

    loop.runFor(1.0, RunLoopMode::Modal);  // an alert is up
    EXPECT_EQ(log, (std::vector<QString>{"modal timer", "main queue", "common timer"}));

    clock->advance(0);  // back in the default mode: the waiting timer is overdue
    EXPECT_EQ(log.back(), "default timer");
    EXPECT_EQ(loop.currentMode(), RunLoopMode::Default);
}

TEST_F(RunLoopTest, RunUntilIdleServesZeroDelayWorkWithoutMovingTheClock)
{
    int count = 0;
    // One call from the outer timer, one from the zero-delay timer it adds and one from the main
    // queue make 3. Firing the timer at 0.5 as well would add 100 and move the clock.
    loop.performAfterDelay(0, [&] {
        ++count;
        loop.performAfterDelay(0, [&] { ++count; });
        loop.performOnMainThread([&] { ++count; });
    });
    loop.performAfterDelay(0.5, [&] { count += 100; });
    loop.runUntilIdle();
    EXPECT_EQ(count, 3);
    EXPECT_EQ(clock->mediaTime(), 0.0);
}

TEST_F(RunLoopTest, RunUntilConditionWaitsForASemaphoreSignalledByACompletion)
{
    Semaphore done;
    loop.performAfterDelay(0, [&] { done.signal(); });  // a zero-length animation's completion
    // The condition takes the signal when it succeeds, so the second run below starts with a count
    // of 0 again.
    EXPECT_TRUE(loop.runUntilCondition([&] { return done.tryWait(); }));

    // Nothing left that could signal it: the run gives up instead of hanging.
    EXPECT_FALSE(loop.runUntilCondition([&] { return done.tryWait(); }));
    // A timeout bounds the wait on the clock.
    loop.performAfterDelay(5.0, [&] { done.signal(); });
    EXPECT_FALSE(loop.runUntilCondition([&] { return done.tryWait(); }, RunLoopMode::Default, 1.0));
    EXPECT_NEAR(clock->mediaTime(), 1.0, 1e-12);
}

TEST_F(RunLoopTest, StopEndsTheInnermostRunOnly)
{
    // Keeps a timer pending at all times, so the runs below end by a stop or a deadline and not
    // for want of work.
    Timer::scheduledTimer(1.0, true, [] {});
    double nestedEnded = 0;
    // The nested run starts at 2.0 and would last until 12.0, but the stop at 2.5 ends it. The
    // outer run carries on until its own stop at 4.0.
    loop.performAfterDelay(2.0, [&] {
        loop.performAfterDelay(0.5, [&] { loop.stop(); });
        loop.runFor(10);
        nestedEnded = clock->mediaTime();
    });
    loop.performAfterDelay(4.0, [&] { loop.stop(); });
    loop.run();
    EXPECT_NEAR(nestedEnded, 2.5, 1e-12);
    EXPECT_NEAR(clock->mediaTime(), 4.0, 1e-12);

    // A stop that came while no run was active, or whose run ended anyway,
    // does not cut short a later run.
    loop.stop();
    bool done = false;
    // At 4.1 the inner handler makes the condition true and calls stop in the same step, so that
    // stop may be left unused when the run ends. The next run must still go from 4.1 to 4.4, and
    // the outer one from 4.0 to 5.0.
    loop.performAfterDelay(0.1, [&] {
        loop.performAfterDelay(0, [&] {
            done = true;
            loop.stop();
        });
        EXPECT_TRUE(loop.runUntilCondition([&] { return done; }));
        const double start = clock->mediaTime();
        loop.runFor(0.3);  // a later run at the same depth runs its full time
        EXPECT_NEAR(clock->mediaTime() - start, 0.3, 1e-12);
    });
    loop.runFor(1.0);
    EXPECT_NEAR(clock->mediaTime(), 5.0, 1e-12);
}

TEST_F(RunLoopTest, NestedRunsInsideAnEventDoNotEndItsUndoGroup)
{
    auto undo = std::make_shared<UndoManager>();
    auto target = std::make_shared<Object>();
    std::vector<int> undone;
    // All three registrations, including the one made by a timer in the nested run, belong to the
    // group of this one event. A single undo therefore takes them back in reverse order, 3, 2, 1,
    // and leaves nothing to undo.
    loop.dispatchEvent([&] {
        undo->registerUndo(target, [&](Object&) { undone.push_back(1); });
        undo->setActionName("Move Items");
        loop.performAfterDelay(0.01, [&] { undo->registerUndo(target, [&](Object&) { undone.push_back(2); }); });
        loop.runFor(0.02);  // the row-move wait
        EXPECT_TRUE(loop.isDispatchingEvent());
        undo->registerUndo(target, [&](Object&) { undone.push_back(3); });
    });
    EXPECT_EQ(undo->undoActionName(), "Move Items");
    undo->undo();
    EXPECT_EQ(undone, (std::vector<int>{3, 2, 1}));
    EXPECT_FALSE(undo->canUndo());
}

TEST_F(RunLoopTest, EachTimerFiringIsATopLevelEvent)
{
    auto undo = std::make_shared<UndoManager>();
    auto target = std::make_shared<Object>();
    loop.performAfterDelay(1, [&] {
        undo->registerUndo(target, [](Object&) {});
        undo->setActionName("First");
    });
    loop.performAfterDelay(2, [&] {
        undo->registerUndo(target, [](Object&) {});
        undo->setActionName("Second");
    });
    clock->advance(3);
    // Undoes only the group of the second firing; had both firings shared a group, no "First"
    // would be left.
    undo->undo();
    EXPECT_EQ(undo->undoActionName(), "First");
}

TEST_F(RunLoopTest, InputWaitsWhileHeldUntilTheOutermostEventReturns)
{
    std::vector<QString> log;
    loop.dispatchEvent([&] {
        loop.beginInputHold();  // a transaction opens
        loop.deliverInput([&] { log.push_back("key press"); });
        loop.performAfterDelay(0.01, [&] { log.push_back("timer"); });
        loop.runFor(0.02);  // a load pause
        EXPECT_TRUE(loop.isInputHeld());
        // Lifting the hold does not deliver the key press yet: it waits for the event to return,
        // so "event ends" is logged before it. The timer was not held back and ran during the
        // pause.
        loop.endInputHold();
        log.push_back("event ends");
    });
    EXPECT_EQ(log, (std::vector<QString>{"timer", "event ends", "key press"}));

    // Without a hold input is delivered at once.
    loop.deliverInput([&] { log.push_back("click"); });
    EXPECT_EQ(log.back(), "click");
}

TEST_F(RunLoopTest, VirtualClockDatesAndLocalHour)
{
    const Date start = clock->now();
    clock->advance(90);
    EXPECT_DOUBLE_EQ(clock->now().timeIntervalSinceDate(start), 90.0);

    struct Case {
        const char* utc;
        int offset;
        int hour;
    };
    // The offset is in seconds and may carry the hour over midnight: 01:00 less 3 hours is 22 on
    // the day before, and 23:59:59 plus 1 hour is 0 on the next day.
    const Case cases[] = {{"2026-03-01T05:30:00Z", 0, 5},
                          {"2026-03-01T05:30:00Z", 2 * 3600, 7},
                          {"2026-03-01T01:00:00Z", -3 * 3600, 22},
                          {"2026-03-01T23:59:59Z", 3600, 0}};
    for (const Case& c : cases) {
        clock->setNow(Date::fromQDateTime(QDateTime::fromString(c.utc, Qt::ISODate)));
        clock->setTimeZoneOffset(c.offset);
        EXPECT_EQ(clock->currentHour(), c.hour) << c.utc << " " << c.offset;
    }
    EXPECT_EQ(&Clock::current(), clock.get());
}

TEST_F(RunLoopTest, HostSeamArmsOnNewWorkAndServesDueWorkAsEvents)
{
    // An outer host loop: re-arms its wake-up whenever work arrives, then
    // serves one pass when the earliest deadline has come.
    int wakes = 0;
    loop.setWakeHandler([&] { ++wakes; });
    // Clears the handler on every way out, including a failed ASSERT, which returns early; the
    // shared loop would otherwise keep a handler that refers to the local wakes.
    struct Unset {
        ~Unset() { RunLoop::main().setWakeHandler(nullptr); }
    } unset;
    auto undo = std::make_shared<UndoManager>();
    auto target = std::make_shared<Object>();
    std::vector<QString> log;
    loop.performAfterDelay(0.25, [&] {
        log.push_back("timer");
        undo->registerUndo(target, [](Object&) {});
    });
    loop.performOnMainThread([&] { log.push_back("main queue"); });
    // Scheduling the timer and posting to the main queue each call the wake handler once.
    EXPECT_EQ(wakes, 2);
    ASSERT_TRUE(loop.nextTimerTime().has_value());
    EXPECT_NEAR(*loop.nextTimerTime(), 0.25, 1e-12);

    // At time 0 only the main queue has work, as the timer is due at 0.25. Once the clock has
    // moved there, the next pass fires the timer, and a third finds nothing and returns false.
    EXPECT_TRUE(loop.servePending());
    EXPECT_EQ(log, (std::vector<QString>{"main queue"}));
    clock->moveTo(*loop.nextTimerTime());
    EXPECT_TRUE(loop.servePending());
    EXPECT_FALSE(loop.servePending());
    EXPECT_EQ(log, (std::vector<QString>{"main queue", "timer"}));
    EXPECT_EQ(undo->groupingLevel(), 0);  // the firing was an event of its own
    EXPECT_TRUE(undo->canUndo());
}
