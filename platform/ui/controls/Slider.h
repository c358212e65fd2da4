#pragma once

#include "platform/ui/controls/Control.h"

namespace platform {

// A slider: a value kept within [minValue, maxValue], optionally on tick
// marks. Dragging (the host's, or userSetValue) sends the action.
class Slider : public Control {
public:
    explicit Slider(Rect frame = Rect());
    QString className() const override { return QStringLiteral("NSSlider"); }

    double minValue() const { return min_; }
    void setMinValue(double value);
    double maxValue() const { return max_; }
    void setMaxValue(double value);
    long numberOfTickMarks() const { return ticks_; }
    void setNumberOfTickMarks(long ticks) { ticks_ = ticks; }
    bool allowsTickMarkValuesOnly() const { return ticksOnly_; }
    void setAllowsTickMarkValuesOnly(bool only) { ticksOnly_ = only; }

    void setObjectValue(const Value& value) override;
    void userSetValue(double value);

private:
    double constrained(double value) const;
    double min_ = 0;
    double max_ = 1;
    long ticks_ = 0;
    bool ticksOnly_ = false;
};

}  // namespace platform
