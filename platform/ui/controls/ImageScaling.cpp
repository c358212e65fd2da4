/*
 * Computes the rectangle an image takes in a box: the scaling rule gives a size, which is first
 * centred and then moved along each axis that the alignment names.
 */
#include "platform/ui/controls/ImageScaling.h"

#include <algorithm>

namespace platform {

Rect ImagePlacement::rectForImage(Size image, Rect box, ImageScaling scaling, ImageAlignment alignment)
{
    // Keeps the divisions below from dividing by zero; an empty image becomes a zero-size
    // rectangle at the centre of the box.
    if (image.width <= 0 || image.height <= 0)
        return Rect(box.midX(), box.midY(), 0, 0);
    Size s = image;
    // The smaller ratio makes both sides fit: a 200 by 100 image in a 100 by 100 box gives
    // min(0.5, 1) = 0.5, so it is drawn 100 by 50.
    const double fit = std::min(box.width() / image.width, box.height() / image.height);
    switch (scaling) {
    case ImageScaling::AxesIndependently: return box;
    case ImageScaling::None: break;
    case ImageScaling::ProportionallyDown:
        if (fit < 1)
            s = Size{image.width * fit, image.height * fit};
        break;
    case ImageScaling::ProportionallyUpOrDown: s = Size{image.width * fit, image.height * fit}; break;
    }
    double x = box.midX() - s.width / 2;
    double y = box.midY() - s.height / 2;
    switch (alignment) {
    case ImageAlignment::Left: case ImageAlignment::TopLeft: case ImageAlignment::BottomLeft: x = box.minX(); break;
    case ImageAlignment::Right: case ImageAlignment::TopRight: case ImageAlignment::BottomRight:
        x = box.maxX() - s.width;
        break;
    default: break;
    }
    switch (alignment) {
    case ImageAlignment::Top: case ImageAlignment::TopLeft: case ImageAlignment::TopRight: y = box.maxY() - s.height; break;
    case ImageAlignment::Bottom: case ImageAlignment::BottomLeft: case ImageAlignment::BottomRight: y = box.minY(); break;
    default: break;
    }
    return Rect(x, y, s.width, s.height);
}

}  // namespace platform
