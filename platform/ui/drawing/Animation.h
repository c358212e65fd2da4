#pragma once

#include "platform/core/base/Object.h"
#include "platform/core/base/Value.h"
#include "platform/ui/drawing/MediaTimingFunction.h"

#include <QString>
#include <functional>
#include <memory>

namespace platform {

// The clock animations run on: the run loop's clock, in seconds.
double currentMediaTime();

enum class FillMode { Removed, Forwards, Backwards, Both };

// A layer animation's timing: begin, duration, timing curve, what happens at
// the end, and who hears of it. Layers keep their own copy when one is added.
class Animation : public Object {
public:
    QString className() const override { return QStringLiteral("CAAnimation"); }

    // 0 means the default of 0.25 seconds.
    double duration() const { return duration_; }
    void setDuration(double seconds) { duration_ = seconds; }
    double effectiveDuration() const;
    // 0 means "when added"; otherwise an absolute media time.
    double beginTime() const { return beginTime_; }
    void setBeginTime(double time) { beginTime_ = time; }
    MediaTimingFunction timingFunction() const { return timing_; }
    void setTimingFunction(const MediaTimingFunction& timing) { timing_ = timing; }
    bool isRemovedOnCompletion() const { return removedOnCompletion_; }
    void setRemovedOnCompletion(bool removed) { removedOnCompletion_ = removed; }
    FillMode fillMode() const { return fillMode_; }
    void setFillMode(FillMode mode) { fillMode_ = mode; }

    // animationDidStart / animationDidStop:finished:, run on the run loop.
    std::function<void()> didStart;
    std::function<void(bool finished)> didStop;

    virtual std::shared_ptr<Animation> copy() const = 0;

    static constexpr double defaultDuration = 0.25;

private:
    double duration_ = 0;
    double beginTime_ = 0;
    MediaTimingFunction timing_;
    bool removedOnCompletion_ = true;
    FillMode fillMode_ = FillMode::Removed;
};

// An animation of one property named by a key path ("opacity", "strokeEnd",
// "transform.scale", "position.x"...).
class PropertyAnimation : public Animation {
public:
    QString className() const override { return QStringLiteral("CAPropertyAnimation"); }
    QString keyPath() const { return keyPath_; }
    void setKeyPath(const QString& keyPath) { keyPath_ = keyPath; }

private:
    QString keyPath_;
};

}  // namespace platform
