#include "platform/ui/workspace/RandomSource.h"

#include "platform/core/base/TestReset.h"

#include <random>

namespace platform {

RandomSource& RandomSource::shared()
{
    static RandomSource* source = new RandomSource(std::random_device{}());
    return *source;
}

RandomSource::RandomSource(quint64 seed) : state_(seed) {}

void RandomSource::seed(quint64 seed)
{
    std::lock_guard lock(mutex_);
    state_ = seed;
}

namespace {
// Tests get the same sequence every time.
[[maybe_unused]] const bool resetsForTesting = TestReset::add([] { RandomSource::shared().seed(0); });
}  // namespace

quint64 RandomSource::next()
{
    // splitmix64: the same sequence from the same seed everywhere, which the
    // standard library's distributions do not promise.
    quint64 z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

quint32 RandomSource::random()
{
    std::lock_guard lock(mutex_);
    return quint32(next() >> 32);
}

quint32 RandomSource::uniform(quint32 upperBound)
{
    if (upperBound < 2)
        return 0;
    std::lock_guard lock(mutex_);
    // Values below the threshold would make the low results more likely.
    const quint32 threshold = quint32(-upperBound) % upperBound;
    for (;;) {
        const quint32 r = quint32(next() >> 32);
        if (r >= threshold)
            return r % upperBound;
    }
}

}  // namespace platform
