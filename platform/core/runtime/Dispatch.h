#pragma once

#include <functional>

namespace platform {

// Dispatch queues (libdispatch stand-in). The main queue is served by the main
// run loop in every mode, also inside modal runs; the global queue runs its
// blocks concurrently on real background threads.
class DispatchQueue {
public:
    static DispatchQueue& main();
    static DispatchQueue& global();

    bool isMain() const { return isMain_; }

    void async(std::function<void()> block);
    // Runs the block and waits for it. Calling it on the main queue from the
    // main thread would deadlock and is asserted (in inline mode it just runs).
    void sync(std::function<void()> block);
    // After a delay on the main run loop's clock (all modes), then submitted
    // to this queue.
    void after(double seconds, std::function<void()> block);

    DispatchQueue(const DispatchQueue&) = delete;
    DispatchQueue& operator=(const DispatchQueue&) = delete;

private:
    explicit DispatchQueue(bool isMain) : isMain_(isMain) {}
    bool isMain_;
};

bool isMainThread();
// Whether global-queue blocks or detached threads are still queued or running.
bool isBackgroundWorkPending();
// A new detached background thread (performSelectorInBackground).
void detachNewThread(std::function<void()> body);
// Tests: blocks the main thread until every background block and thread has
// finished and the main queue is empty, serving main-queue work meanwhile
// (and timers already due; the clock does not move).
void waitForIdle();
// Tests: global-queue blocks and detached threads run at once on the calling
// thread, so their order is deterministic.
void setDispatchInline(bool inlineMode);
bool isDispatchInline();

}  // namespace platform
