#include "platform/core/graphics/ImageRep.h"

#include "platform/core/graphics/ImageDecoder.h"
#include "platform/core/graphics/TIFFWriter.h"

#include <QBuffer>
#include <QImageWriter>

namespace platform {

std::optional<BitmapImageRep> BitmapImageRep::imageRepWithData(const QByteArray& data, QString* error)
{
    auto bitmap = ImageDecoder::decode(data, error);
    if (!bitmap)
        return std::nullopt;
    return BitmapImageRep(*bitmap);
}

namespace {

QByteArray encode(const QImage& bitmap, const char* format, int compression = -1, int quality = -1)
{
    if (bitmap.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (compression >= 0)
        writer.setCompression(compression);
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(bitmap))
        return {};
    return bytes;
}

}  // namespace

QByteArray BitmapImageRep::representationUsingType(BitmapImageFileType type) const
{
    switch (type) {
    case BitmapImageFileType::TIFF:
        return TIFFRepresentationUsingCompression(TIFFCompression::None);
    case BitmapImageFileType::BMP:
        return encode(bitmap_, "bmp");
    case BitmapImageFileType::GIF:
        // Qt reads GIF but has no writer for it; other bytes under that
        // name would be a lie, so the answer is no data.
        return {};
    case BitmapImageFileType::JPEG:
        return encode(bitmap_.convertToFormat(QImage::Format_RGB32), "jpeg");
    case BitmapImageFileType::PNG:
        return encode(bitmap_, "png");
    }
    return {};
}

QByteArray BitmapImageRep::TIFFRepresentationUsingCompression(TIFFCompression compression, double /*factor*/) const
{
    // The factor only matters for JPEG-in-TIFF, which is written losslessly
    // here (LZW): a pasted image should not lose detail on the way.
    switch (compression) {
    case TIFFCompression::None:
        return TIFFWriter::write(bitmap_, TIFFWriter::Compression::None);
    case TIFFCompression::PackBits:
        return TIFFWriter::write(bitmap_, TIFFWriter::Compression::PackBits);
    case TIFFCompression::LZW:
    case TIFFCompression::JPEG:
        return encode(bitmap_, "tiff", 1);
    }
    return {};
}

}  // namespace platform
