#pragma once

#include "platform/core/base/Geometry.h"
#include "platform/core/text/AttributedString.h"
#include "platform/core/text/TextLayout.h"

namespace platform {

// The measuring questions the views and rich-text helpers ask.
class TextMeasurer {
public:
    static constexpr double UnboundedSize = TextLayout::UnboundedSize;

    // The space the text takes in a box of that size: the used width, and the
    // used height less the extra line fragment (an empty last line after a
    // final break is not counted). Empty text measures (0, 0).
    static Size sizeInBox(const AttributedString& text, Size box);
    // The height the text needs at a width.
    static double heightForWidth(const AttributedString& text, double width);
    // The width the text needs at a height (unbounded width).
    static double widthForHeight(const AttributedString& text, double height);
    // The bounding size of the text on one unbounded line per paragraph,
    // without line-fragment padding (the attributed string's own size).
    static Size size(const AttributedString& text);
};

}  // namespace platform
