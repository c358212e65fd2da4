#pragma once

#include <QString>
#include <QtGlobal>
#include <limits>

namespace platform {

// AppKit geometry: doubles, origin bottom-left, y up unless a view is flipped.
struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(double x, double y, double w, double h) : origin{x, y}, size{w, h} {}
    Rect(Point o, Size s) : origin(o), size(s) {}

    double minX() const { return size.width < 0 ? origin.x + size.width : origin.x; }
    double maxX() const { return size.width < 0 ? origin.x : origin.x + size.width; }
    double minY() const { return size.height < 0 ? origin.y + size.height : origin.y; }
    double maxY() const { return size.height < 0 ? origin.y : origin.y + size.height; }
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    double width() const { return size.width; }
    double height() const { return size.height; }

    bool isEmpty() const { return !(size.width > 0 && size.height > 0); }
    // Half-open on the max edges, like NSPointInRect in unflipped coordinates.
    bool contains(Point p) const;
    bool contains(const Rect& r) const;
    bool intersects(const Rect& r) const;
    Rect intersection(const Rect& r) const;  // zero rect when disjoint
    Rect unionWith(const Rect& r) const;     // an empty rect takes no part
    Rect insetBy(double dx, double dy) const;
    Rect offsetBy(double dx, double dy) const;
    Rect integral() const;
    QString description() const;

    friend bool operator==(const Rect&, const Rect&) = default;
};

// A UTF-16 range (location, length), as NSRange.
struct Range {
    static constexpr qint64 NotFound = std::numeric_limits<qint64>::max();

    qint64 location = 0;
    qint64 length = 0;

    qint64 max() const { return location + length; }
    bool found() const { return location != NotFound; }
    bool containsLocation(qint64 loc) const { return loc >= location && loc < max(); }
    Range intersection(const Range& r) const;  // {0,0} like NSIntersectionRange when disjoint
    Range unionWith(const Range& r) const;
    QString description() const;  // "{loc, len}"

    static Range notFound() { return Range{NotFound, 0}; }
    friend bool operator==(const Range&, const Range&) = default;
};

}  // namespace platform
