/*
 * Masks the view with a horizontal gradient and adds an opaque layer to that mask, because a mask
 * lets content through wherever it is opaque.
 */
#include "foundation/ui/KQFadeOutLeftRightDeltaView.h"

#include "foundation/ui/KQGradientMask.h"

using platform::Color;

void KQFadeOutLeftRightDeltaView::awakeFromNib()
{
    View::awakeFromNib();
    const Color opaque = Color::blackColor();
    const Color clear = Color::clearColor();
    // Between two stops the opacity is blended: at 0.0275, midway from 0.005 to 0.05, it is one
    // half.
    auto mask = KQGradientMask::maskViewHorizontally(*this, {clear, clear, opaque, opaque, clear},
                                                     {0.0, 0.005, 0.05, 0.93, 0.995});
    auto strip = platform::Layer::layer();
    strip->setBackgroundColor(opaque);
    strip->setFrame(platform::Rect(0, 0, mask->bounds().width(), OpaqueStripHeight));
    mask->addSublayer(strip);
}
