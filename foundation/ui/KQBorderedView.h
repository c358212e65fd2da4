/*
 * The setters store their value and ask for a redraw, so a change shows when drawRect next runs.
 * It paints the inherited background first and strokes the border over it.
 */
#pragma once

#include "foundation/ui/NSView_BackgroundColor.h"

// A white view with a rounded border drawn inside its edges.
class KQBorderedView : public NSView_BackgroundColor {
public:
    explicit KQBorderedView(platform::Rect frame = platform::Rect());
    QString className() const override { return QStringLiteral("KQBorderedView"); }

    bool drawBorder() const { return drawBorder_; }
    void setDrawBorder(bool draw) { drawBorder_ = draw; setNeedsDisplay(true); }
    platform::Color borderColor() const { return borderColor_; }
    void setBorderColor(const platform::Color& color) { borderColor_ = color; setNeedsDisplay(true); }
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width) { borderWidth_ = width; setNeedsDisplay(true); }
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius) { cornerRadius_ = radius; setNeedsDisplay(true); }

    void drawRect(platform::Painter& painter, platform::Rect dirtyRect) override;

private:
    bool drawBorder_ = true;
    platform::Color borderColor_ = platform::Color::blackColor();
    // At 0 the border path is not inset. A width of 4 insets it by 2 on each side, so in a view
    // 100 points wide the path is 96 wide.
    double borderWidth_ = 0;
    double cornerRadius_ = 0;
};
