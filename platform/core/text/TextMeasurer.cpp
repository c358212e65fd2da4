/*
 * Measures attributed text by laying it out in a temporary TextLayout and taking the used
 * rectangle less the extra line's height, with the one-sided questions passed to sizeInBox with
 * the other side unbounded.
 */
#include "platform/core/text/TextMeasurer.h"

#include <algorithm>

namespace platform {

Size TextMeasurer::sizeInBox(const AttributedString& text, Size box)
{
    if (text.length() == 0)
        return Size{0, 0};
    const TextLayout layout(text, box);
    const Rect used = layout.usedRect();
    const double extra = std::max(0.0, layout.extraLineFragmentRect().height());
    return Size{used.width(), std::max(0.0, used.height() - extra)};
}

double TextMeasurer::heightForWidth(const AttributedString& text, double width)
{
    return sizeInBox(text, Size{width, UnboundedSize}).height;
}

double TextMeasurer::widthForHeight(const AttributedString& text, double height)
{
    return sizeInBox(text, Size{UnboundedSize, height}).width;
}

Size TextMeasurer::size(const AttributedString& text)
{
    if (text.length() == 0)
        return Size{0, 0};
    // Padding is 0 here, while sizeInBox keeps the default 5 at each end, so the same single line
    // measures 10 narrower here.
    const TextLayout layout(text, Size{UnboundedSize, UnboundedSize}, 0);
    const Rect used = layout.usedRect();
    const double extra = std::max(0.0, layout.extraLineFragmentRect().height());
    return Size{used.width(), std::max(0.0, used.height() - extra)};
}

}  // namespace platform
