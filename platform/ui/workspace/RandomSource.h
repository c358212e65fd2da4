#pragma once

#include <QtGlobal>
#include <mutex>

namespace platform {

// The random numbers the application draws (test data, shuffles). Seeded
// from the system unless a seed is set, so tests get the same sequence on
// every machine. Safe to use from several threads.
class RandomSource {
public:
    static RandomSource& shared();

    explicit RandomSource(quint64 seed);

    void seed(quint64 seed);
    // Uniform over all 32-bit values (arc4random).
    quint32 random();
    // Uniform in [0, upperBound), without modulo bias; 0 for a bound of 0
    // (arc4random_uniform).
    quint32 uniform(quint32 upperBound);

private:
    quint64 next();

    std::mutex mutex_;
    quint64 state_ = 0;
};

}  // namespace platform
