#pragma once

#include "platform/ui/panels/ColorPanel.h"

// A colour panel that closes as soon as it stops being the key window.
class KQSelfClosingColorPanel : public platform::ColorPanel {
public:
    QString className() const override { return QStringLiteral("KQSelfClosingColorPanel"); }

    void resignKeyWindow() override;
};
