/*
 * Turns paint calls into PaintOperation values, each holding the call's arguments and a copy of
 * the graphics state at that moment, and appends them to one list in call order. The paint
 * overrides fill the list, while operationsOfKind and dump read it back. Bounds, colour and
 * description are worked out from a single stored operation, without the painter. Geometry stays
 * in user space until canvasBounds maps it through the recorded transform.
 */
#include "platform/ui/drawing/RecordingPainter.h"

#include "platform/core/text/AttributedString.h"
#include "platform/ui/drawing/ColorBridge.h"

namespace platform {

namespace {

// Ten significant digits in general format, so 4.0 prints as 4 and 0.1 + 0.2 as 0.3, without
// rounding noise.
QString num(double v)
{
    return QString::number(v, 'g', 10);
}

QString rectText(Rect r)
{
    return QStringLiteral("{{%1, %2}, {%3, %4}}").arg(num(r.origin.x), num(r.origin.y), num(r.width()), num(r.height()));
}

// Normalizing first turns a negative width or height into the same area with positive extents.
// Under rotation the result is the axis-aligned box: a 10 by 20 rectangle turned by 90 degrees
// comes back 20 wide and 10 high.
Rect canvasRect(const QTransform& t, Rect r)
{
    const QRectF m = t.mapRect(QRectF(r.origin.x, r.origin.y, r.width(), r.height()).normalized());
    return Rect(m.x(), m.y(), m.width(), m.height());
}

}  // namespace

Color PaintOperation::color() const
{
    // Images, text and gradients answer with the fill colour too; their own colours are not looked
    // at.
    return kind == Kind::StrokePath ? state.strokeColor : state.fillColor;
}

Rect PaintOperation::userBounds() const
{
    switch (kind) {
    case Kind::FillPath:
    case Kind::StrokePath:
        // No line width is added here, for strokes either.
        return path.shapeKind() != BezierPath::ShapeKind::General ? path.shapeRect() : path.bounds();
    case Kind::Image:
    case Kind::Text:
        return rect;
    case Kind::Gradient:
        // An empty path means the gradient had no area of its own, and the clip's extent is not
        // derived here.
        return path.isEmpty() ? Rect() : path.bounds();
    }
    return Rect();
}

Rect PaintOperation::canvasBounds() const
{
    if (kind == Kind::FillPath || kind == Kind::StrokePath) {
        if (path.shapeKind() != BezierPath::ShapeKind::General)
            return canvasRect(state.transform, path.shapeRect());
        // The path is mapped before it is measured. Mapping its user-space box instead would give
        // too large a result under rotation: for a circle of diameter 10 turned by 45 degrees that
        // box is about 14.1 wide, while the curve still spans about 10.
        const QRectF b = state.transform.map(path.toQPainterPath()).boundingRect();
        return Rect(b.x(), b.y(), b.width(), b.height());
    }
    // Text drawn at a point has an empty size, so its bounds give the position but not the extent
    // of the glyphs.
    return canvasRect(state.transform, userBounds());
}

QString PaintOperation::description() const
{
    switch (kind) {
    case Kind::FillPath:
        return QStringLiteral("fill %1 %2").arg(path.description(), ColorBridge::text(state.fillColor));
    case Kind::StrokePath:
        return QStringLiteral("stroke %1 w=%2 %3")
            .arg(path.description(), num(path.lineWidth()), ColorBridge::text(state.strokeColor));
    case Kind::Image:
        return QStringLiteral("image %1 in %2").arg(image.name(), rectText(rect));
    case Kind::Text:
        return QStringLiteral("text \"%1\" %2 %3").arg(text, wraps ? QStringLiteral("in") : QStringLiteral("at"),
                                                       rectText(rect));
    case Kind::Gradient:
        return QStringLiteral("gradient (%1, %2) -> (%3, %4)").arg(num(start.x), num(start.y), num(end.x), num(end.y));
    }
    return QString();
}

RecordingPainter::RecordingPainter(Size canvasSize, bool flipped)
    : Painter(canvasSize, flipped)
{
}

std::vector<PaintOperation> RecordingPainter::operationsOfKind(PaintOperation::Kind kind) const
{
    // The operations are copied, so the result stays valid after clear() or further painting.
    std::vector<PaintOperation> out;
    for (const PaintOperation& op : operations_)
        if (op.kind == kind)
            out.push_back(op);
    return out;
}

QString RecordingPainter::dump() const
{
    QStringList lines;
    for (const PaintOperation& op : operations_)
        lines.append(op.description());
    return lines.join(QLatin1Char('\n'));
}

void RecordingPainter::paintPath(const BezierPath& path, PathMode mode)
{
    PaintOperation op;
    op.kind = mode == PathMode::Fill ? PaintOperation::Kind::FillPath : PaintOperation::Kind::StrokePath;
    op.path = path;
    op.state = state();
    operations_.push_back(std::move(op));
}

void RecordingPainter::paintImage(const Image& image, Rect destination, Rect source, CompositingOperation operation,
                                  double fraction)
{
    PaintOperation op;
    op.kind = PaintOperation::Kind::Image;
    op.image = image;
    op.rect = destination;
    op.sourceRect = source;
    op.imageOperation = operation;
    op.fraction = fraction;
    op.state = state();
    operations_.push_back(std::move(op));
}

void RecordingPainter::paintAttributedString(const AttributedString& string, Rect rect, bool wraps)
{
    PaintOperation op;
    op.kind = PaintOperation::Kind::Text;
    // Only the characters are kept; fonts, colours and other attributes are dropped, so
    // differently styled strings can record the same text.
    op.text = string.string();
    op.rect = rect;
    op.wraps = wraps;
    op.state = state();
    operations_.push_back(std::move(op));
}

void RecordingPainter::paintGradient(const Gradient& gradient, Point start, Point end, const BezierPath* area)
{
    PaintOperation op;
    op.kind = PaintOperation::Kind::Gradient;
    op.gradient = gradient;
    op.start = start;
    op.end = end;
    // A null area leaves the path empty, which userBounds relies on to tell the two cases apart.
    if (area)
        op.path = *area;
    op.state = state();
    operations_.push_back(std::move(op));
}

}  // namespace platform
