#include "items/KQCheckAnimationView.h"

#include "items/KQCheckMark.h"

std::shared_ptr<platform::ShapeLayer> KQCheckAnimationView::playAnimation()
{
    const double height = frame().height();
    platform::BezierPath path;
    path.moveTo(platform::Point{15, height / 2});
    path.lineTo(platform::Point{height / 4, 15});
    path.lineTo(platform::Point{3 * height / 4, height - 15});

    auto shape = KQCheckMark::layerWithPath(path, 30, color_);
    // The layer covers the view, so the path is in the view's coordinates.
    shape->setFrame(bounds());

    setWantsLayer(true);
    layer()->addSublayer(shape);

    KQCheckMark::strokeIn(*shape, AnimationDuration);
    return shape;
}
