#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

namespace platform {

enum class BitmapImageFileType { TIFF, BMP, GIF, JPEG, PNG };
enum class TIFFCompression { None, LZW, PackBits, JPEG };

// One bitmap representation of an image: the pixels and their count.
class BitmapImageRep {
public:
    BitmapImageRep() = default;
    explicit BitmapImageRep(const QImage& bitmap) : bitmap_(bitmap) {}

    // Decodes bytes into a representation, bounded in pixels; nothing plus an
    // error text when the bytes are no valid image.
    static std::optional<BitmapImageRep> imageRepWithData(const QByteArray& data, QString* error = nullptr);

    int pixelsWide() const { return bitmap_.width(); }
    int pixelsHigh() const { return bitmap_.height(); }
    bool hasAlpha() const { return bitmap_.hasAlphaChannel(); }
    const QImage& bitmap() const { return bitmap_; }

    // Encoded bytes of the bitmap (empty when the encoder fails; GIF, which
    // can be read but not written here, is always empty). TIFF is written
    // uncompressed unless a compression is given.
    QByteArray representationUsingType(BitmapImageFileType type) const;
    QByteArray TIFFRepresentationUsingCompression(TIFFCompression compression, double factor = 0) const;

private:
    QImage bitmap_;
};

}  // namespace platform
