#pragma once

#include "platform/core/base/Date.h"
#include "platform/core/runtime/RunLoopMode.h"

#include <QtGlobal>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

namespace platform {

class Clock;
class RunLoopDriver;
class Timer;

// The process's main run loop: timers, delayed performs, main-queue work and
// held input, served by mode on a settable clock, plus the event boundaries
// the undo managers group by.
//
// Event boundaries: dispatchEvent(fn) runs one top-level event (a key press, a
// menu command, a timer firing, a main-queue block). Runs nested inside it
// (runUntil, runFor, a modal run) deliver timers and main-queue work without
// ending it; the event ends when the outermost dispatchEvent returns.
// While the input hold is on, input waits until it is released and no event
// is in progress.
class RunLoop {
public:
    static constexpr double Forever = std::numeric_limits<double>::infinity();
    using ObserverId = quint64;

    static RunLoop& main();

    // Clock (virtual by default; the host installs a RealClock at start-up).
    void setClock(std::shared_ptr<Clock> clock);
    Clock& clock() const;
    std::shared_ptr<Clock> sharedClock() const;
    // Invalidates every timer, drops queued work and held input, and clears
    // the event state; tests start from here (VirtualClock::install).
    void reset();

    // Timers and delayed performs. A timer may be added in several modes.
    void addTimer(const std::shared_ptr<Timer>& timer, RunLoopMode mode = RunLoopMode::Default);
    std::shared_ptr<Timer> performAfterDelay(double delay, std::function<void()> action,
                                             RunLoopMode mode = RunLoopMode::Default);

    // Main-queue work: first in, first out, served in every mode. Any thread.
    void performOnMainThread(std::function<void()> action);

    // Running. A mode-less caller (the host's outer loop, a test) runs in the
    // default mode.
    RunLoopMode currentMode() const;
    int nestingLevel() const;  // number of runs in progress
    void runUntil(Date date, RunLoopMode mode = RunLoopMode::Default);
    void runFor(double seconds, RunLoopMode mode = RunLoopMode::Default);
    // Runs until the condition holds or the timeout passes; false on timeout,
    // or (virtual clock) when nothing is left that could make it hold.
    bool runUntilCondition(const std::function<bool()>& condition, RunLoopMode mode = RunLoopMode::Default,
                           double timeout = Forever);
    // Serves everything due now, including work that serving adds, without
    // moving the clock.
    void runUntilIdle(RunLoopMode mode = RunLoopMode::Default);
    // Serves what is due now and lets the host draw what is pending, then
    // returns at once: for long work that wants its progress on screen.
    void runPendingDrawing(RunLoopMode mode = RunLoopMode::Default);
    // Runs until stop() (virtual clock: until nothing is left to do).
    void run(RunLoopMode mode = RunLoopMode::Default);
    void stop();  // ends the innermost run()/runUntilCondition()

    // Event boundaries.
    void dispatchEvent(const std::function<void()>& event);
    bool isDispatchingEvent() const;
    // Ends the pass for work done outside any event (tests, start-up code):
    // closes the undo groups registrations opened there. Inside an event it
    // does nothing.
    void endEvent();
    // Observers of the end of each top-level event and pass (the undo
    // managers). Called on the main thread.
    ObserverId addEventEndObserver(std::function<void()> observer);
    void removeEventEndObserver(ObserverId id);

    // Input: delivered at once (as a top-level event when none is in
    // progress), or queued while the input hold is on and delivered once it is
    // released and the outermost event has returned.
    void deliverInput(std::function<void()> input);
    void beginInputHold();
    void endInputHold();
    bool isInputHeld() const;

    // Seams for the host's event loop.
    void setDriver(std::unique_ptr<RunLoopDriver> driver);
    // Called (from any thread) whenever work or a timer is added, so an outer
    // loop can re-arm its wake-up.
    void setWakeHandler(std::function<void()> handler);
    // Wakes a run waiting on the real clock (any thread).
    void wakeUp();
    // Media time of the earliest timer that runs in the mode.
    std::optional<double> nextTimerTime(RunLoopMode mode = RunLoopMode::Default) const;
    // One pass at the current time: held input, main-queue work and due timers,
    // each as a top-level event. Answers whether anything ran.
    bool servePending(RunLoopMode mode = RunLoopMode::Default);

    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

private:
    RunLoop();
    ~RunLoop();
    friend class Timer;
    std::shared_ptr<Timer> removeTimer(Timer* timer);
    Date fireDateOf(const Timer& timer) const;
    struct State;
    std::unique_ptr<State> d_;
};

}  // namespace platform
