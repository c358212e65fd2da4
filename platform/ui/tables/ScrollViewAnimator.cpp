/*
 * Animates magnification by handing AnimationContext a getter and a setter for it. The setter goes
 * through ScrollView::setMagnification, so the view's limits still apply.
 */
#include "platform/ui/tables/ScrollViewAnimator.h"

#include "platform/ui/drawing/AnimationContext.h"
#include "platform/ui/tables/ScrollView.h"

namespace platform {

ScrollViewAnimator::ScrollViewAnimator(std::shared_ptr<ScrollView> scrollView) : ViewAnimator(std::move(scrollView)) {}

void ScrollViewAnimator::setMagnification(double magnification)
{
    AnimationContext::animateChange(
        std::static_pointer_cast<ScrollView>(view_), "magnification",
        [](const ScrollView& s) { return s.magnification(); }, [&](ScrollView& s) { s.setMagnification(magnification); });
}

}  // namespace platform
