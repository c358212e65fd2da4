/*
 * Draws a path as an optional fill followed by an optional stroke, the stroke limited to a range
 * of the path's length. drawContent puts the layer's line settings on a copy of the path and hands
 * it to the painter, with trimmedPath cutting out the stroked part. The key path methods reach
 * strokeStart, strokeEnd and lineWidth by name and pass other keys on to Layer, so values set
 * through them show at the next drawContent.
 */
#include "platform/ui/drawing/ShapeLayer.h"

#include "platform/ui/drawing/Painter.h"

#include <QLineF>
#include <algorithm>

namespace platform {

ShapeLayer::ShapeLayer()
    : fillColor_(GraphicsState::defaultColor())
{
}

namespace {

// Names must match exactly, case included; anything else falls back to Butt.
LineCapStyle capFromName(const QString& name)
{
    if (name == QLatin1String("round"))
        return LineCapStyle::Round;
    if (name == QLatin1String("square"))
        return LineCapStyle::Square;
    return LineCapStyle::Butt;
}

LineJoinStyle joinFromName(const QString& name)
{
    if (name == QLatin1String("round"))
        return LineJoinStyle::Round;
    if (name == QLatin1String("bevel"))
        return LineJoinStyle::Bevel;
    return LineJoinStyle::Miter;
}

}  // namespace

BezierPath ShapeLayer::trimmedPath(const BezierPath& path, double start, double end)
{
    start = std::clamp(start, 0.0, 1.0);
    end = std::clamp(end, 0.0, 1.0);
    // The full range returns the path itself, so its curves are kept instead of being flattened.
    if (start <= 0 && end >= 1)
        return path;
    BezierPath out;
    out.setLineWidth(path.lineWidth());
    out.setLineCapStyle(path.lineCapStyle());
    out.setLineJoinStyle(path.lineJoinStyle());
    out.setLineDash(path.lineDash(), path.lineDashPhase());
    // An empty or reversed range gives a path with line settings but no segments.
    if (end <= start)
        return out;

    // Curves are followed as fine polylines; the stroke of a partial path
    // only has to look right, not keep its control points.
    const QList<QPolygonF> polygons = path.toQPainterPath().toSubpathPolygons();
    // The length is summed over all subpaths, so one range can run from the end of a subpath into
    // the next.
    double total = 0;
    for (const QPolygonF& polygon : polygons)
        for (int i = 1; i < polygon.size(); ++i)
            total += QLineF(polygon[i - 1], polygon[i]).length();
    if (total <= 0)
        return out;
    // For subpaths of lengths 30 and 10 with start 0.5 and end 1, from is 20 and to is 40: the
    // first is drawn from 20 to 30 and the second whole.
    const double from = start * total, to = end * total;
    double walked = 0;
    for (const QPolygonF& polygon : polygons) {
        // Starting afresh for each subpath gives it its own moveTo, so no line bridges the gap
        // between two subpaths.
        bool drawing = false;
        for (int i = 1; i < polygon.size(); ++i) {
            const QLineF segment(polygon[i - 1], polygon[i]);
            const double length = segment.length();
            const double a = walked, b = walked + length;
            walked = b;
            // Skipping zero lengths also protects the divisions below.
            if (b < from || a > to || length <= 0)
                continue;
            const QPointF p0 = segment.pointAt(std::max(0.0, (from - a) / length));
            const QPointF p1 = segment.pointAt(std::min(1.0, (to - a) / length));
            if (!drawing) {
                out.moveTo({p0.x(), p0.y()});
                drawing = true;
            }
            out.lineTo({p1.x(), p1.y()});
        }
    }
    return out;
}

void ShapeLayer::drawContent(Painter& painter)
{
    if (path_.isEmpty())
        return;
    // The layer's settings replace any line style the path brought along; the copy leaves path()
    // unchanged.
    BezierPath path = path_;
    path.setLineWidth(lineWidth_);
    path.setLineCapStyle(capFromName(lineCap_));
    path.setLineJoinStyle(joinFromName(lineJoin_));
    path.setLineDash(dash_, 0);
    if (fillColor_) {
        painter.setFillColor(*fillColor_);
        painter.fill(path);
    }
    if (strokeColor_ && lineWidth_ > 0 && strokeEnd_ > strokeStart_) {
        painter.setStrokeColor(*strokeColor_);
        painter.stroke(trimmedPath(path, strokeStart_, strokeEnd_));
    }
}

Value ShapeLayer::valueForKeyPath(const QString& keyPath) const
{
    if (keyPath == QLatin1String("strokeEnd"))
        return Value(strokeEnd_);
    if (keyPath == QLatin1String("strokeStart"))
        return Value(strokeStart_);
    if (keyPath == QLatin1String("lineWidth"))
        return Value(lineWidth_);
    return Layer::valueForKeyPath(keyPath);
}

bool ShapeLayer::setValueForKeyPath(const QString& keyPath, const Value& value)
{
    // Values are stored as given; trimmedPath clamps the fractions when the stroke is drawn.
    if (keyPath == QLatin1String("strokeEnd"))
        strokeEnd_ = value.doubleValue();
    else if (keyPath == QLatin1String("strokeStart"))
        strokeStart_ = value.doubleValue();
    else if (keyPath == QLatin1String("lineWidth"))
        lineWidth_ = value.doubleValue();
    else
        return Layer::setValueForKeyPath(keyPath, value);
    return true;
}

}  // namespace platform
