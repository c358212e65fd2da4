#pragma once

#include "platform/ui/views/View.h"

// Fades in over its first 5 percent and out from 93 percent of its width,
// except for a strip 12 points high along its bottom edge, which stays fully
// visible. Set up when the view is loaded from its interface file.
class KQFadeOutLeftRightDeltaView : public platform::View {
public:
    static constexpr double OpaqueStripHeight = 12;

    using View::View;
    QString className() const override { return QStringLiteral("KQFadeOutLeftRightDeltaView"); }

    void awakeFromNib() override;
};
