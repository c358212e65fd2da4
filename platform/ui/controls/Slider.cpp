#include "platform/ui/controls/Slider.h"

#include <algorithm>
#include <cmath>

namespace platform {

Slider::Slider(Rect frame) : Control(frame)
{
    Control::setObjectValue(0.0);
}

double Slider::constrained(double value) const
{
    value = std::clamp(value, min_, std::max(min_, max_));
    if (ticksOnly_ && ticks_ > 1 && max_ > min_) {
        const double step = (max_ - min_) / double(ticks_ - 1);
        value = min_ + std::round((value - min_) / step) * step;
    }
    return value;
}

void Slider::setMinValue(double value)
{
    min_ = value;
    setDoubleValue(doubleValue());
}

void Slider::setMaxValue(double value)
{
    max_ = value;
    setDoubleValue(doubleValue());
}

void Slider::setObjectValue(const Value& value)
{
    const double d = value.isString() ? value.string().toDouble() : value.doubleValue();
    Control::setObjectValue(constrained(d));
}

void Slider::userSetValue(double value)
{
    setDoubleValue(value);
    sendAction();
}

}  // namespace platform
