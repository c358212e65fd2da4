#pragma once

#include "platform/ui/views/View.h"

// A white background in flipped coordinates that grows with its superview.
class WhiteBackView : public platform::View {
public:
    // Made without a frame it grows with its superview; with one it keeps it.
    WhiteBackView();
    explicit WhiteBackView(platform::Rect frame) : View(frame) {}
    QString className() const override { return QStringLiteral("WhiteBackView"); }

    bool isFlipped() const override { return true; }
    bool isAnimating() const { return isAnimating_; }
    void setIsAnimating(bool animating) { isAnimating_ = animating; }

    void drawRect(platform::Painter& painter, platform::Rect dirtyRect) override;

private:
    bool isAnimating_ = false;
};
