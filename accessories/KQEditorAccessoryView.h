#pragma once

#include "foundation/ui/KQLightVisualEffectView.h"

#include <memory>

class KQEditorAccessoryViewDelegate;

namespace platform {
class Box;
}

// When an accessory view leaves its stack by itself.
namespace KQAccessoryViewLongevity {
constexpr unsigned UntilRemoved = 0;
constexpr unsigned UntilItemActivation = 1;
constexpr unsigned UntilOtherAccessoryViewAppears = 2;
}  // namespace KQAccessoryViewLongevity

// Base of every view docked at the top or bottom edge of an editor: a
// separator line on the edge that faces the outline, and a longevity.
class KQEditorAccessoryView : public KQLightVisualEffectView {
public:
    using KQLightVisualEffectView::KQLightVisualEffectView;
    QString className() const override { return QStringLiteral("KQEditorAccessoryView"); }

    // Lays the separator along the top edge (YES) or the bottom edge (NO).
    void drawLineTopNotBottom(bool top);
    std::shared_ptr<platform::Box> lineBox() const { return lineBox_; }

    unsigned longevity() const { return longevity_; }
    void setLongevity(unsigned longevity) { longevity_ = longevity; }
    std::shared_ptr<KQEditorAccessoryViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<KQEditorAccessoryViewDelegate>& delegate) { delegate_ = delegate; }

private:
    std::shared_ptr<platform::Box> lineBox_;
    unsigned longevity_ = KQAccessoryViewLongevity::UntilRemoved;
    std::weak_ptr<KQEditorAccessoryViewDelegate> delegate_;
};
