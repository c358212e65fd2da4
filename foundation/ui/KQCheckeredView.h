#pragma once

#include "foundation/ui/KQBorderedView.h"

// A checkerboard over the bordered view's background: squares of
// checkerSize points in checkerColor where column and row are both even or
// both odd. A size of 0 or less draws no squares.
class KQCheckeredView : public KQBorderedView {
public:
    explicit KQCheckeredView(platform::Rect frame = platform::Rect());
    QString className() const override { return QStringLiteral("KQCheckeredView"); }

    double checkerSize() const { return checkerSize_; }
    void setCheckerSize(double size) { checkerSize_ = size; setNeedsDisplay(true); }
    platform::Color checkerColor() const { return checkerColor_; }
    void setCheckerColor(const platform::Color& color) { checkerColor_ = color; setNeedsDisplay(true); }

    void drawRect(platform::Painter& painter, platform::Rect dirtyRect) override;

private:
    double checkerSize_ = 0;
    platform::Color checkerColor_ = platform::Color::lightGrayColor();
};
