#pragma once

#include "platform/core/text/Color.h"
#include "platform/ui/drawing/ColorBridge.h"

#include <QColor>
#include <QImage>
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

}  // namespace screenshots
