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

    // A horizontal track with a round knob; a press or a drag moves the knob
    // to the pointer.
    void drawRect(Painter& painter, Rect dirtyRect) override;
    void mouseDown(const Event& event) override;
    void mouseDragged(const Event& event) override;
    // The knob's centre for the current value, in the slider's coordinates.
    Point knobCenter() const;

private:
    static constexpr double KnobDiameter = 16;
    double constrained(double value) const;
    double valueAtPoint(Point point) const;
    double min_ = 0;
    double max_ = 1;
    long ticks_ = 0;
    bool ticksOnly_ = false;
};

}  // namespace platform
