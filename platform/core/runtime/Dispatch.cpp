/*
 * Runs blocks on the main run loop, on a pool of worker threads, on detached threads or, in inline
 * mode, directly on the caller. Pool and detached work is counted from before it is handed over
 * until it has ended, and waitForIdle alternates between serving the main loop and sleeping until
 * that count is zero. Main-queue blocks are not counted; posting one wakes a sleeping waitForIdle
 * instead. The queues, the pool and the counter are never deleted.
 */
#include "platform/core/runtime/Dispatch.h"

#include "platform/core/base/Assert.h"
#include "platform/core/base/Log.h"
#include "platform/core/base/TestReset.h"
#include "platform/core/runtime/RunLoop.h"

#include <QString>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace platform {

namespace {

// The thread that ran the static initialisers is the main thread.
const std::thread::id MainThreadId = std::this_thread::get_id();

std::atomic<bool> InlineMode{false};

// Background work in flight (global-queue blocks queued or running, detached
// threads running), so waitForIdle can tell when everything has settled.
struct Activity {
    std::mutex mutex;
    std::condition_variable changed;
    int pending = 0;

    void begin()
    {
        std::lock_guard lock(mutex);
        ++pending;
    }
    void end()
    {
        {
            std::lock_guard lock(mutex);
            --pending;
        }
        changed.notify_all();
        RunLoop::main().wakeUp();
    }
    // Leaves the count alone and only makes waitForIdle look at the run loop again, which works
    // because that wait has no predicate.
    void poke() { changed.notify_all(); }
};

Activity& activity()
{
    // Never deleted, so a detached thread still running during process exit finds it alive.
    static Activity* a = new Activity;
    return *a;
}

// An exception that left a thread's function would end the process, so it is logged and dropped
// here.
void runGuarded(const std::function<void()>& block)
{
    try {
        block();
    } catch (const std::exception& e) {
        log(QStringLiteral("Uncaught exception in background work: ") + QString::fromUtf8(e.what()));
    } catch (...) {
        log(QStringLiteral("Uncaught exception in background work"));
    }
}

// The global concurrent queue: a pool of detached worker threads, grown on
// demand up to a bound and never torn down (it lives as long as the process).
class WorkerPool {
public:
    void submit(std::function<void()> block)
    {
        // Counted before it is queued, so waitForIdle cannot see zero while the block waits for a
        // worker.
        activity().begin();
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(block));
            if (idle_ == 0 && threads_ < maxThreads()) {
                ++threads_;
                std::thread([this] { work(); }).detach();
            }
        }
        available_.notify_one();
    }

private:
    // hardware_concurrency() may return 0 when the number is unknown. The bound is then 4, as it
    // is for 2 cores, while 16 cores give 16.
    static int maxThreads() { return int(std::max(4u, std::thread::hardware_concurrency())); }

    void work()
    {
        for (;;) {
            std::function<void()> block;
            {
                std::unique_lock lock(mutex_);
                ++idle_;
                // The predicate checks the queue before sleeping, so a block queued before this
                // thread got here is taken even though its notification has passed.
                available_.wait(lock, [this] { return !queue_.empty(); });
                --idle_;
                block = std::move(queue_.front());
                queue_.pop_front();
            }
            runGuarded(block);
            // Destroys the block's captures before the count drops, so they are gone by the time
            // waitForIdle sees zero.
            block = nullptr;
            activity().end();
        }
    }

    std::mutex mutex_;
    std::condition_variable available_;
    std::deque<std::function<void()>> queue_;
    int threads_ = 0;
    int idle_ = 0;
};

WorkerPool& pool()
{
    static WorkerPool* p = new WorkerPool;
    return *p;
}

}  // namespace

DispatchQueue& DispatchQueue::main()
{
    static DispatchQueue* q = new DispatchQueue(true);
    return *q;
}

DispatchQueue& DispatchQueue::global()
{
    static DispatchQueue* q = new DispatchQueue(false);
    return *q;
}

void DispatchQueue::async(std::function<void()> block)
{
    if (!block)
        return;
    if (isMain_) {
        RunLoop::main().performOnMainThread(std::move(block));
        activity().poke();
    } else if (InlineMode) {
        // Runs unguarded: an exception reaches the caller here, whereas the pool logs it.
        block();
    } else {
        pool().submit(std::move(block));
    }
}

void DispatchQueue::sync(std::function<void()> block)
{
    if (!block)
        return;
    // Global blocks run on the calling thread, which would have to wait for a worker anyway.
    if (!isMain_ || (isMainThread() && InlineMode)) {
        block();
        return;
    }
    KQ_ASSERT(!isMainThread(), "dispatch_sync to the main queue from the main thread");
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::exception_ptr failure;
    // Capturing locals by reference holds only because this frame waits for `finished`. An
    // exception is carried back and rethrown on the calling thread instead of escaping into the
    // run loop.
    RunLoop::main().performOnMainThread([&] {
        try {
            block();
        } catch (...) {
            failure = std::current_exception();
        }
        // Notified under the lock: the waiter owns these and may return the
        // moment it sees `finished`.
        std::lock_guard lock(mutex);
        finished = true;
        done.notify_all();
    });
    activity().poke();
    std::unique_lock lock(mutex);
    done.wait(lock, [&] { return finished; });
    if (failure)
        std::rethrow_exception(failure);
}

void DispatchQueue::after(double seconds, std::function<void()> block)
{
    if (!block)
        return;
    // The raw pointer stays valid because both queues live as long as the process. Until the delay
    // ends the block is not counted as background work, so waitForIdle does not wait for it.
    DispatchQueue* queue = this;
    RunLoop::main().performAfterDelay(
        seconds, [queue, block = std::move(block)]() mutable { queue->async(std::move(block)); },
        RunLoopMode::Common);
}

bool isMainThread()
{
    return std::this_thread::get_id() == MainThreadId;
}

bool isBackgroundWorkPending()
{
    std::lock_guard lock(activity().mutex);
    return activity().pending > 0;
}

void detachNewThread(std::function<void()> body)
{
    if (!body)
        return;
    if (InlineMode) {
        body();
        return;
    }
    activity().begin();
    std::thread([body = std::move(body)] {
        runGuarded(body);
        activity().end();
    }).detach();
}

void waitForIdle()
{
    KQ_ASSERT(isMainThread(), "waitForIdle is called on the main thread");
    RunLoop& loop = RunLoop::main();
    for (;;) {
        if (loop.servePending(loop.currentMode()))
            continue;
        std::unique_lock lock(activity().mutex);
        if (activity().pending == 0) {
            // Released before serving, because a served block may start background work, and
            // counting that locks this same mutex.
            lock.unlock();
            // Work that just finished may have posted to the main queue.
            if (!loop.servePending(loop.currentMode()))
                return;
            continue;
        }
        // Finishing work and main-queue posts notify; the timeout only
        // covers posts made straight to the run loop.
        activity().changed.wait_for(lock, std::chrono::milliseconds(5));
    }
}

void setDispatchInline(bool inlineMode)
{
    InlineMode = inlineMode;
}

bool isDispatchInline()
{
    return InlineMode;
}

namespace {
[[maybe_unused]] const bool resetsForTesting = TestReset::add([] { setDispatchInline(false); });
}  // namespace

}  // namespace platform
