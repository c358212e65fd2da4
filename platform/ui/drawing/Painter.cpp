/*
 * Keeps the graphics state and reduces the many drawing calls to four paint hooks that a subclass
 * supplies. State changes touch only the current state, which the save stack copies whole; nothing
 * is drawn until a shape, image, string or gradient call reaches its hook. The transform maps user
 * space to canvas space (top-left origin, y down), while the clip is already stored in canvas
 * space. Layers wrap the group hooks in a save and a restore.
 */
#include "platform/ui/drawing/Painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

Painter::Painter(Size canvasSize, bool flipped)
    : canvasSize_(canvasSize)
{
    // Without flipping, y becomes height - y: on a canvas 100 high, a point at y = 10 lands 90
    // below the top.
    state_.flipped = flipped;
    if (!flipped)
        state_.transform = QTransform(1, 0, 0, -1, 0, canvasSize.height);
}

Painter::~Painter() = default;

void Painter::saveGraphicsState()
{
    stack_.push_back(state_);
}

void Painter::restoreGraphicsState()
{
    if (stack_.empty())
        return;
    state_ = stack_.back();
    stack_.pop_back();
}

void Painter::setColor(const Color& color)
{
    state_.fillColor = color;
    state_.strokeColor = color;
}

void Painter::setFillColor(const Color& color)
{
    state_.fillColor = color;
}

void Painter::setStrokeColor(const Color& color)
{
    state_.strokeColor = color;
}

void Painter::setCompositingOperation(CompositingOperation operation)
{
    state_.compositingOperation = operation;
}

void Painter::setShadow(const std::optional<Shadow>& shadow)
{
    state_.shadow = shadow;
}

void Painter::setAlpha(double alpha)
{
    state_.alpha = std::clamp(alpha, 0.0, 1.0);
}

void Painter::flipCoordinates(double height)
{
    // The new matrix stands on the left, so it acts on user points before the current transform.
    // On an unflipped canvas 100 high, flipCoordinates(100) takes y = 10 to 90 and the old
    // transform takes that back to 10, which leaves y running down.
    state_.transform = QTransform(1, 0, 0, -1, 0, height) * state_.transform;
    state_.flipped = !state_.flipped;
}

void Painter::translate(double dx, double dy)
{
    // Offsets are in current user units: after scale(2, 2), translate(10, 0) moves the origin 20
    // canvas units.
    state_.transform = QTransform::fromTranslate(dx, dy) * state_.transform;
}

void Painter::scale(double sx, double sy)
{
    state_.transform = QTransform::fromScale(sx, sy) * state_.transform;
}

void Painter::rotateByDegrees(double degrees)
{
    QTransform r;
    // A positive angle turns the x axis towards the y axis, so it looks counterclockwise with y up
    // and clockwise with y down.
    r.rotate(degrees);
    state_.transform = r * state_.transform;
}

void Painter::concat(const QTransform& transform)
{
    state_.transform = transform * state_.transform;
}

Rect Painter::convertToCanvas(Rect r) const
{
    // Under a rotation this is the bounding box of the turned rectangle, not its exact shape.
    const QRectF m = state_.transform.mapRect(QRectF(r.origin.x, r.origin.y, r.width(), r.height()).normalized());
    return Rect(m.x(), m.y(), m.width(), m.height());
}

Point Painter::convertToCanvas(Point p) const
{
    const QPointF m = state_.transform.map(QPointF(p.x, p.y));
    return Point{m.x(), m.y()};
}

void Painter::clipToRect(Rect r)
{
    clip(BezierPath::rect(r));
}

void Painter::clip(const BezierPath& path)
{
    // Mapped now, so later transform changes don't move the clip. It can only shrink; restoring an
    // earlier state is the way to widen it. No clip means the whole canvas, unlike a clip whose
    // intersection came out empty.
    const QPainterPath canvas = state_.transform.map(path.toQPainterPath());
    if (state_.clip)
        state_.clip = state_.clip->intersected(canvas);
    else
        state_.clip = canvas;
}

void Painter::fill(const BezierPath& path)
{
    paintPath(path, PathMode::Fill);
}

void Painter::stroke(const BezierPath& path)
{
    paintPath(path, PathMode::Stroke);
}

void Painter::fillRect(Rect r)
{
    fill(BezierPath::rect(r));
}

void Painter::strokeRect(Rect r, double lineWidth)
{
    BezierPath path = BezierPath::rect(r);
    path.setLineWidth(lineWidth);
    stroke(path);
}

void Painter::fillRoundedRect(Rect r, double xRadius, double yRadius)
{
    fill(BezierPath::roundedRect(r, xRadius, yRadius));
}

void Painter::strokeRoundedRect(Rect r, double xRadius, double yRadius, double lineWidth)
{
    BezierPath path = BezierPath::roundedRect(r, xRadius, yRadius);
    path.setLineWidth(lineWidth);
    stroke(path);
}

void Painter::fillOval(Rect r)
{
    fill(BezierPath::oval(r));
}

void Painter::strokeOval(Rect r, double lineWidth)
{
    BezierPath path = BezierPath::oval(r);
    path.setLineWidth(lineWidth);
    stroke(path);
}

void Painter::strokeLine(Point from, Point to, double lineWidth)
{
    BezierPath path = BezierPath::line(from, to);
    path.setLineWidth(lineWidth);
    stroke(path);
}

void Painter::drawImage(const Image& image, Rect destination, Rect source, CompositingOperation operation,
                        double fraction)
{
    if (!image.isValid() || destination.isEmpty())
        return;
    if (source.isEmpty())
        source = Rect(Point{0, 0}, image.size());
    paintImage(image, destination, source, operation, std::clamp(fraction, 0.0, 1.0));
}

void Painter::drawImageAtPoint(const Image& image, Point point, CompositingOperation operation, double fraction)
{
    drawImage(image, Rect(point, image.size()), Rect(), operation, fraction);
}

void Painter::drawAttributedString(const AttributedString& string, Point point)
{
    // The empty size only carries the point; false tells the hook not to wrap at its width.
    paintAttributedString(string, Rect(point, Size{}), false);
}

void Painter::drawAttributedStringInRect(const AttributedString& string, Rect rect)
{
    paintAttributedString(string, rect, true);
}

void Painter::drawLinearGradient(const Gradient& gradient, Point start, Point end)
{
    if (gradient.numberOfColorStops() == 0)
        return;
    paintGradient(gradient, start, end, nullptr);
}

void Painter::gradientEnds(Rect bounds, double angleDegrees, Point* start, Point* end)
{
    // The ramp runs along the angle and just covers the rectangle: its ends
    // are the projections of the farthest corners onto that direction.
    const double radians = angleDegrees * std::numbers::pi / 180.0;
    const double dx = std::cos(radians), dy = std::sin(radians);
    const double hw = bounds.width() / 2, hh = bounds.height() / 2;
    // For a 100 by 50 rectangle the reach from the centre is 50 at 0 degrees, 25 at 90 and about
    // 53 at 45.
    const double reach = std::abs(hw * dx) + std::abs(hh * dy);
    const double cx = bounds.midX(), cy = bounds.midY();
    *start = Point{cx - dx * reach, cy - dy * reach};
    *end = Point{cx + dx * reach, cy + dy * reach};
}

void Painter::drawGradientInRect(const Gradient& gradient, Rect rect, double angleDegrees)
{
    drawGradientInPath(gradient, BezierPath::rect(rect), angleDegrees);
}

void Painter::drawGradientInPath(const Gradient& gradient, const BezierPath& path, double angleDegrees)
{
    if (gradient.numberOfColorStops() == 0 || path.isEmpty())
        return;
    Point start, end;
    // The ramp spans the path's bounds, so a narrow part of the path shows only its share of the
    // colours.
    gradientEnds(path.bounds(), angleDegrees, &start, &end);
    paintGradient(gradient, start, end, &path);
}

void Painter::beginTransparencyLayer()
{
    saveGraphicsState();
    beginGroup();
}

void Painter::endTransparencyLayer(const std::function<void(Painter&)>& drawMask)
{
    // The group ends before the restore so that the mask is drawn with the layer's own transform
    // and clip. Saves made inside the layer must be restored by now, because the restore below
    // pops just one state.
    endGroup(drawMask);
    restoreGraphicsState();
}

}  // namespace platform
