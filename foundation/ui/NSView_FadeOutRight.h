#pragma once

#include "platform/ui/views/View.h"

// Fully visible up to 93 percent of its width, then fading out to nothing at
// 99.5 percent. The fade is set up when the view is loaded from its
// interface file.
class NSView_FadeOutRight : public platform::View {
public:
    using View::View;
    QString className() const override { return QStringLiteral("NSView_FadeOutRight"); }

    void awakeFromNib() override;
};
