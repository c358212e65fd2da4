/*
 * Converts between the platform's colours and QColor, and gives colours a short text form.
 */
#include "platform/ui/drawing/ColorBridge.h"

#include <algorithm>

namespace platform {

QColor ColorBridge::toQColor(const Color& color)
{
    // Every space maps to RGB on this platform (greys with r = g = b).
    const Color c = color.resolved();
    // Pulls components into the range fromRgbF expects, so 1.2 becomes 1 and -0.1 becomes 0.
    auto unit = [](double v) { return std::clamp(v, 0.0, 1.0); };
    return QColor::fromRgbF(float(unit(c.redComponent())), float(unit(c.greenComponent())),
                            float(unit(c.blueComponent())), float(unit(c.alphaComponent())));
}

Color ColorBridge::fromRGBA(double red, double green, double blue, double alpha)
{
    return Color::colorWithDeviceRed(red, green, blue, alpha);
}

Color ColorBridge::black()
{
    return Color::blackColor();
}

QString ColorBridge::text(const Color& color)
{
    const QColor c = toQColor(color);
    QString text = QStringLiteral("#%1%2%3")
                       .arg(c.red(), 2, 16, QLatin1Char('0'))
                       .arg(c.green(), 2, 16, QLatin1Char('0'))
                       .arg(c.blue(), 2, 16, QLatin1Char('0'))
                       .toUpper();
    if (c.alphaF() < 1)
        text += QStringLiteral("@%1").arg(c.alphaF(), 0, 'g', 3);
    return text;
}

bool ColorBridge::equal(const Color& a, const Color& b)
{
    return a == b;
}

}  // namespace platform
