#pragma once

#include "platform/core/base/Geometry.h"
#include "platform/core/graphics/Image.h"

#include <optional>

namespace platform {

// A pointer shape made from an image, with the point of the image that marks
// the pointer's position. Setting one makes it the current cursor, which the
// host shows over the key window.
class Cursor {
public:
    Cursor(const Image& image, Point hotSpot) : image_(image), hotSpot_(hotSpot) {}

    const Image& image() const { return image_; }
    Point hotSpot() const { return hotSpot_; }

    void set() const;
    // The cursor last set; nothing until one is (the desktop's arrow).
    static std::optional<Cursor> currentCursor();

private:
    Image image_;
    Point hotSpot_;
};

}  // namespace platform
