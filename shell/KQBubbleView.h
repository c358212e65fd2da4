#pragma once

#include "platform/ui/views/View.h"

#include <memory>

namespace platform {
class Layer;
}

// A rounded grey plate behind a few subviews that zooms in from its centre
// while it fades in, its contents following.
class KQBubbleView : public platform::View {
public:
    static constexpr double CornerRadius = 22.0;
    static constexpr double ContentsDelay = 0.2;

    using platform::View::View;
    QString className() const override { return QStringLiteral("KQBubbleView"); }

    void awakeFromNib() override;
    // Transparent at once, animated in after the delay.
    void animateInWithDelay(double delay);
    void animateIn();

    const std::shared_ptr<platform::Layer>& backgroundLayer() const { return backgroundLayer_; }

private:
    std::shared_ptr<platform::Layer> backgroundLayer_;
};
