#include "platform/core/runtime/RunLoop.h"

#include "platform/core/runtime/Clock.h"
#include "platform/core/runtime/Dispatch.h"
#include "platform/core/runtime/RunLoopDriver.h"
#include "platform/core/runtime/Timer.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

namespace platform {

namespace {

// Deadlines computed through wall dates (now + 0.05, then back) come out a
// rounding error short; a timer due within this much of now counts as due.
constexpr double DueTolerance = 1e-6;

// The shortest period of a repeating timer. A shorter one (zero included)
// would be due again at once after every firing, well inside DueTolerance, so
// a run would keep firing it without the clock ever moving on.
constexpr double MinimumRepeatInterval = 0.0001;

double scheduledInterval(double interval, bool repeats)
{
    if (repeats)
        return interval >= MinimumRepeatInterval ? interval : MinimumRepeatInterval;
    return interval > 0 ? interval : 0.0;
}

unsigned bits(RunLoopMode mode)
{
    return static_cast<unsigned>(mode);
}

// Restores a counter or stack on every way out, exceptions included (tests
// throw from failed assertions).
template <typename F>
struct Finally {
    F f;
    ~Finally() { f(); }
};
template <typename F>
Finally(F) -> Finally<F>;

}  // namespace

struct RunLoop::State {
    // Shared with other threads (main-queue posts, timers added from anywhere).
    mutable std::mutex lock;
    std::shared_ptr<Clock> clock = std::make_shared<VirtualClock>();
    std::map<std::pair<double, quint64>, std::shared_ptr<Timer>> timers;
    quint64 nextSequence = 1;
    std::deque<std::function<void()>> mainQueue;
    std::function<void()> wakeHandler;
    std::shared_ptr<RunLoopDriver> driver = std::make_shared<ThreadRunLoopDriver>();

    // Main thread only.
    std::vector<RunLoopMode> modes;
    int stopLevel = 0;  // nesting level of the run stop() ended, 0 for none
    int eventDepth = 0;
    int inputHold = 0;
    bool deliveringInput = false;
    std::deque<std::function<void()>> heldInput;
    std::vector<std::pair<ObserverId, std::function<void()>>> eventEndObservers;
    ObserverId nextObserverId = 1;

    void wake()
    {
        std::function<void()> handler;
        std::shared_ptr<RunLoopDriver> d;
        {
            std::lock_guard guard(lock);
            handler = wakeHandler;
            d = driver;
        }
        if (d)
            d->wake();
        if (handler)
            handler();
    }
};

RunLoop::RunLoop() : d_(std::make_unique<State>()) {}
RunLoop::~RunLoop() = default;

RunLoop& RunLoop::main()
{
    // Never destroyed: timers and undo managers may outlive static destruction order.
    static RunLoop* loop = new RunLoop;
    return *loop;
}

// --- clock ------------------------------------------------------------------

void RunLoop::setClock(std::shared_ptr<Clock> clock)
{
    if (!clock)
        return;
    std::lock_guard guard(d_->lock);
    const double oldNow = d_->clock->mediaTime();
    const double newNow = clock->mediaTime();
    // Timers keep their remaining time across the switch.
    std::map<std::pair<double, quint64>, std::shared_ptr<Timer>> moved;
    for (auto& [key, timer] : d_->timers) {
        timer->due_ = newNow + (key.first - oldNow);
        moved.emplace(std::make_pair(timer->due_, key.second), timer);
    }
    d_->timers.swap(moved);
    d_->clock = std::move(clock);
}

Clock& RunLoop::clock() const
{
    std::lock_guard guard(d_->lock);
    return *d_->clock;
}

std::shared_ptr<Clock> RunLoop::sharedClock() const
{
    std::lock_guard guard(d_->lock);
    return d_->clock;
}

void RunLoop::reset()
{
    std::vector<std::shared_ptr<Timer>> timers;
    std::deque<std::function<void()>> queue;
    {
        std::lock_guard guard(d_->lock);
        for (auto& [key, timer] : d_->timers)
            timers.push_back(timer);
        queue.swap(d_->mainQueue);
    }
    for (auto& timer : timers)
        timer->invalidate();
    d_->heldInput.clear();
    d_->inputHold = 0;
    d_->eventDepth = 0;
    d_->stopLevel = 0;
}

// --- timers -----------------------------------------------------------------

void RunLoop::addTimer(const std::shared_ptr<Timer>& timer, RunLoopMode mode)
{
    if (!timer || !timer->isValid())
        return;
    {
        std::lock_guard guard(d_->lock);
        timer->modes_ |= bits(mode);
        if (timer->scheduled_)
            return;
        timer->due_ = d_->clock->mediaTime() + scheduledInterval(timer->interval_, timer->repeats_);
        timer->sequence_ = d_->nextSequence++;
        timer->scheduled_ = true;
        d_->timers.emplace(std::make_pair(timer->due_, timer->sequence_), timer);
    }
    d_->wake();
}

std::shared_ptr<Timer> RunLoop::performAfterDelay(double delay, std::function<void()> action, RunLoopMode mode)
{
    auto timer = Timer::timer(delay, false, std::move(action));
    addTimer(timer, mode);
    return timer;
}

std::shared_ptr<Timer> RunLoop::removeTimer(Timer* timer)
{
    std::lock_guard guard(d_->lock);
    if (!timer->scheduled_)
        return nullptr;
    timer->scheduled_ = false;
    auto it = d_->timers.find(std::make_pair(timer->due_, timer->sequence_));
    if (it == d_->timers.end())
        return nullptr;
    auto held = std::move(it->second);
    d_->timers.erase(it);
    return held;
}

Date RunLoop::fireDateOf(const Timer& timer) const
{
    std::lock_guard guard(d_->lock);
    const Date now = d_->clock->now();
    if (!timer.scheduled_)
        return now;
    return now.addingTimeInterval(timer.due_ - d_->clock->mediaTime());
}

std::optional<double> RunLoop::nextTimerTime(RunLoopMode mode) const
{
    std::lock_guard guard(d_->lock);
    for (auto& [key, timer] : d_->timers)
        if (timer->modes_ & bits(mode))
            return key.first;
    return std::nullopt;
}

// --- main queue -------------------------------------------------------------

void RunLoop::performOnMainThread(std::function<void()> action)
{
    if (!action)
        return;
    {
        std::lock_guard guard(d_->lock);
        d_->mainQueue.push_back(std::move(action));
    }
    d_->wake();
}

// --- running ----------------------------------------------------------------

RunLoopMode RunLoop::currentMode() const
{
    return d_->modes.empty() ? RunLoopMode::Default : d_->modes.back();
}

int RunLoop::nestingLevel() const
{
    return int(d_->modes.size());
}

bool RunLoop::servePending(RunLoopMode mode)
{
    bool ran = false;

    if (d_->inputHold == 0 && d_->eventDepth == 0 && !d_->heldInput.empty()) {
        ran = true;
        std::deque<std::function<void()>> input;
        input.swap(d_->heldInput);
        while (!input.empty()) {
            auto next = std::move(input.front());
            input.pop_front();
            dispatchEvent(next);
        }
    }

    std::deque<std::function<void()>> queue;
    quint64 sequenceLimit;
    {
        std::lock_guard guard(d_->lock);
        queue.swap(d_->mainQueue);
        sequenceLimit = d_->nextSequence;
    }
    while (!queue.empty()) {
        ran = true;
        auto work = std::move(queue.front());
        queue.pop_front();
        try {
            dispatchEvent(work);
        } catch (...) {
            // What was not served yet keeps its place.
            std::lock_guard guard(d_->lock);
            d_->mainQueue.insert(d_->mainQueue.begin(), std::make_move_iterator(queue.begin()),
                                 std::make_move_iterator(queue.end()));
            throw;
        }
    }

    // Timers due now, earliest first; those scheduled during this pass wait
    // for the next one, so a zero-delay timer cannot starve the loop.
    for (;;) {
        std::shared_ptr<Timer> timer;
        {
            std::lock_guard guard(d_->lock);
            const double now = d_->clock->mediaTime();
            for (auto it = d_->timers.begin(); it != d_->timers.end() && it->first.first <= now + DueTolerance; ++it) {
                if ((it->second->modes_ & bits(mode)) && it->first.second < sequenceLimit) {
                    timer = it->second;
                    d_->timers.erase(it);
                    break;
                }
            }
            if (!timer)
                break;
            timer->scheduled_ = false;
            if (timer->repeats_) {
                // The next firing keeps to the timer's own schedule; firings
                // missed while the loop was busy are skipped, not bunched.
                const double interval = scheduledInterval(timer->interval_, true);
                double due = timer->due_ + interval;
                if (due <= now)
                    due = now + interval;
                timer->due_ = due;
                timer->sequence_ = d_->nextSequence++;
                timer->scheduled_ = true;
                d_->timers.emplace(std::make_pair(timer->due_, timer->sequence_), timer);
            }
        }
        ran = true;
        dispatchEvent([&] { timer->fire(); });
    }
    return ran;
}

namespace {
struct ModeScope {
    std::vector<RunLoopMode>& modes;
    ModeScope(std::vector<RunLoopMode>& m, RunLoopMode mode) : modes(m) { modes.push_back(mode); }
    ~ModeScope() { modes.pop_back(); }
};
}  // namespace

bool RunLoop::runUntilCondition(const std::function<bool()>& condition, RunLoopMode mode, double timeout)
{
    ModeScope scope(d_->modes, mode);
    const int level = int(d_->modes.size());
    const std::shared_ptr<Clock> clock = sharedClock();
    const double deadline = clock->mediaTime() + (timeout >= 0 ? timeout : 0);
    bool result = false;
    // A stop aimed at this run ends with it, however the run ends.
    Finally clearStop{[this, level] {
        if (d_->stopLevel >= level)
            d_->stopLevel = 0;
    }};
    for (;;) {
        if (condition && condition()) {
            result = true;
            break;
        }
        if (d_->stopLevel == level)
            break;
        if (servePending(mode)) {
            // Real time passes while work is served: a loop kept busy by
            // work that keeps coming (or timers that are always overdue)
            // still ends at its deadline. Virtual time stands still meanwhile.
            if (clock->isVirtual() || clock->mediaTime() < deadline)
                continue;
            result = condition && condition();
            break;
        }
        if (condition && condition()) {
            result = true;
            break;
        }
        if (int(d_->modes.size()) != level)
            break;  // cannot happen, but never spin on a broken stack
        const double now = clock->mediaTime();
        if (now >= deadline - DueTolerance) {
            if (clock->isVirtual() && !std::isinf(deadline))
                static_cast<VirtualClock&>(*clock).moveTo(deadline);
            break;
        }
        const std::optional<double> next = nextTimerTime(mode);
        const double wakeAt = std::min(next.value_or(Forever), deadline);
        if (clock->isVirtual() && !std::isinf(wakeAt)) {
            static_cast<VirtualClock&>(*clock).moveTo(wakeAt);
        } else {
            // On the virtual clock only background work can still change
            // anything; wait for it in real time, or give up when there is none.
            if (clock->isVirtual() && !(condition && isBackgroundWorkPending()))
                break;
            std::shared_ptr<RunLoopDriver> driver;
            {
                std::lock_guard guard(d_->lock);
                driver = d_->driver;
            }
            driver->waitUntil(wakeAt, *clock);
        }
    }
    return result;
}

void RunLoop::runUntil(Date date, RunLoopMode mode)
{
    const double seconds = date.timeIntervalSinceDate(clock().now());
    runFor(seconds, mode);
}

void RunLoop::runFor(double seconds, RunLoopMode mode)
{
    if (!(seconds >= 0))
        seconds = 0;
    runUntilCondition(nullptr, mode, seconds);
}

void RunLoop::runUntilIdle(RunLoopMode mode)
{
    ModeScope scope(d_->modes, mode);
    while (servePending(mode)) {
    }
}

void RunLoop::runPendingDrawing(RunLoopMode mode)
{
    runUntilIdle(mode);
    std::shared_ptr<RunLoopDriver> driver;
    {
        std::lock_guard guard(d_->lock);
        driver = d_->driver;
    }
    ModeScope scope(d_->modes, mode);
    driver->processPendingDrawing();
    runUntilIdle(mode);
}

void RunLoop::run(RunLoopMode mode)
{
    runUntilCondition(nullptr, mode, Forever);
}

void RunLoop::stop()
{
    if (!d_->modes.empty())
        d_->stopLevel = int(d_->modes.size());
    d_->wake();
}

// --- events -----------------------------------------------------------------

void RunLoop::dispatchEvent(const std::function<void()>& event)
{
    if (d_->eventDepth > 0) {
        if (event)
            event();
        return;
    }
    // Work done outside any event (start-up, a test's own code) ends here.
    endEvent();
    {
        ++d_->eventDepth;
        Finally done{[this] {
            d_->eventDepth = std::max(0, d_->eventDepth - 1);
            endEvent();
        }};
        if (event)
            event();
    }
    if (d_->inputHold == 0 && !d_->deliveringInput && !d_->heldInput.empty()) {
        d_->deliveringInput = true;
        Finally done{[this] { d_->deliveringInput = false; }};
        while (d_->inputHold == 0 && d_->eventDepth == 0 && !d_->heldInput.empty()) {
            auto next = std::move(d_->heldInput.front());
            d_->heldInput.pop_front();
            dispatchEvent(next);
        }
    }
}

bool RunLoop::isDispatchingEvent() const
{
    return d_->eventDepth > 0;
}

void RunLoop::endEvent()
{
    if (d_->eventDepth > 0)
        return;
    auto observers = d_->eventEndObservers;
    for (auto& [id, observer] : observers)
        if (observer)
            observer();
}

RunLoop::ObserverId RunLoop::addEventEndObserver(std::function<void()> observer)
{
    const ObserverId id = d_->nextObserverId++;
    d_->eventEndObservers.emplace_back(id, std::move(observer));
    return id;
}

void RunLoop::removeEventEndObserver(ObserverId id)
{
    auto& list = d_->eventEndObservers;
    list.erase(std::remove_if(list.begin(), list.end(), [id](const auto& entry) { return entry.first == id; }),
               list.end());
}

void RunLoop::deliverInput(std::function<void()> input)
{
    if (!input)
        return;
    if (d_->inputHold > 0 || !d_->heldInput.empty()) {
        // Earlier input still waiting keeps its place in front of this one.
        d_->heldInput.push_back(std::move(input));
        if (d_->inputHold == 0 && d_->eventDepth == 0)
            dispatchEvent(nullptr);
        return;
    }
    dispatchEvent(input);
}

void RunLoop::beginInputHold()
{
    ++d_->inputHold;
}

void RunLoop::endInputHold()
{
    if (d_->inputHold == 0)
        return;
    if (--d_->inputHold == 0 && d_->eventDepth == 0 && !d_->heldInput.empty())
        dispatchEvent(nullptr);
}

bool RunLoop::isInputHeld() const
{
    return d_->inputHold > 0;
}

// --- host seams -------------------------------------------------------------

void RunLoop::setDriver(std::unique_ptr<RunLoopDriver> driver)
{
    std::lock_guard guard(d_->lock);
    if (driver)
        d_->driver = std::move(driver);
    else
        d_->driver = std::make_shared<ThreadRunLoopDriver>();
}

void RunLoop::wakeUp()
{
    d_->wake();
}

void RunLoop::setWakeHandler(std::function<void()> handler)
{
    std::lock_guard guard(d_->lock);
    d_->wakeHandler = std::move(handler);
}

}  // namespace platform
