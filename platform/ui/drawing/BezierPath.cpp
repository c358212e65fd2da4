/*
 * Builds vector paths as a list of move, line, curve and close elements and answers questions
 * about them. The shape methods reduce rectangles and ovals to these elements, while bounds and
 * hit tests go through a QPainterPath rebuilt from the list on each call. Beside the list runs a
 * shape tag with its rectangle and radii. Building calls reset that tag to General, so the shape
 * constructors must set it after appending. The description prints the tag if there is one,
 * otherwise the elements.
 */
#include "platform/ui/drawing/BezierPath.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Control-point distance for a quarter circle made of one cubic.
constexpr double kappa = 0.5522847498307936;

QPointF q(Point p)
{
    return QPointF(p.x, p.y);
}

Rect fromQ(const QRectF& r)
{
    return Rect(r.x(), r.y(), r.width(), r.height());
}

// Sizes must not be negative here: half a negative width would give std::clamp an upper limit
// below its lower limit of 0, which is undefined.
Rect standardized(Rect r)
{
    return Rect(r.minX(), r.minY(), std::abs(r.width()), std::abs(r.height()));
}

// Ten significant digits hide floating-point noise, so 0.1 + 0.2 prints as 0.3.
QString num(double v)
{
    return QString::number(v, 'g', 10);
}

}  // namespace

BezierPath BezierPath::rect(Rect r)
{
    BezierPath path;
    path.appendRect(r);
    path.shape_ = ShapeKind::Rect;
    path.shapeRect_ = r;
    return path;
}

BezierPath BezierPath::roundedRect(Rect r, double xRadius, double yRadius)
{
    BezierPath path;
    path.appendRoundedRect(r, xRadius, yRadius);
    // With either radius at zero or below, appendRoundedRect draws a plain rectangle, so the tag
    // must say the same.
    path.shape_ = (xRadius > 0 && yRadius > 0) ? ShapeKind::RoundedRect : ShapeKind::Rect;
    path.shapeRect_ = r;
    if (path.shape_ == ShapeKind::RoundedRect) {
        // These are the radii as asked for, not as drawn: a 10 by 10 rectangle with radius 8 gets
        // corners of 5 but still reports 8.
        path.xRadius_ = xRadius;
        path.yRadius_ = yRadius;
    }
    return path;
}

BezierPath BezierPath::oval(Rect r)
{
    BezierPath path;
    path.appendOval(r);
    path.shape_ = ShapeKind::Oval;
    path.shapeRect_ = r;
    return path;
}

BezierPath BezierPath::line(Point from, Point to)
{
    BezierPath path;
    path.moveTo(from);
    path.lineTo(to);
    return path;
}

// Drops the shape tag but keeps the elements and stroke settings. A method that adds or removes
// elements must reach this, or the description would name a shape the path no longer has.
void BezierPath::becomeGeneral()
{
    shape_ = ShapeKind::General;
    shapeRect_ = Rect();
    xRadius_ = yRadius_ = 0;
}

void BezierPath::moveTo(Point p)
{
    becomeGeneral();
    elements_.push_back({ElementType::MoveTo, {p, {}, {}}});
}

void BezierPath::lineTo(Point p)
{
    becomeGeneral();
    // A path has to begin with a move, so the first point becomes the start: lines to (5, 5) and
    // (9, 5) on an empty path give M 5 5, L 9 5.
    if (elements_.empty())
        elements_.push_back({ElementType::MoveTo, {p, {}, {}}});
    else
        elements_.push_back({ElementType::LineTo, {p, {}, {}}});
}

// Takes the end point first but stores it last, after both controls. currentPoint, toQPainterPath
// and description rely on that order.
void BezierPath::curveTo(Point end, Point control1, Point control2)
{
    becomeGeneral();
    // On an empty path only the end point is kept, as a move; both controls are dropped.
    if (elements_.empty())
        elements_.push_back({ElementType::MoveTo, {end, {}, {}}});
    else
        elements_.push_back({ElementType::CurveTo, {control1, control2, end}});
}

void BezierPath::closePath()
{
    becomeGeneral();
    // Closing an empty path, or closing twice in a row, adds nothing.
    if (!elements_.empty() && elements_.back().type != ElementType::ClosePath)
        elements_.push_back({ElementType::ClosePath, {}});
}

void BezierPath::appendRect(Rect r)
{
    const Rect s = standardized(r);
    moveTo({s.minX(), s.minY()});
    lineTo({s.maxX(), s.minY()});
    lineTo({s.maxX(), s.maxY()});
    lineTo({s.minX(), s.maxY()});
    closePath();
}

void BezierPath::appendRoundedRect(Rect r, double xRadius, double yRadius)
{
    const Rect s = standardized(r);
    // Half a side is the largest radius that fits: 20 on a 12 by 12 rectangle becomes 6, and the
    // straight edges shrink to zero length.
    const double rx = std::clamp(xRadius, 0.0, s.width() / 2);
    const double ry = std::clamp(yRadius, 0.0, s.height() / 2);
    if (rx <= 0 || ry <= 0) {
        appendRect(s);
        return;
    }
    const double x0 = s.minX(), x1 = s.maxX(), y0 = s.minY(), y1 = s.maxY();
    // Distance from a corner curve's end points to their controls, measured along the edges; a
    // radius of 10 gives about 5.52.
    const double kx = rx * kappa, ky = ry * kappa;
    moveTo({x0 + rx, y0});
    lineTo({x1 - rx, y0});
    curveTo({x1, y0 + ry}, {x1 - rx + kx, y0}, {x1, y0 + ry - ky});
    lineTo({x1, y1 - ry});
    curveTo({x1 - rx, y1}, {x1, y1 - ry + ky}, {x1 - rx + kx, y1});
    lineTo({x0 + rx, y1});
    curveTo({x0, y1 - ry}, {x0 + rx - kx, y1}, {x0, y1 - ry + ky});
    lineTo({x0, y0 + ry});
    curveTo({x0 + rx, y0}, {x0, y0 + ry - ky}, {x0 + rx - kx, y0});
    closePath();
}

void BezierPath::appendOval(Rect r)
{
    const Rect s = standardized(r);
    const double cx = s.midX(), cy = s.midY();
    const double rx = s.width() / 2, ry = s.height() / 2;
    const double kx = rx * kappa, ky = ry * kappa;
    // Four quarter curves start and end at the point of greatest x, so the close adds no visible
    // edge.
    moveTo({cx + rx, cy});
    curveTo({cx, cy + ry}, {cx + rx, cy + ky}, {cx + kx, cy + ry});
    curveTo({cx - rx, cy}, {cx - kx, cy + ry}, {cx - rx, cy + ky});
    curveTo({cx, cy - ry}, {cx - rx, cy - ky}, {cx - kx, cy - ry});
    curveTo({cx + rx, cy}, {cx + kx, cy - ry}, {cx + rx, cy - ky});
    closePath();
}

// Takes over only the elements; the other path's line width, dash and winding rule are left
// behind.
void BezierPath::appendPath(const BezierPath& other)
{
    becomeGeneral();
    elements_.insert(elements_.end(), other.elements_.begin(), other.elements_.end());
}

void BezierPath::removeAllPoints()
{
    becomeGeneral();
    elements_.clear();
}

// Replays the whole list, because the point after a close depends on the last move: M 1 1, L 5 1,
// Z gives (1, 1). An empty path gives a default Point.
Point BezierPath::currentPoint() const
{
    // After a close the current point is the start of that subpath.
    Point start, current;
    for (const Element& e : elements_) {
        switch (e.type) {
        case ElementType::MoveTo:
            start = current = e.points[0];
            break;
        case ElementType::LineTo:
            current = e.points[0];
            break;
        case ElementType::CurveTo:
            current = e.points[2];
            break;
        case ElementType::ClosePath:
            current = start;
            break;
        }
    }
    return current;
}

Rect BezierPath::controlPointBounds() const
{
    if (elements_.empty())
        return Rect();
    return fromQ(toQPainterPath().controlPointRect());
}

Rect BezierPath::bounds() const
{
    if (elements_.empty())
        return Rect();
    return fromQ(toQPainterPath().boundingRect());
}

// Follows the path's winding rule: inside two nested rectangles drawn in the same direction, the
// inner area counts as inside under NonZero and outside under EvenOdd.
bool BezierPath::containsPoint(Point p) const
{
    return toQPainterPath().contains(q(p));
}

void BezierPath::setLineDash(const std::vector<double>& pattern, double phase)
{
    dash_ = pattern;
    dashPhase_ = phase;
}

BezierPath BezierPath::transformed(const QTransform& t) const
{
    BezierPath out = *this;
    for (Element& e : out.elements_) {
        for (Point& p : e.points) {
            const QPointF m = t.map(q(p));
            p = Point{m.x(), m.y()};
        }
    }
    // QTransform orders its types from none through translate and scale to rotate, shear and
    // project, so this admits just those that keep rectangle sides parallel to the axes.
    const bool axisAligned = t.type() <= QTransform::TxScale;
    if (shape_ != ShapeKind::General && axisAligned) {
        out.shapeRect_ = standardized(fromQ(t.mapRect(QRectF(shapeRect_.origin.x, shapeRect_.origin.y,
                                                             shapeRect_.width(), shapeRect_.height()))));
        // The absolute value keeps radii positive when the transform mirrors: scaling by (-2, 1)
        // turns radii 3 and 3 into 6 and 3.
        out.xRadius_ = xRadius_ * std::abs(t.m11());
        out.yRadius_ = yRadius_ * std::abs(t.m22());
    } else if (shape_ != ShapeKind::General) {
        // A rotated or sheared shape no longer fits an upright rectangle, so only its mapped
        // elements describe it.
        out.shape_ = ShapeKind::General;
        out.shapeRect_ = Rect();
        out.xRadius_ = out.yRadius_ = 0;
    }
    return out;
}

QPainterPath BezierPath::toQPainterPath() const
{
    QPainterPath path;
    path.setFillRule(winding_ == WindingRule::EvenOdd ? Qt::OddEvenFill : Qt::WindingFill);
    for (const Element& e : elements_) {
        switch (e.type) {
        case ElementType::MoveTo:
            path.moveTo(q(e.points[0]));
            break;
        case ElementType::LineTo:
            path.lineTo(q(e.points[0]));
            break;
        case ElementType::CurveTo:
            path.cubicTo(q(e.points[0]), q(e.points[1]), q(e.points[2]));
            break;
        case ElementType::ClosePath:
            path.closeSubpath();
            break;
        }
    }
    return path;
}

// A tagged shape reads like "rect {{0, 0}, {5, 5}}", a general one like "path M 0 0 L 5 0 Z".
QString BezierPath::description() const
{
    auto rectText = [](Rect r) {
        return QStringLiteral("{{%1, %2}, {%3, %4}}").arg(num(r.origin.x), num(r.origin.y), num(r.width()),
                                                          num(r.height()));
    };
    switch (shape_) {
    case ShapeKind::Rect:
        return QStringLiteral("rect ") + rectText(shapeRect_);
    case ShapeKind::RoundedRect:
        return QStringLiteral("roundedRect %1 r=%2,%3").arg(rectText(shapeRect_), num(xRadius_), num(yRadius_));
    case ShapeKind::Oval:
        return QStringLiteral("oval ") + rectText(shapeRect_);
    case ShapeKind::General:
        break;
    }
    QStringList parts;
    for (const Element& e : elements_) {
        switch (e.type) {
        case ElementType::MoveTo:
            parts << QStringLiteral("M %1 %2").arg(num(e.points[0].x), num(e.points[0].y));
            break;
        case ElementType::LineTo:
            parts << QStringLiteral("L %1 %2").arg(num(e.points[0].x), num(e.points[0].y));
            break;
        case ElementType::CurveTo:
            parts << QStringLiteral("C %1 %2 %3 %4 %5 %6")
                         .arg(num(e.points[0].x), num(e.points[0].y), num(e.points[1].x), num(e.points[1].y),
                              num(e.points[2].x), num(e.points[2].y));
            break;
        case ElementType::ClosePath:
            parts << QStringLiteral("Z");
            break;
        }
    }
    return QStringLiteral("path ") + parts.join(QLatin1Char(' '));
}

}  // namespace platform
