/*
 * Computes relations between rectangles and between text ranges as plain values, with no shared
 * state. Overlap tests and unions work on the edges from minX, maxX, minY and maxY, which stay in
 * order even when a size is negative, and the result is rebuilt from those edges. Empty operands
 * are settled by early returns before a union or a rounded rect is built.
 */
#include "platform/core/base/Geometry.h"

#include <algorithm>
#include <cmath>

namespace platform {

bool Rect::contains(Point p) const
{
    // Half-open bounds give a point on a shared edge to one neighbour: x = 10 is outside 0..10 and
    // inside 10..20.
    return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
}

bool Rect::contains(const Rect& r) const
{
    return !r.isEmpty() && !isEmpty() && r.minX() >= minX() && r.maxX() <= maxX() && r.minY() >= minY()
        && r.maxY() <= maxY();
}

bool Rect::intersects(const Rect& r) const
{
    return !intersection(r).isEmpty();
}

Rect Rect::intersection(const Rect& r) const
{
    const double x0 = std::max(minX(), r.minX());
    const double x1 = std::min(maxX(), r.maxX());
    const double y0 = std::max(minY(), r.minY());
    const double y1 = std::min(maxY(), r.maxY());
    // Touching edges make x1 equal x0 and count as disjoint.
    if (x1 <= x0 || y1 <= y0)
        return Rect();
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Rect Rect::unionWith(const Rect& r) const
{
    if (isEmpty())
        return r;
    if (r.isEmpty())
        return *this;
    const double x0 = std::min(minX(), r.minX());
    const double x1 = std::max(maxX(), r.maxX());
    const double y0 = std::min(minY(), r.minY());
    const double y1 = std::max(maxY(), r.maxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Rect Rect::insetBy(double dx, double dy) const
{
    // Negative amounts grow the rect. The size may pass zero: width 10 inset by 6 becomes -2,
    // which isEmpty reports as empty.
    return Rect(origin.x + dx, origin.y + dy, size.width - 2 * dx, size.height - 2 * dy);
}

Rect Rect::offsetBy(double dx, double dy) const
{
    return Rect(origin.x + dx, origin.y + dy, size.width, size.height);
}

Rect Rect::integral() const
{
    if (isEmpty())
        return Rect();
    // Low edges round down and high edges up, so the result covers the whole rect: 0.5 to 1.5
    // becomes 0 to 2.
    const double x0 = std::floor(minX());
    const double y0 = std::floor(minY());
    const double x1 = std::ceil(maxX());
    const double y1 = std::ceil(maxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

static QString num(double v)
{
    return QString::number(v, 'g', 15);
}

QString Rect::description() const
{
    return QStringLiteral("{{%1, %2}, {%3, %4}}").arg(num(origin.x), num(origin.y), num(size.width), num(size.height));
}

Range Range::intersection(const Range& r) const
{
    const qint64 lo = std::max(location, r.location);
    const qint64 hi = std::min(max(), r.max());
    // Equal bounds pass, so {0, 5} and {5, 3} give {5, 0}.
    if (hi < lo)
        return Range{0, 0};
    return Range{lo, hi - lo};
}

Range Range::unionWith(const Range& r) const
{
    // A zero-length range still counts here, unlike an empty rect: {0, 0} and {5, 1} give {0, 6}.
    const qint64 lo = std::min(location, r.location);
    const qint64 hi = std::max(max(), r.max());
    return Range{lo, hi - lo};
}

QString Range::description() const
{
    return QStringLiteral("{%1, %2}").arg(location).arg(length);
}

}  // namespace platform
