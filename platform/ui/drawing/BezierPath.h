#pragma once

#include "platform/core/base/Geometry.h"
#include "platform/ui/drawing/DrawingTypes.h"

#include <QPainterPath>
#include <QString>
#include <QTransform>
#include <vector>

namespace platform {

// A path of straight and cubic segments with its own stroke settings, as the
// AppKit path class. A path made by one of the shape constructors remembers
// that shape, so tests can check "a rounded rectangle at (4, 4), 12 x 12,
// radius 2" instead of comparing curve points.
class BezierPath {
public:
    enum class ElementType { MoveTo, LineTo, CurveTo, ClosePath };
    struct Element {
        ElementType type = ElementType::MoveTo;
        // MoveTo/LineTo: points[0]. CurveTo: control 1, control 2, end point.
        Point points[3];
        friend bool operator==(const Element&, const Element&) = default;
    };
    enum class ShapeKind { General, Rect, RoundedRect, Oval };

    BezierPath() = default;
    static BezierPath rect(Rect r);
    static BezierPath roundedRect(Rect r, double xRadius, double yRadius);
    static BezierPath oval(Rect r);
    static BezierPath line(Point from, Point to);

    void moveTo(Point p);
    void lineTo(Point p);
    // Control points first, like curveToPoint:controlPoint1:controlPoint2:
    // reordered for C++: end point, then the two controls.
    void curveTo(Point end, Point control1, Point control2);
    void closePath();
    void appendRect(Rect r);
    void appendRoundedRect(Rect r, double xRadius, double yRadius);
    void appendOval(Rect r);
    void appendPath(const BezierPath& other);
    void removeAllPoints();

    bool isEmpty() const { return elements_.empty(); }
    const std::vector<Element>& elements() const { return elements_; }
    int elementCount() const { return int(elements_.size()); }
    Point currentPoint() const;
    // Bounds of all points including control points (controlPointBounds).
    Rect controlPointBounds() const;
    // Tight bounds of the curves (bounds).
    Rect bounds() const;
    bool containsPoint(Point p) const;

    // The shape the path was made as; General once anything else is appended.
    ShapeKind shapeKind() const { return shape_; }
    Rect shapeRect() const { return shapeRect_; }
    double xRadius() const { return xRadius_; }
    double yRadius() const { return yRadius_; }

    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width) { lineWidth_ = width; }
    LineCapStyle lineCapStyle() const { return lineCap_; }
    void setLineCapStyle(LineCapStyle cap) { lineCap_ = cap; }
    LineJoinStyle lineJoinStyle() const { return lineJoin_; }
    void setLineJoinStyle(LineJoinStyle join) { lineJoin_ = join; }
    WindingRule windingRule() const { return winding_; }
    void setWindingRule(WindingRule rule) { winding_ = rule; }
    const std::vector<double>& lineDash() const { return dash_; }
    double lineDashPhase() const { return dashPhase_; }
    void setLineDash(const std::vector<double>& pattern, double phase);

    // The path with every point mapped (shape kind is kept for translations
    // and scalings of a rectangle-like shape).
    BezierPath transformed(const QTransform& transform) const;
    QPainterPath toQPainterPath() const;

    QString description() const;
    // Same elements and stroke settings.
    friend bool operator==(const BezierPath&, const BezierPath&) = default;

private:
    void becomeGeneral();

    std::vector<Element> elements_;
    ShapeKind shape_ = ShapeKind::General;
    Rect shapeRect_;
    double xRadius_ = 0;
    double yRadius_ = 0;
    double lineWidth_ = 1.0;
    LineCapStyle lineCap_ = LineCapStyle::Butt;
    LineJoinStyle lineJoin_ = LineJoinStyle::Miter;
    WindingRule winding_ = WindingRule::NonZero;
    std::vector<double> dash_;
    double dashPhase_ = 0;
};

}  // namespace platform
