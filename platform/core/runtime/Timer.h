#pragma once

#include "platform/core/base/Date.h"
#include "platform/core/base/Object.h"

#include <functional>
#include <memory>
#include <mutex>

namespace platform {

class RunLoop;

// A one-shot or repeating timer on the main run loop (NSTimer). The action and
// the optional target are held strongly until the timer fires (one-shot) or
// is invalidated, so whatever a pending timer works on stays alive.
class Timer : public Object {
public:
    using Action = std::function<void(Timer&)>;

    Timer(double interval, bool repeats, Action action, std::shared_ptr<void> target = {});

    // A timer that is not scheduled yet (RunLoop::addTimer schedules it).
    static std::shared_ptr<Timer> timer(double interval, bool repeats, Action action,
                                        std::shared_ptr<void> target = {});
    static std::shared_ptr<Timer> timer(double interval, bool repeats, std::function<void()> action,
                                        std::shared_ptr<void> target = {});
    // Created and scheduled on the main run loop in the default mode.
    static std::shared_ptr<Timer> scheduledTimer(double interval, bool repeats, Action action,
                                                 std::shared_ptr<void> target = {});
    static std::shared_ptr<Timer> scheduledTimer(double interval, bool repeats, std::function<void()> action,
                                                 std::shared_ptr<void> target = {});

    QString className() const override { return QStringLiteral("NSTimer"); }

    double timeInterval() const { return interval_; }
    bool repeats() const { return repeats_; }
    bool isValid() const;
    // The date of the next firing (the clock's now() for an unscheduled timer).
    Date fireDate() const;
    std::shared_ptr<void> target() const;

    // Runs the action now; a one-shot timer is invalidated afterwards.
    void fire();
    // Unschedules the timer and lets go of its action and target. Safe from
    // inside the timer's own action.
    void invalidate();

private:
    friend class RunLoop;
    mutable std::mutex mutex_;
    double interval_;
    bool repeats_;
    bool valid_ = true;
    std::shared_ptr<Action> action_;
    std::shared_ptr<void> target_;
    // Run-loop bookkeeping (guarded by the run loop's lock).
    bool scheduled_ = false;
    unsigned modes_ = 0;
    double due_ = 0;
    quint64 sequence_ = 0;
};

}  // namespace platform
