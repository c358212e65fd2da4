/*
 * Turns elapsed fractions into eased progress by solving a cubic curve. Each constructor settles
 * two control points and a name; valueAt() then searches for the curve parameter whose x matches
 * the fraction and answers the y there. Equality compares control points only, which is how custom
 * points find a preset's name.
 */
#include "platform/ui/drawing/MediaTimingFunction.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

double bezier(double t, double p1, double p2)
{
    // One coordinate of a cubic from 0 to 1 with inner control values p1, p2.
    const double u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

}  // namespace

MediaTimingFunction::MediaTimingFunction(Name name)
    : name_(name)
{
    switch (name) {
    case Name::Linear:
        c1_ = {0, 0};
        c2_ = {1, 1};
        break;
    case Name::EaseIn:
        c1_ = {0.42, 0};
        c2_ = {1, 1};
        break;
    case Name::EaseOut:
        c1_ = {0, 0};
        c2_ = {0.58, 1};
        break;
    case Name::EaseInEaseOut:
        c1_ = {0.42, 0};
        c2_ = {0.58, 1};
        break;
    case Name::Default:
        c1_ = {0.25, 0.1};
        c2_ = {0.25, 1};
        break;
    }
}

// The x values are held to 0...1 so that x(t) never turns back, which the bisection in valueAt()
// needs. The y values stay free, so a curve may overshoot.
MediaTimingFunction::MediaTimingFunction(double c1x, double c1y, double c2x, double c2y)
    : c1_{std::clamp(c1x, 0.0, 1.0), c1y}, c2_{std::clamp(c2x, 0.0, 1.0), c2y}
{
    // Points equal to a preset's, such as (0.42, 0) and (1, 1), take its name, here EaseIn.
    for (Name n : {Name::Linear, Name::EaseIn, Name::EaseOut, Name::EaseInEaseOut, Name::Default}) {
        const MediaTimingFunction known(n);
        if (known == *this) {
            name_ = n;
            return;
        }
    }
    name_ = Name::Linear;
}

double MediaTimingFunction::valueAt(double fraction) const
{
    const double x = std::clamp(fraction, 0.0, 1.0);
    if (x <= 0 || x >= 1)
        return x;
    // x(t) is monotonic for control x values in 0...1: bisect for t.
    double lo = 0, hi = 1, t = x;
    // EaseIn at 0.6575 tries t = 0.5 first: x is 0.1575 + 0.375 + 0.125 = 0.6575, so the loop
    // stops and the answer is y = 0.5.
    for (int i = 0; i < 60; ++i) {
        t = (lo + hi) / 2;
        const double bx = bezier(t, c1_.x, c2_.x);
        if (std::abs(bx - x) < 1e-9)
            break;
        if (bx < x)
            lo = t;
        else
            hi = t;
    }
    return bezier(t, c1_.y, c2_.y);
}

QString MediaTimingFunction::description() const
{
    switch (name_) {
    case Name::Linear:
        return QStringLiteral("linear");
    case Name::EaseIn:
        return QStringLiteral("easeIn");
    case Name::EaseOut:
        return QStringLiteral("easeOut");
    case Name::EaseInEaseOut:
        return QStringLiteral("easeInEaseOut");
    case Name::Default:
        return QStringLiteral("default");
    }
    return QString();
}

}  // namespace platform
