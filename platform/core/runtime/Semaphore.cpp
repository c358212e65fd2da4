/*
 * Counts signals under a mutex: signal adds one and wakes a waiter, while wait and tryWait take
 * one only when the count is above zero.
 */
#include "platform/core/runtime/Semaphore.h"

#include "platform/core/runtime/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace platform {

Semaphore::Semaphore(long value) : value_(value) {}

void Semaphore::signal()
{
    {
        std::lock_guard lock(mutex_);
        ++value_;
    }
    condition_.notify_one();
    // A main thread running its loop until this is signalled re-checks now.
    RunLoop::main().wakeUp();
}

bool Semaphore::wait(double timeout)
{
    std::unique_lock lock(mutex_);
    auto available = [this] { return value_ > 0; };
    // Infinity takes the untimed wait because it has no finite clock duration; a negative timeout
    // becomes 0, which checks the count without blocking.
    if (std::isinf(timeout) && timeout > 0)
        condition_.wait(lock, available);
    else if (!condition_.wait_for(lock, std::chrono::duration<double>(std::max(0.0, timeout)), available))
        return false;
    --value_;
    return true;
}

bool Semaphore::tryWait()
{
    std::lock_guard lock(mutex_);
    if (value_ <= 0)
        return false;
    --value_;
    return true;
}

}  // namespace platform
