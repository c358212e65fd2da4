#include "platform/ui/drawing/SpringAnimation.h"

#include <cmath>

namespace platform {

namespace {

constexpr double SettledWithin = 0.001;
// Springs that take longer than this are cut off there.
constexpr double LongestSettling = 60;

}  // namespace

std::shared_ptr<SpringAnimation> SpringAnimation::animationWithKeyPath(const QString& keyPath)
{
    auto animation = std::make_shared<SpringAnimation>();
    animation->setKeyPath(keyPath);
    return animation;
}

std::shared_ptr<Animation> SpringAnimation::copy() const
{
    return std::make_shared<SpringAnimation>(*this);
}

double SpringAnimation::displacementAt(double t) const
{
    // x'' + (c/m) x' + (k/m) x = 0 with x(0) = 1 and x'(0) = -v0.
    const double omega = std::sqrt(stiffness_ / mass_);
    const double zeta = damping_ / (2 * std::sqrt(stiffness_ * mass_));
    const double v0 = initialVelocity_;
    if (zeta < 1) {
        const double omegaD = omega * std::sqrt(1 - zeta * zeta);
        const double b = (zeta * omega - v0) / omegaD;
        return std::exp(-zeta * omega * t) * (std::cos(omegaD * t) + b * std::sin(omegaD * t));
    }
    if (zeta == 1)
        return std::exp(-omega * t) * (1 + (omega - v0) * t);
    const double root = omega * std::sqrt(zeta * zeta - 1);
    const double r1 = -zeta * omega + root;
    const double r2 = -zeta * omega - root;
    const double c2 = (-v0 - r1) / (r2 - r1);
    const double c1 = 1 - c2;
    return c1 * std::exp(r1 * t) + c2 * std::exp(r2 * t);
}

double SpringAnimation::progressAt(double elapsed, double) const
{
    return 1 - displacementAt(elapsed);
}

double SpringAnimation::settlingDuration() const
{
    // The last moment the spring is outside the band, found on a fine grid
    // over the longest span (a few thousand cheap evaluations).
    constexpr double step = 1.0 / 240;
    double lastOutside = 0;
    for (int i = 0; i * step <= LongestSettling; ++i)
        if (std::abs(displacementAt(i * step)) > SettledWithin)
            lastOutside = i * step;
    return std::min(LongestSettling, lastOutside + step);
}

}  // namespace platform
