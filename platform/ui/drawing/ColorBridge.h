#pragma once

#include "platform/core/text/Color.h"

#include <QColor>
#include <QString>

namespace platform {

// The few conversions the painters need between our colours and Qt's.
class ColorBridge {
public:
    static QColor toQColor(const Color& color);
    static Color fromRGBA(double red, double green, double blue, double alpha);
    static Color black();
    // "#RRGGBB" plus alpha when it is not 1, for descriptions.
    static QString text(const Color& color);
    static bool equal(const Color& a, const Color& b);
};

}  // namespace platform
