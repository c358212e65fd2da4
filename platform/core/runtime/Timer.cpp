/*
 * Holds an action and an optional target until invalidation, and leaves deadlines and ordering to
 * the main run loop. The loop calls fire, which runs the action and ends a one-shot timer through
 * invalidate. The timer's mutex guards validity, action and target; the loop's own lock guards the
 * scheduling fields.
 */
#include "platform/core/runtime/Timer.h"

#include "platform/core/runtime/Clock.h"
#include "platform/core/runtime/RunLoop.h"

namespace platform {

Timer::Timer(double interval, bool repeats, Action action, std::shared_ptr<void> target)
    : interval_(interval),
      repeats_(repeats),
      action_(std::make_shared<Action>(std::move(action))),
      target_(std::move(target))
{
}

std::shared_ptr<Timer> Timer::timer(double interval, bool repeats, Action action, std::shared_ptr<void> target)
{
    return std::make_shared<Timer>(interval, repeats, std::move(action), std::move(target));
}

std::shared_ptr<Timer> Timer::timer(double interval, bool repeats, std::function<void()> action,
                                    std::shared_ptr<void> target)
{
    return timer(interval, repeats, Action([action = std::move(action)](Timer&) { action(); }), std::move(target));
}

std::shared_ptr<Timer> Timer::scheduledTimer(double interval, bool repeats, Action action,
                                             std::shared_ptr<void> target)
{
    auto t = timer(interval, repeats, std::move(action), std::move(target));
    RunLoop::main().addTimer(t);
    return t;
}

std::shared_ptr<Timer> Timer::scheduledTimer(double interval, bool repeats, std::function<void()> action,
                                             std::shared_ptr<void> target)
{
    auto t = timer(interval, repeats, std::move(action), std::move(target));
    RunLoop::main().addTimer(t);
    return t;
}

bool Timer::isValid() const
{
    std::lock_guard lock(mutex_);
    return valid_;
}

Date Timer::fireDate() const
{
    // The loop turns the remaining media time into a date: due at 12.5 with the clock at 10 gives
    // now plus 2.5 seconds.
    return RunLoop::main().fireDateOf(*this);
}

std::shared_ptr<void> Timer::target() const
{
    std::lock_guard lock(mutex_);
    return target_;
}

void Timer::fire()
{
    std::shared_ptr<Action> action;
    {
        std::lock_guard lock(mutex_);
        if (!valid_)
            return;
        // This shared copy keeps the function alive if the action invalidates the timer, and
        // calling it after unlocking lets it do so without deadlock.
        action = action_;
    }
    // Keep ourselves alive: the action may drop the last outside reference.
    auto self = weak_from_this().lock();
    if (action && *action)
        (*action)(*this);
    if (!repeats_)
        invalidate();
}

void Timer::invalidate()
{
    // Declared outside the locked block so that the action and target are released after the
    // mutex; their destructors may call back into this timer.
    std::shared_ptr<Action> action;
    std::shared_ptr<void> target;
    {
        std::lock_guard lock(mutex_);
        if (!valid_)
            return;
        valid_ = false;
        action = std::move(action_);
        target = std::move(target_);
    }
    // The run loop's reference goes last, after this object is done with itself.
    std::shared_ptr<Timer> scheduled = RunLoop::main().removeTimer(this);
}

}  // namespace platform
