#pragma once

#include "platform/core/base/Geometry.h"
#include "platform/core/text/Color.h"

namespace platform {

// A drop shadow: colour, blur radius and offset. The offset is always in
// unflipped terms (negative height moves the shadow down on screen), whatever
// the flippedness of the view that draws.
struct Shadow {
    Color shadowColor = Shadow::defaultColor();
    double shadowBlurRadius = 0;
    Size shadowOffset;

    // Black at one third alpha, the colour of a new shadow.
    static Color defaultColor();
    // Current systems draw shadows with half the alpha and half the blur
    // radius that older ones used; helpers that state both follow this.
    static constexpr bool halvesAlphaAndBlurRadius = true;
    // A shadow stated in the older terms, as current systems draw it: alpha
    // and blur radius halved when halvesAlphaAndBlurRadius holds.
    static Shadow withCurrentSystemScale(const Color& color, double blurRadius, Size offset);

    friend bool operator==(const Shadow&, const Shadow&);
};

}  // namespace platform
