/*
 * Builds from-to animations for a key path, copies them and maps elapsed time to progress along
 * the timing curve.
 */
#include "platform/ui/drawing/BasicAnimation.h"

namespace platform {

std::shared_ptr<BasicAnimation> BasicAnimation::animationWithKeyPath(const QString& keyPath)
{
    auto animation = std::make_shared<BasicAnimation>();
    animation->setKeyPath(keyPath);
    return animation;
}

std::shared_ptr<BasicAnimation> BasicAnimation::animationWithKeyPath(const QString& keyPath, const Value& from,
                                                                    const Value& to, double duration,
                                                                    MediaTimingFunction::Name timing)
{
    auto animation = animationWithKeyPath(keyPath);
    animation->setFromValue(from);
    animation->setToValue(to);
    // A duration of 0 stays stored as 0, and effectiveDuration then gives 0.25 seconds.
    animation->setDuration(duration);
    animation->setTimingFunction(MediaTimingFunction(timing));
    return animation;
}

// Makes a plain BasicAnimation, so a subclass with fields of its own needs its own override.
std::shared_ptr<Animation> BasicAnimation::copy() const
{
    return std::make_shared<BasicAnimation>(*this);
}

double BasicAnimation::progressAt(double, double fraction) const
{
    return timingFunction().valueAt(fraction);
}

}  // namespace platform
