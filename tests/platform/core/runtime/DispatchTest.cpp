/*
 * Tests how dispatch queues, semaphores and the main run loop work together across threads.
 * Background jobs hand their results to the main queue, which the test thread serves by waiting
 * for idle or by running the loop. The fixture installs a virtual clock, so a delay passes only
 * when a test advances it. The last two tests put a real clock on the shared main loop and install
 * a virtual one again before they end.
 */
#include "platform/core/base/Assert.h"
#include "platform/core/runtime/Clock.h"
#include "platform/core/runtime/Dispatch.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/core/runtime/Semaphore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

using namespace platform;

namespace {

class DispatchTest : public ::testing::Test {
protected:
    void SetUp() override { clock = VirtualClock::install(); }
    void TearDown() override
    {
        // Inline mode outlives the test that turns it on, so it is turned off here even after a
        // failed check, and pending work is drained before the next test.
        setDispatchInline(false);
        waitForIdle();
    }
    std::shared_ptr<VirtualClock> clock;
};

}  // namespace

TEST_F(DispatchTest, BackgroundJobHandsItsResultToTheMainQueue)
{
    std::vector<int> results;
    // Atomic because jobs may run on several threads at once; results needs no lock, as it is only
    // appended to on the main thread.
    std::atomic<int> offMain{0};
    for (int i = 1; i <= 8; ++i)
        DispatchQueue::global().async([&, i] {
            if (!isMainThread())
                ++offMain;
            const int value = i * i;
            DispatchQueue::main().async([&, value] {
                EXPECT_TRUE(isMainThread());
                results.push_back(value);
            });
        });
    waitForIdle();
    EXPECT_EQ(offMain, 8);
    std::sort(results.begin(), results.end());
    EXPECT_EQ(results, (std::vector<int>{1, 4, 9, 16, 25, 36, 49, 64}));
    EXPECT_FALSE(isBackgroundWorkPending());
    EXPECT_EQ(clock->mediaTime(), 0.0);
}

TEST_F(DispatchTest, SyncToMainIsServedInsideAModalRun)
{
    QString tile;
    bool done = false;
    detachNewThread([&] {
        QString made;
        DispatchQueue::main().sync([&] {
            EXPECT_EQ(RunLoop::main().currentMode(), RunLoopMode::Modal);
            made = "tile made on main";
        });
        // made is copied because the thread may end before the main queue runs this block, while
        // tile and done belong to the test, which runs the loop until done is set.
        DispatchQueue::main().async([&, made] {
            tile = made;
            done = true;
        });
    });
    // An alert is up while the list loads in the background.
    EXPECT_TRUE(RunLoop::main().runUntilCondition([&] { return done; }, RunLoopMode::Modal));
    EXPECT_EQ(tile, "tile made on main");
}

TEST_F(DispatchTest, SyncToMainFromMainAsserts)
{
    EXPECT_THROW(DispatchQueue::main().sync([] {}), AssertionFailure);
}

TEST_F(DispatchTest, InlineModeRunsBackgroundWorkInOrderOnTheCaller)
{
    setDispatchInline(true);
    std::vector<int> order;
    for (int i = 0; i < 5; ++i)
        DispatchQueue::global().async([&, i] {
            EXPECT_TRUE(isMainThread());
            order.push_back(i);
        });
    // In inline mode the thread body and its sync to main have both run when this call returns, so
    // 5 is in the list without any wait.
    detachNewThread([&] { DispatchQueue::main().sync([&] { order.push_back(5); }); });
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(DispatchTest, AfterWaitsOnTheClockThenSubmits)
{
    std::atomic<bool> ran{false};
    DispatchQueue::global().after(2.0, [&] { ran = true; });
    clock->advance(1.9);
    waitForIdle();
    EXPECT_FALSE(ran);
    clock->advance(0.1);
    waitForIdle();
    EXPECT_TRUE(ran);
}

TEST(SemaphoreTest, CountsSignalsAndTimesOut)
{
    Semaphore semaphore(1);
    // The first try uses up the starting count of 1, so the second fails and the zero-length wait
    // times out.
    EXPECT_TRUE(semaphore.tryWait());
    EXPECT_FALSE(semaphore.tryWait());
    EXPECT_FALSE(semaphore.wait(0));
    std::thread signaller([&] { semaphore.signal(); });
    EXPECT_TRUE(semaphore.wait());
    signaller.join();
}

TEST(RealClockTest, RunWakesForWorkPostedFromAnotherThread)
{
    RunLoop& loop = RunLoop::main();
    loop.reset();
    loop.setClock(std::make_shared<RealClock>());
    std::atomic<bool> posted{false};
    std::thread poster([&] { loop.performOnMainThread([&] { posted = true; }); });
    const bool woke = loop.runUntilCondition([&] { return bool(posted); }, RunLoopMode::Default, 60.0);
    poster.join();
    VirtualClock::install();
    EXPECT_TRUE(woke);
    EXPECT_GT(RealClock().now().timeIntervalSinceReferenceDate(), 788961600.0);
}

TEST(RealClockTest, RunForEndsAtItsDeadlineWhileWorkKeepsComing)
{
    RunLoop& loop = RunLoop::main();
    loop.reset();
    loop.setClock(std::make_shared<RealClock>());
    // Main-queue work that keeps posting more (capped so a faulty run ends).
    int served = 0;
    std::function<void()> more = [&] {
        if (++served < 100000)
            loop.performOnMainThread(more);
    };
    loop.performOnMainThread(more);
    // A zero-length run serves the block already queued, but the one it posts in turn has to wait
    // for a later run, so served stops at 1.
    loop.runFor(0);
    VirtualClock::install();
    EXPECT_EQ(served, 1);
}
