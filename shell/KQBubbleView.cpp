/*
 * Animates a rounded half-transparent plate and then the subviews in front of it. Loading creates
 * the plate's layer, and a delayed start hides the whole view until a timer calls animateIn. From
 * there the plate's own animations run first, and a second timer fades the subviews in.
 */
#include "shell/KQBubbleView.h"

#include "platform/core/runtime/Timer.h"
#include "platform/ui/drawing/AnimationContext.h"
#include "platform/ui/drawing/BasicAnimation.h"
#include "platform/ui/drawing/Layer.h"

namespace {

std::shared_ptr<platform::BasicAnimation> easeOut(const QString& keyPath, double from, double to, double duration)
{
    return platform::BasicAnimation::animationWithKeyPath(keyPath, from, to, duration,
                                                          platform::MediaTimingFunction::Name::EaseOut);
}

}  // namespace

void KQBubbleView::awakeFromNib()
{
    platform::View::awakeFromNib();
    setWantsLayer(true);
    backgroundLayer_ = platform::Layer::layer();
    if (auto own = layer())
        own->addSublayer(backgroundLayer_);
    backgroundLayer_->setBackgroundColor(platform::Color::systemGrayColor().colorWithAlphaComponent(0.5));
    backgroundLayer_->setCornerRadius(CornerRadius);
    backgroundLayer_->setFrame(bounds());
}

void KQBubbleView::animateInWithDelay(double delay)
{
    setAlphaValue(0);
    // The timer holds only a weak reference, so a view that goes away during the delay is not kept
    // alive and the callback does nothing.
    std::weak_ptr<KQBubbleView> weak = sharedAs<KQBubbleView>();
    platform::Timer::scheduledTimer(delay, false, [weak] {
        if (auto self = weak.lock())
            self->animateIn();
    });
}

void KQBubbleView::animateIn()
{
    // The view itself turns opaque while its subviews turn transparent, which leaves just the
    // plate to be seen at first.
    setAlphaValue(1);
    for (const auto& subview : subviews())
        subview->setAlphaValue(0);
    if (backgroundLayer_) {
        // The plate grows from its centre while it fades in.
        backgroundLayer_->addAnimation(easeOut(QStringLiteral("transform.scale"), 0.4, 1.0, 0.5),
                                       QStringLiteral("zoomAnimation"));
        backgroundLayer_->addAnimation(easeOut(QStringLiteral("opacity"), 0, 1, 0.8), QStringLiteral("opacityAnimation"));
    }
    std::weak_ptr<KQBubbleView> weak = sharedAs<KQBubbleView>();
    // The contents start at 0.2 s and take 1.5 s, so they finish at about 1.7 s, while the plate
    // has finished fading at 0.8 s.
    platform::Timer::scheduledTimer(ContentsDelay, false, [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        platform::AnimationContext::runAnimationGroup([&](platform::AnimationContext& context) {
            context.setDuration(1.5);
            for (const auto& subview : self->subviews())
                subview->animator().setAlphaValue(1);
        });
    });
}
