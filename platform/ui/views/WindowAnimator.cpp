/*
 * Hands each change to the current animation group as a pair of functions, one reading the
 * window's property and one setting it; arguments are captured by reference, so the setter must
 * run before the call returns.
 */
#include "platform/ui/views/WindowAnimator.h"

#include "platform/ui/drawing/AnimationContext.h"
#include "platform/ui/views/Window.h"

namespace platform {

void WindowAnimator::setAlphaValue(double alpha)
{
    AnimationContext::animateChange(
        window_, "alphaValue", [](const Window& w) { return w.alphaValue(); },
        [&](Window& w) { w.setAlphaValue(alpha); });
}

void WindowAnimator::setFrame(Rect frame, bool display)
{
    AnimationContext::animateChange(
        window_, "frame", [](const Window& w) { return w.frame(); }, [&](Window& w) { w.setFrame(frame, display); });
}

}  // namespace platform
