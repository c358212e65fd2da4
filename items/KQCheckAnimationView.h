#pragma once

#include "platform/ui/drawing/ShapeLayer.h"
#include "platform/ui/views/View.h"

#include <memory>

// A large check mark whose stroke draws itself in; the mark stays afterwards.
class KQCheckAnimationView : public platform::View {
public:
    explicit KQCheckAnimationView(platform::Rect frame = platform::Rect()) : View(frame) {}
    QString className() const override { return QStringLiteral("KQCheckAnimationView"); }

    platform::Color color() const { return color_; }
    void setColor(const platform::Color& color) { color_ = color; }

    // Adds a new mark layer and strokes it in over 0.8 seconds; answers it.
    std::shared_ptr<platform::ShapeLayer> playAnimation();

    static constexpr double AnimationDuration = 0.8;

private:
    platform::Color color_ = platform::Color::blackColor();
};
