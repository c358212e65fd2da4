/*
 * Builds the stroke-only layer for a check mark and animates its drawing. The two steps are
 * separate, so a caller can show a finished mark by leaving out strokeIn.
 */
#include "items/KQCheckMark.h"

#include "platform/ui/drawing/BasicAnimation.h"

std::shared_ptr<platform::ShapeLayer> KQCheckMark::layerWithPath(const platform::BezierPath& path, double lineWidth,
                                                                 const platform::Color& strokeColor)
{
    auto layer = platform::ShapeLayer::layer();
    layer->setPath(path);
    layer->setLineWidth(lineWidth);
    // Zero alpha leaves the angle between the strokes empty.
    layer->setFillColor(platform::Color::colorWithDeviceWhite(0, 0));
    layer->setStrokeColor(strokeColor);
    layer->setLineCap(QStringLiteral("round"));
    layer->setLineJoin(QStringLiteral("round"));
    return layer;
}

void KQCheckMark::strokeIn(platform::ShapeLayer& layer, double duration)
{
    // strokeEnd is the fraction of the path's length that is drawn, so at 0.5 the first half
    // shows, beginning at the path's starting point.
    auto animation = platform::BasicAnimation::animationWithKeyPath(QStringLiteral("strokeEnd"));
    animation->setFromValue(platform::Value(0.0));
    animation->setToValue(platform::Value(1.0));
    animation->setDuration(duration);
    animation->setTimingFunction(platform::MediaTimingFunction(platform::MediaTimingFunction::Name::EaseOut));
    layer.addAnimation(animation, QStringLiteral("strokeCreateAnim"));
}
