#pragma once

#include "platform/core/base/Date.h"

#include <memory>
#include <mutex>

namespace platform {

// Where the run loop, timers, animations and dates take their time from.
// Media time is monotonic seconds (timer deadlines, animation begin times);
// now() is the wall date; currentHour() the hour of the day in local time.
class Clock {
public:
    virtual ~Clock() = default;

    virtual double mediaTime() const = 0;
    virtual Date now() const = 0;
    virtual int currentHour() const = 0;
    virtual bool isVirtual() const = 0;

    // The main run loop's clock.
    static Clock& current();
    static std::shared_ptr<Clock> shared();
};

// Time that only moves when told to. advance() runs the main run loop (when
// this clock is installed there) so due timers fire in time order, ties in
// scheduling order, and nested runs inside a callback move this same clock.
class VirtualClock : public Clock {
public:
    // Starts at 2026-01-01 12:00:00 UTC, media time 0, time zone UTC.
    VirtualClock();

    // Resets the main run loop (timers, queues, event state) and installs a
    // fresh virtual clock there; the usual first line of a test.
    static std::shared_ptr<VirtualClock> install();

    double mediaTime() const override;
    Date now() const override;
    int currentHour() const override;
    bool isVirtual() const override { return true; }

    // Moves time forward by seconds, firing what falls due on the way (in the
    // mode of the innermost active run, default mode when none runs).
    void advance(double seconds);
    // Sets the wall date without moving media time or firing anything.
    void setNow(Date date);
    // Offset of local time from UTC, in seconds (for currentHour()).
    void setTimeZoneOffset(int seconds);

    // The run loop's primitive: moves media time (and the wall date with it)
    // forward to t; never backwards.
    void moveTo(double mediaTime);

private:
    mutable std::mutex mutex_;
    double mediaTime_ = 0;
    double dateAtZero_ = 0;  // wall date (reference seconds) at media time 0
    int timeZoneOffset_ = 0;
};

// The machine's clocks: steady clock for media time, system time for dates,
// the system time zone for the hour.
class RealClock : public Clock {
public:
    RealClock();
    double mediaTime() const override;
    Date now() const override;
    int currentHour() const override;
    bool isVirtual() const override { return false; }
};

}  // namespace platform
