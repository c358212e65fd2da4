#pragma once

#include "platform/core/text/Color.h"
#include "platform/ui/drawing/ColorBridge.h"

#include <QColor>
#include <QImage>
#include <QRect>

#include <cstdlib>
#include <QString>

// Grabbed windows saved where a developer can look at them, and the colour
// a window shows where nothing is drawn.
namespace screenshots {

inline QColor windowBackground()
{
    return platform::ColorBridge::toQColor(platform::Color::windowBackgroundColor());
}

// The image as it is, and a copy enlarged by zoom ("NAME-xZOOM.png") to look
// at; checks use the real pixels.
inline void save(const QImage& image, const QString& folder, const QString& name, int zoom)
{
    image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    image.scaled(image.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .save(folder + QLatin1Char('/') + name + QStringLiteral("-x%1.png").arg(zoom));
}

// How far a band of the image is from a flat fill: the sum over its pixels
// of the grey distance from the band's first pixel.
inline long inkIn(const QImage& image, QRect band)
{
    band = band.intersected(image.rect());
    if (band.isEmpty())
        return 0;
    const int ground = qGray(image.pixel(band.topLeft()));
    long ink = 0;
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x)
            ink += std::abs(qGray(image.pixel(x, y)) - ground);
    return ink;
}

}  // namespace screenshots
