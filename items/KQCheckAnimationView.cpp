#include "items/KQCheckAnimationView.h"

#include "platform/ui/drawing/BasicAnimation.h"

std::shared_ptr<platform::ShapeLayer> KQCheckAnimationView::playAnimation()
{
    const double height = frame().height();
    platform::BezierPath path;
    path.moveTo(platform::Point{15, height / 2});
    path.lineTo(platform::Point{height / 4, 15});
    path.lineTo(platform::Point{3 * height / 4, height - 15});

    auto shape = platform::ShapeLayer::layer();
    // The layer covers the view, so the path is in the view's coordinates.
    shape->setFrame(bounds());
    shape->setPath(path);
    shape->setLineWidth(30);
    shape->setFillColor(platform::Color::colorWithDeviceWhite(0, 0));
    shape->setStrokeColor(color_);
    shape->setLineCap(QStringLiteral("round"));
    shape->setLineJoin(QStringLiteral("round"));

    setWantsLayer(true);
    layer()->addSublayer(shape);

    auto animation = platform::BasicAnimation::animationWithKeyPath(QStringLiteral("strokeEnd"));
    animation->setFromValue(platform::Value(0.0));
    animation->setToValue(platform::Value(1.0));
    animation->setDuration(AnimationDuration);
    animation->setTimingFunction(platform::MediaTimingFunction(platform::MediaTimingFunction::Name::EaseOut));
    shape->addAnimation(animation, QStringLiteral("strokeCreateAnim"));
    return shape;
}
