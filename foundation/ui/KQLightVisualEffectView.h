#pragma once

#include "foundation/ui/KQThemedBackViewStandardCoordinates.h"

#include <memory>

namespace platform {
class VisualEffectView;
}

// A themed background with a partly see-through system backdrop beneath its
// content. The backdrop is added when the view is loaded from its interface
// file.
class KQLightVisualEffectView : public KQThemedBackViewStandardCoordinates {
public:
    using KQThemedBackViewStandardCoordinates::KQThemedBackViewStandardCoordinates;
    QString className() const override { return QStringLiteral("KQLightVisualEffectView"); }

    std::shared_ptr<platform::VisualEffectView> visualEffectView() const { return visualEffectView_; }
    void awakeFromNib() override;

private:
    std::shared_ptr<platform::VisualEffectView> visualEffectView_;
};
