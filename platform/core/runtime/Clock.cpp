/*
 * Supplies the time the main run loop works by, either from the machine's clocks or from a virtual
 * clock that moves only when told. The virtual clock stores a media time and the wall date at
 * media time zero, and derives date and hour from their sum, so one step moves them all. When it
 * is installed in the main loop, advancing goes through the loop instead of adding the seconds
 * directly.
 */
#include "platform/core/runtime/Clock.h"

#include "platform/core/runtime/RunLoop.h"

#include <QDateTime>

#include <chrono>
#include <cmath>

namespace platform {

Clock& Clock::current()
{
    return RunLoop::main().clock();
}

std::shared_ptr<Clock> Clock::shared()
{
    return RunLoop::main().sharedClock();
}

// --- VirtualClock -----------------------------------------------------------

namespace {
// 2026-01-01 12:00:00 UTC in seconds since the reference date.
constexpr double VirtualStartDate = 788961600.0;
}  // namespace

VirtualClock::VirtualClock() : dateAtZero_(VirtualStartDate) {}

std::shared_ptr<VirtualClock> VirtualClock::install()
{
    auto clock = std::make_shared<VirtualClock>();
    RunLoop::main().reset();
    RunLoop::main().setClock(clock);
    return clock;
}

double VirtualClock::mediaTime() const
{
    std::lock_guard lock(mutex_);
    return mediaTime_;
}

Date VirtualClock::now() const
{
    std::lock_guard lock(mutex_);
    return Date::fromTimeIntervalSinceReferenceDate(dateAtZero_ + mediaTime_);
}

int VirtualClock::currentHour() const
{
    std::lock_guard lock(mutex_);
    const double local = dateAtZero_ + mediaTime_ + timeZoneOffset_;
    // Rounding down keeps the remainder positive before the reference date: local -3600 gives
    // -3600 + 86400 = 82800, hour 23. The % 24 below turns a remainder rounded up to 86400 into
    // hour 0.
    const double secondsOfDay = local - 86400.0 * std::floor(local / 86400.0);
    return int(secondsOfDay / 3600.0) % 24;
}

void VirtualClock::advance(double seconds)
{
    // Written this way round so that NaN is refused along with negative values; zero passes.
    if (!(seconds >= 0))
        return;
    RunLoop& loop = RunLoop::main();
    // mutex_ is not held while the loop runs, because callbacks that read this clock lock it
    // themselves.
    if (loop.sharedClock().get() == this) {
        loop.runFor(seconds, loop.nestingLevel() > 0 ? loop.currentMode() : RunLoopMode::Default);
    } else {
        std::lock_guard lock(mutex_);
        mediaTime_ += seconds;
    }
}

void VirtualClock::setNow(Date date)
{
    std::lock_guard lock(mutex_);
    // At media time 100 a date of 5000 stores 4900, so now() returns 5000.
    dateAtZero_ = date.timeIntervalSinceReferenceDate() - mediaTime_;
}

void VirtualClock::setTimeZoneOffset(int seconds)
{
    std::lock_guard lock(mutex_);
    timeZoneOffset_ = seconds;
}

void VirtualClock::moveTo(double mediaTime)
{
    std::lock_guard lock(mutex_);
    if (mediaTime > mediaTime_)
        mediaTime_ = mediaTime;
}

// --- RealClock --------------------------------------------------------------

RealClock::RealClock() = default;

double RealClock::mediaTime() const
{
    using namespace std::chrono;
    // The epoch is arbitrary, so only differences between readings mean anything.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

Date RealClock::now() const
{
    using namespace std::chrono;
    const double unix = duration<double>(system_clock::now().time_since_epoch()).count();
    return Date::fromTimeIntervalSince1970(unix);
}

int RealClock::currentHour() const
{
    return QDateTime::currentDateTime().time().hour();
}

}  // namespace platform
