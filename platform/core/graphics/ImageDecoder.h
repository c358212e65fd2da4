#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

namespace platform {

// Turns outside bytes into a bitmap without trusting them. Only the formats
// the application accepts are decoded (PNG, JPEG, GIF, BMP, TIFF, and HEIC
// where the machine has a decoder), each recognised by its signature and
// handed to that one decoder: no other installed plugin ever sees the bytes.
// The header's size is checked before anything is allocated, and the
// decoded bitmap again, since some formats grow while decoding.
class ImageDecoder {
public:
    // Bitmaps larger than this many pixels, or wider or higher than
    // maximumSide, are refused as no valid image.
    static constexpr qint64 maximumPixels = 64LL * 1024 * 1024;
    static constexpr int maximumSide = 32768;

    static std::optional<QImage> decode(const QByteArray& data, QString* error = nullptr);
    // The accepted format the bytes' signature names ("png", "jpeg", "gif",
    // "bmp", "tiff", "heic"), or empty.
    static QString formatOf(const QByteArray& data);
    // Whether the machine can decode the given format name.
    static bool canDecode(const QString& format);
};

}  // namespace platform
