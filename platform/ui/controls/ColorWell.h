#pragma once

#include "platform/core/text/Color.h"
#include "platform/ui/controls/Control.h"

namespace platform {

// A swatch showing a colour; display only unless enabled and bordered
// (then the host lets the user pick, which sends the action).
class ColorWell : public Control {
public:
    explicit ColorWell(Rect frame = Rect()) : Control(frame) {}
    QString className() const override { return QStringLiteral("NSColorWell"); }

    Color color() const { return color_; }
    void setColor(const Color& color) { color_ = color; setNeedsDisplay(true); }
    bool isBordered() const { return bordered_; }
    void setBordered(bool bordered) { bordered_ = bordered; }
    void userPickedColor(const Color& color);

    void drawRect(Painter& painter, Rect dirtyRect) override;

private:
    Color color_ = Color::whiteColor();
    bool bordered_ = true;
};

}  // namespace platform
