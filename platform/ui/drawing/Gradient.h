#pragma once

#include "platform/core/base/Geometry.h"
#include "platform/core/text/Color.h"

#include <QVector>

namespace platform {

// A linear colour ramp: colours at locations between 0 and 1. Without
// locations the colours are spread evenly.
class Gradient {
public:
    Gradient() = default;
    Gradient(const Color& start, const Color& end);
    explicit Gradient(const QVector<Color>& colors, const QVector<double>& locations = {});

    int numberOfColorStops() const { return int(colors_.size()); }
    const QVector<Color>& colors() const { return colors_; }
    const QVector<double>& locations() const { return locations_; }
    // The colour at a location, interpolated between the neighbouring stops.
    Color interpolatedColorAtLocation(double location) const;

    friend bool operator==(const Gradient&, const Gradient&);

private:
    QVector<Color> colors_;
    QVector<double> locations_;
};

}  // namespace platform
