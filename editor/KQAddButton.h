#pragma once

#include "platform/ui/controls/Button.h"

// A button that draws a light grey plus sign in a circle over its own drawing.
class KQAddButton : public platform::Button {
public:
    using platform::Button::Button;
    QString className() const override { return QStringLiteral("KQAddButton"); }

    void drawRect(platform::Painter& painter, platform::Rect dirtyRect) override;
};
