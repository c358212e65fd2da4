#pragma once

#include "platform/core/base/Geometry.h"

class QPainter;

namespace platform {

class AttributedString;

// Lays out and paints an attributed string with a QPainter already set to
// user space: at a point (one line per paragraph, no wrapping) or wrapped to
// a rectangle's width and clipped to it.
class TextDrawing {
public:
    // yUp: user space has y growing upwards, so the glyphs are drawn with a
    // local flip to stay upright; the point is then the baseline origin's
    // bottom-left, as in an unflipped view.
    static void draw(QPainter& painter, const AttributedString& string, Rect rect, bool wraps, bool yUp);
};

}  // namespace platform
