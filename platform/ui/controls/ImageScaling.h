#pragma once

#include "platform/core/base/Geometry.h"

namespace platform {

enum class ImageScaling { ProportionallyDown = 0, AxesIndependently = 1, None = 2, ProportionallyUpOrDown = 3 };
enum class ImageAlignment {
    Center = 0, Top = 1, TopLeft = 2, TopRight = 3, Left = 4, Bottom = 5, BottomLeft = 6, BottomRight = 7, Right = 8
};

// Where an image of a given size goes in a box, for image views and
// buttons: scaled by the rule, then placed by the alignment (y up).
struct ImagePlacement {
    static Rect rectForImage(Size image, Rect box, ImageScaling scaling, ImageAlignment alignment);
};

}  // namespace platform
