#include "platform/core/runtime/RunLoopDriver.h"

#include "platform/core/runtime/Clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace platform {

void ThreadRunLoopDriver::waitUntil(double deadline, const Clock& clock)
{
    std::unique_lock lock(mutex_);
    while (!woken_) {
        if (std::isinf(deadline)) {
            condition_.wait(lock);
            continue;
        }
        const double remaining = deadline - clock.mediaTime();
        if (remaining <= 0)
            break;
        // Far deadlines are waited for in slices; a huge duration would
        // overflow the clock arithmetic of wait_for.
        condition_.wait_for(lock, std::chrono::duration<double>(std::min(remaining, 3600.0)));
    }
    woken_ = false;
}

void ThreadRunLoopDriver::wake()
{
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    condition_.notify_all();
}

}  // namespace platform
