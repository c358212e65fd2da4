#pragma once

#include <condition_variable>
#include <mutex>

namespace platform {

class Clock;

// How a run on a real clock waits for its next deadline. The default blocks
// the calling thread; the Qt host installs one that spins a nested event loop
// so windows keep drawing during nested runs.
class RunLoopDriver {
public:
    virtual ~RunLoopDriver() = default;
    // Returns at the media time `deadline` (infinity: none) or earlier once
    // wake() was called (a wake before the wait counts too).
    virtual void waitUntil(double deadline, const Clock& clock) = 0;
    // Any thread.
    virtual void wake() = 0;
    // Lets the host finish what it has pending (drawing above all) without
    // waiting and without taking user input; nothing to do without a GUI.
    virtual void processPendingDrawing() {}
};

// The driver usable without any GUI: a condition variable.
class ThreadRunLoopDriver : public RunLoopDriver {
public:
    void waitUntil(double deadline, const Clock& clock) override;
    void wake() override;

private:
    std::mutex mutex_;
    std::condition_variable condition_;
    bool woken_ = false;
};

}  // namespace platform
