/*
 * Holds the range, value and flags of a progress view. Changes to the value or its limits go
 * through setDoubleValue(), which limits the value and asks for a redraw, while the style,
 * indeterminate and animation setters just store what they are given.
 */
#pragma once

#include "platform/ui/views/View.h"

namespace platform {

enum class ProgressIndicatorStyle { Bar = 0, Spinning = 1 };

// A bar or spinner. The value stays within [minValue, maxValue].
class ProgressIndicator : public View {
public:
    explicit ProgressIndicator(Rect frame = Rect()) : View(frame) {}
    QString className() const override { return QStringLiteral("NSProgressIndicator"); }

    ProgressIndicatorStyle style() const { return style_; }
    void setStyle(ProgressIndicatorStyle style) { style_ = style; }
    bool isIndeterminate() const { return indeterminate_; }
    void setIndeterminate(bool indeterminate) { indeterminate_ = indeterminate; }
    double minValue() const { return min_; }
    void setMinValue(double value);
    double maxValue() const { return max_; }
    void setMaxValue(double value);
    double doubleValue() const { return value_; }
    void setDoubleValue(double value);
    // Limited like a value that is set directly: in the default range, 95 plus 10 stops at 100,
    // and a negative step stops at 0.
    void incrementBy(double delta) { setDoubleValue(value_ + delta); }
    bool isDisplayedWhenStopped() const { return displayedWhenStopped_; }
    void setDisplayedWhenStopped(bool displayed) { displayedWhenStopped_ = displayed; }

    void startAnimation(const ObjectPtr& /*sender*/ = nullptr) { animating_ = true; }
    void stopAnimation(const ObjectPtr& /*sender*/ = nullptr) { animating_ = false; }
    bool isAnimating() const { return animating_; }

    void drawRect(Painter& painter, Rect dirtyRect) override;

private:
    ProgressIndicatorStyle style_ = ProgressIndicatorStyle::Bar;
    // While this is true drawRect() paints nothing, so a bar shows its value only after
    // setIndeterminate(false).
    bool indeterminate_ = true;
    double min_ = 0;
    double max_ = 100;
    double value_ = 0;
    bool displayedWhenStopped_ = true;
    bool animating_ = false;
};

}  // namespace platform
