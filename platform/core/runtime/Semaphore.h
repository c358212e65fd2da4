#pragma once

#include <condition_variable>
#include <limits>
#include <mutex>

namespace platform {

// A counting semaphore (dispatch_semaphore).
class Semaphore {
public:
    static constexpr double Forever = std::numeric_limits<double>::infinity();

    explicit Semaphore(long value = 0);

    void signal();
    // Takes one count, waiting up to timeout seconds of real time; false on timeout.
    bool wait(double timeout = Forever);
    bool tryWait();

private:
    std::mutex mutex_;
    std::condition_variable condition_;
    long value_;
};

}  // namespace platform
