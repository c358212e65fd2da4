#pragma once

#include "platform/core/base/Geometry.h"
#include "platform/core/text/AttributedString.h"

#include <memory>
#include <vector>

namespace platform {

// One laid-out line: its fragment rectangle (the full container width), the
// part its text uses (padding included), the characters it holds and its
// baseline offset from the fragment's top.
struct LineFragment {
    Rect rect;
    Rect usedRect;
    Range characterRange;
    double baseline = 0;
};

// The layout of an attributed string in one text container: line fragments
// that fit in the container, laid out at once with hyphenation off.
// Coordinates are the container's: origin top-left, y down. Each line is
// inset by the line-fragment padding at both ends. Characters without a font
// use Helvetica 12; paragraph styles set alignment, indents, spacing, line
// heights and line breaking.
class TextLayout {
public:
    // The largest finite 32-bit float: a container side without bound.
    static constexpr double UnboundedSize = 3.40282346638528859811704183484516925440e+38;
    static constexpr double DefaultLineFragmentPadding = 5.0;

    // The union of the fragments' used rectangles and the extra line's (when
    // given). Empty-width rectangles (lines with no text and no padding)
    // still count for the height.
    static Rect usedRectOfFragments(const std::vector<LineFragment>& fragments, const Rect* extraUsedRect);

    explicit TextLayout(const AttributedString& text, Size containerSize = Size{UnboundedSize, UnboundedSize},
                        double lineFragmentPadding = DefaultLineFragmentPadding);
    ~TextLayout();
    TextLayout(TextLayout&&) noexcept;
    TextLayout& operator=(TextLayout&&) noexcept;

    Size containerSize() const;
    double lineFragmentPadding() const;

    // The union of the used rectangles of every line, the extra line
    // fragment included.
    Rect usedRect() const;
    // The empty line after a final paragraph break (or of empty text), with
    // the height of the last character's font; a zero rect when there is none.
    Rect extraLineFragmentRect() const;
    Rect extraLineFragmentUsedRect() const;

    int numberOfLines() const;  // the extra line fragment not counted
    const std::vector<LineFragment>& lineFragments() const;
    // Characters that found room in the container.
    Range characterRangeLaidOut() const;

    // The bounding rectangle of the glyphs of a character range (one
    // character = one glyph here); the union over the lines it spans.
    Rect boundingRectForCharacterRange(Range range) const;
    // The index of the character nearest to a point, as hit testing needs it.
    qint64 characterIndexForPoint(Point point) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace platform
