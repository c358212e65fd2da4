#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

namespace platform {

// Turns outside bytes into a bitmap without trusting them: the header's
// pixel count is checked before anything is allocated.
class ImageDecoder {
public:
    // Bitmaps larger than this many pixels, or wider or higher than
    // maximumSide, are refused as no valid image.
    static constexpr qint64 maximumPixels = 64LL * 1024 * 1024;
    static constexpr int maximumSide = 32768;

    static std::optional<QImage> decode(const QByteArray& data, QString* error = nullptr);
    // The format Qt recognises in the bytes ("png", "jpeg", "tiff", ...), or empty.
    static QString formatOf(const QByteArray& data);
    // Whether the machine can decode the given format name.
    static bool canDecode(const QString& format);
};

}  // namespace platform
