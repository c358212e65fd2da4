/*
 * Keeps a number within a range, draws it as a knob on a track and lets the pointer change it.
 * Values set through setObjectValue pass through constrained(), which clamps and may snap them to
 * ticks. A press or drag is turned into a value by valueAtPoint(), the inverse of knobCenter(),
 * and then goes to userSetValue(), which also sends the action.
 */
#include "platform/ui/controls/Slider.h"

#include "platform/core/text/Color.h"
#include "platform/ui/drawing/Painter.h"
#include "platform/ui/views/Event.h"

#include <algorithm>
#include <cmath>

namespace platform {

Slider::Slider(Rect frame) : Control(frame)
{
    // Zero lies within the default range of 0 to 1, so it can skip constrained().
    Control::setObjectValue(0.0);
}

double Slider::constrained(double value) const
{
    // std::clamp needs ordered bounds; while the maximum is below the minimum, the result is the
    // minimum.
    value = std::clamp(value, min_, std::max(min_, max_));
    if (ticksOnly_ && ticks_ > 1 && max_ > min_) {
        // Five ticks over 0 to 10 are 2.5 apart, so 6 is 2.4 steps, rounds to 2 and becomes 5. One
        // tick would make this divide by zero, hence the test for more than one.
        const double step = (max_ - min_) / double(ticks_ - 1);
        value = min_ + std::round((value - min_) / step) * step;
    }
    return value;
}

void Slider::setMinValue(double value)
{
    min_ = value;
    // The new bound must be stored first, since constrained() reads it when the value is set
    // again.
    setDoubleValue(doubleValue());
}

void Slider::setMaxValue(double value)
{
    max_ = value;
    setDoubleValue(doubleValue());
}

void Slider::setObjectValue(const Value& value)
{
    // Text that isn't a number parses as 0, which is then clamped like any other value.
    const double d = value.isString() ? value.string().toDouble() : value.doubleValue();
    Control::setObjectValue(constrained(d));
}

void Slider::userSetValue(double value)
{
    setDoubleValue(value);
    setNeedsDisplay(true);
    sendAction();
}

Point Slider::knobCenter() const
{
    const Rect b = bounds();
    const double span = std::max(0.0, b.width() - KnobDiameter);
    // An empty range has no share to compute, so the knob rests at the left end.
    const double share = max_ > min_ ? (doubleValue() - min_) / (max_ - min_) : 0.0;
    // The centre stays half a knob inside each end. With a width of 116 and a share of 0.25, the
    // span is 100 and x is 8 + 25 = 33 from the left edge.
    return Point{b.origin.x + KnobDiameter / 2 + span * share, b.origin.y + b.height() / 2};
}

double Slider::valueAtPoint(Point point) const
{
    const Rect b = bounds();
    const double span = b.width() - KnobDiameter;
    // With no room to move or no range, a press keeps the current value and avoids a division by
    // zero.
    if (span <= 0 || max_ <= min_)
        return doubleValue();
    // Undoes knobCenter(): x = 33 in a width of 116 gives 25 / 100 = 0.25. Points beyond the
    // knob's travel count as its nearest end.
    const double share = std::clamp((point.x - b.origin.x - KnobDiameter / 2) / span, 0.0, 1.0);
    return min_ + share * (max_ - min_);
}

void Slider::drawRect(Painter& painter, Rect)
{
    const Rect b = bounds();
    const Point knob = knobCenter();
    const Rect track(b.origin.x + KnobDiameter / 2, knob.y - 2, std::max(0.0, b.width() - KnobDiameter), 4);
    painter.setFillColor(Color::colorWithCalibratedWhite(0, 0.2));
    painter.fillRoundedRect(track, 2, 2);
    painter.setFillColor(Color::selectedTextBackgroundColor());
    // The filled part ends under the knob's centre; the knob is painted afterwards and covers the
    // join.
    painter.fillRoundedRect(Rect(track.origin.x, track.origin.y, knob.x - track.origin.x, track.size.height), 2, 2);
    const Rect knobRect(knob.x - KnobDiameter / 2, knob.y - KnobDiameter / 2, KnobDiameter, KnobDiameter);
    painter.setFillColor(Color::controlBackgroundColor());
    painter.fillOval(knobRect);
    painter.setStrokeColor(Color::colorWithCalibratedWhite(0, 0.35));
    painter.strokeOval(knobRect);
}

void Slider::mouseDown(const Event& event)
{
    if (isEnabled())
        userSetValue(valueAtPoint(convertPoint_fromView(event.locationInWindow(), nullptr)));
}

void Slider::mouseDragged(const Event& event)
{
    // Each drag event is handled as a fresh press, so each one sends the action while the slider
    // is enabled.
    mouseDown(event);
}

}  // namespace platform
