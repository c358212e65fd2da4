/*
 * Forwards property changes of a view to AnimationContext::animateChange, passing the view, a key
 * for the property, a getter for its current value and a callback that applies the new one. The
 * callback goes through the view's own setter, so overrides and side effects there still run.
 */
#include "platform/ui/views/ViewAnimator.h"

#include "platform/ui/drawing/AnimationContext.h"
#include "platform/ui/views/View.h"

namespace platform {

void ViewAnimator::setAlphaValue(double alpha)
{
    // The callback captures the parameter by reference, so it may run only before this call
    // returns; kept for later, it would read a dead variable.
    AnimationContext::animateChange(
        view_, "alphaValue", [](const View& v) { return v.alphaValue(); }, [&](View& v) { v.setAlphaValue(alpha); });
}

void ViewAnimator::setFrame(Rect frame)
{
    AnimationContext::animateChange(
        view_, "frame", [](const View& v) { return v.frame(); }, [&](View& v) { v.setFrame(frame); });
}

void ViewAnimator::setFrameOrigin(Point origin)
{
    AnimationContext::animateChange(
        view_, "frameOrigin", [](const View& v) { return v.frame().origin; },
        [&](View& v) { v.setFrameOrigin(origin); });
}

void ViewAnimator::setFrameSize(Size size)
{
    AnimationContext::animateChange(
        view_, "frameSize", [](const View& v) { return v.frame().size; }, [&](View& v) { v.setFrameSize(size); });
}

void ViewAnimator::setHidden(bool hidden)
{
    AnimationContext::animateChange(
        view_, "hidden", [](const View& v) { return v.isHidden(); }, [&](View& v) { v.setHidden(hidden); });
}

void ViewAnimator::setBoundsOrigin(Point origin)
{
    AnimationContext::animateChange(
        view_, "boundsOrigin", [](const View& v) { return v.bounds().origin; },
        [&](View& v) { v.setBoundsOrigin(origin); });
}

}  // namespace platform
