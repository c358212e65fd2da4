#pragma once

#include "platform/ui/controls/TextField.h"

// A text field whose layer has corners rounded by 4 points.
class KQRoundedCornerTextField : public platform::TextField {
public:
    static constexpr double CornerRadius = 4;

    using TextField::TextField;
    QString className() const override { return QStringLiteral("KQRoundedCornerTextField"); }

    void drawRect(platform::Painter& painter, platform::Rect dirtyRect) override;
};
