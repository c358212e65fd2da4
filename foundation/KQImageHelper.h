#pragma once

#include "platform/core/graphics/Image.h"
#include "platform/core/text/Color.h"

#include <optional>

// Copies of icons recoloured for a theme.
class KQImageHelper {
public:
    // Same size, colour channels inverted, alpha kept (icons on a dark theme).
    static platform::Image invertImage(const platform::Image& image);
    // The colour painted over the whole copy in source-atop, so it takes the
    // image's shape and alpha; without a colour the copy is unchanged.
    static platform::Image tintImage(const platform::Image& image, const std::optional<platform::Color>& color);

    KQImageHelper() = delete;
};
