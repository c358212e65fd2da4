/*
 * Masks the view with a left-to-right gradient whose black part shows and clear part hides.
 */
#include "foundation/ui/NSView_FadeOutRight.h"

#include "foundation/ui/KQGradientMask.h"

using platform::Color;

void NSView_FadeOutRight::awakeFromNib()
{
    View::awakeFromNib();
    KQGradientMask::maskViewHorizontally(*this, {Color::blackColor(), Color::clearColor()}, {0.93, 0.995});
}
