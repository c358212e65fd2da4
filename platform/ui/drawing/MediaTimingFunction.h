#pragma once

#include "platform/core/base/Geometry.h"

#include <QString>

namespace platform {

// A timing curve: a cubic Bézier from (0, 0) to (1, 1) through two control
// points, mapping elapsed fraction to progress.
class MediaTimingFunction {
public:
    enum class Name { Linear, EaseIn, EaseOut, EaseInEaseOut, Default };

    MediaTimingFunction() : MediaTimingFunction(Name::Linear) {}
    explicit MediaTimingFunction(Name name);
    MediaTimingFunction(double c1x, double c1y, double c2x, double c2y);
    static MediaTimingFunction functionWithName(Name name) { return MediaTimingFunction(name); }

    // The name the function was made with; Linear for custom control points
    // equal to the linear ones, otherwise as given.
    Name name() const { return name_; }
    Point controlPoint1() const { return c1_; }
    Point controlPoint2() const { return c2_; }
    // Progress (0...1) at an elapsed fraction (clamped to 0...1).
    double valueAt(double fraction) const;
    QString description() const;

    friend bool operator==(const MediaTimingFunction& a, const MediaTimingFunction& b)
    {
        return a.c1_ == b.c1_ && a.c2_ == b.c2_;
    }

private:
    Name name_ = Name::Linear;
    Point c1_;
    Point c2_;
};

}  // namespace platform
