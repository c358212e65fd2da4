/*
 * Holds colour stops and blends between neighbours; the constructors give each colour a location,
 * which the lookup relies on.
 */
#include "platform/ui/drawing/Gradient.h"

#include "platform/ui/drawing/ColorBridge.h"

#include <algorithm>

namespace platform {

Gradient::Gradient(const Color& start, const Color& end)
    : Gradient(QVector<Color>{start, end})
{
}

Gradient::Gradient(const QVector<Color>& colors, const QVector<double>& locations)
    : colors_(colors)
{
    // A list of the wrong length is ignored and the stops are spread evenly: three colours get 0,
    // 0.5 and 1. A single colour gets 0, avoiding a division by zero.
    if (locations.size() == colors.size()) {
        locations_ = locations;
    } else {
        const int n = int(colors.size());
        for (int i = 0; i < n; ++i)
            locations_.append(n == 1 ? 0.0 : double(i) / (n - 1));
    }
}

Color Gradient::interpolatedColorAtLocation(double location) const
{
    if (colors_.isEmpty())
        return ColorBridge::fromRGBA(0, 0, 0, 0);
    if (location <= locations_.first())
        return colors_.first();
    // Finds the first stop at or past the location, so stops must ascend. With stops at 0, 0.5 and
    // 1, location 0.75 lies halfway between the last two. Locations beyond either end take the end
    // colour.
    for (int i = 1; i < colors_.size(); ++i) {
        if (location <= locations_[i]) {
            const double span = locations_[i] - locations_[i - 1];
            const double t = span > 0 ? (location - locations_[i - 1]) / span : 1.0;
            const QColor a = ColorBridge::toQColor(colors_[i - 1]);
            const QColor b = ColorBridge::toQColor(colors_[i]);
            return ColorBridge::fromRGBA(a.redF() + (b.redF() - a.redF()) * t,
                                         a.greenF() + (b.greenF() - a.greenF()) * t,
                                         a.blueF() + (b.blueF() - a.blueF()) * t,
                                         a.alphaF() + (b.alphaF() - a.alphaF()) * t);
        }
    }
    return colors_.last();
}

bool operator==(const Gradient& a, const Gradient& b)
{
    // Sizes are compared first so the loop can index both lists.
    if (a.colors_.size() != b.colors_.size() || a.locations_ != b.locations_)
        return false;
    for (int i = 0; i < a.colors_.size(); ++i)
        if (!ColorBridge::equal(a.colors_[i], b.colors_[i]))
            return false;
    return true;
}

}  // namespace platform
