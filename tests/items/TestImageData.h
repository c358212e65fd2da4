#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

// PNG bytes of a filled bitmap, small enough to attach to items in tests.
inline QByteArray pngImageData(int width, int height, QColor fill = Qt::red)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(fill);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
