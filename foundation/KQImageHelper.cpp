/*
 * Hands both recolourings to the image class; an absent tint returns the image as given.
 */
#include "foundation/KQImageHelper.h"

platform::Image KQImageHelper::invertImage(const platform::Image& image)
{
    return image.inverted();
}

platform::Image KQImageHelper::tintImage(const platform::Image& image, const std::optional<platform::Color>& color)
{
    return color ? image.tinted(*color) : image;
}
