/*
 * Fills a layer's bounds with a linear gradient and lets key paths read and set its two end
 * points. Drawing turns the unit points into bounds coordinates and clips before it paints, and
 * key paths not handled here go on to Layer.
 */
#include "platform/ui/drawing/GradientLayer.h"

#include "platform/ui/drawing/Painter.h"

namespace platform {

void GradientLayer::drawContent(Painter& painter)
{
    if (colors_.isEmpty())
        return;
    const Rect b = bounds();
    // With bounds at (10, 20) sized 200 by 100, the default points (0.5, 0) and (0.5, 1) become
    // (110, 20) and (110, 120).
    const Point start{b.origin.x + startPoint_.x * b.width(), b.origin.y + startPoint_.y * b.height()};
    const Point end{b.origin.x + endPoint_.x * b.width(), b.origin.y + endPoint_.y * b.height()};
    // Locations that do not match the colours one for one are ignored, as
    // an even spread is the only sound reading of them.
    const Gradient gradient(colors_, locations_.size() == colors_.size() ? locations_ : QVector<double>());
    painter.saveGraphicsState();
    painter.clipToRect(b);
    painter.drawLinearGradient(gradient, start, end);
    painter.restoreGraphicsState();
}

Value GradientLayer::valueForKeyPath(const QString& keyPath) const
{
    if (keyPath == QLatin1String("startPoint"))
        return Value(startPoint_);
    if (keyPath == QLatin1String("endPoint"))
        return Value(endPoint_);
    return Layer::valueForKeyPath(keyPath);
}

bool GradientLayer::setValueForKeyPath(const QString& keyPath, const Value& value)
{
    if (keyPath == QLatin1String("startPoint"))
        startPoint_ = value.point();
    else if (keyPath == QLatin1String("endPoint"))
        endPoint_ = value.point();
    else
        return Layer::setValueForKeyPath(keyPath, value);
    return true;
}

}  // namespace platform
