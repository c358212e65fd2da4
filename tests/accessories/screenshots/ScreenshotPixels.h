#pragma once

#include "host/qt/HostWindow.h"
#include "platform/core/base/Geometry.h"

#include <QColor>
#include <QImage>
#include <cstdlib>

// The grabbed window's pixel at a point in window coordinates.
inline QColor pixelAt(const QImage& image, host::HostWindow* h, platform::Point p)
{
    const QPointF at = h->toWidget(platform::Rect(p.x, p.y, 0, 0)).topLeft();
    return QColor(image.pixel(int(at.x()), int(at.y())));
}

// Equal but for antialiasing and colour rounding.
inline bool near(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 &&
           std::abs(a.blue() - b.blue()) < 12;
}
