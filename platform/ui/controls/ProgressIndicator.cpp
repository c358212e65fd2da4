/*
 * Keeps the value within its range by running limit changes through setDoubleValue(), and fills a
 * bar in proportion to it.
 */
#include "platform/ui/controls/ProgressIndicator.h"

#include "platform/core/text/Color.h"
#include "platform/ui/drawing/Painter.h"

#include <algorithm>

namespace platform {

void ProgressIndicator::setMinValue(double value)
{
    min_ = value;
    setDoubleValue(value_);
}

void ProgressIndicator::setMaxValue(double value)
{
    max_ = value;
    setDoubleValue(value_);
}

void ProgressIndicator::setDoubleValue(double value)
{
    // std::clamp needs an upper limit no lower than the lower one, so a maximum below the minimum
    // counts as equal to it.
    value_ = std::clamp(value, min_, std::max(min_, max_));
    setNeedsDisplay(true);
}

void ProgressIndicator::drawRect(Painter& painter, Rect)
{
    if (style_ != ProgressIndicatorStyle::Bar || indeterminate_ || max_ <= min_)
        return;
    const Rect b = bounds();
    painter.setFillColor(Color::controlBackgroundColor());
    painter.fillRect(b);
    painter.setFillColor(Color::linkColor());
    // A value of 25 in a range of 0 to 100 fills 50 of a 200 wide view.
    painter.fillRect(Rect(b.minX(), b.minY(), b.width() * (value_ - min_) / (max_ - min_), b.height()));
}

}  // namespace platform
