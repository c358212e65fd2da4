#include "platform/core/graphics/ImageDecoder.h"

#include <QBuffer>
#include <QImageReader>

namespace platform {

namespace {

QString noValidImage()
{
    return QStringLiteral("no valid image");
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// Qt's own allocation guard, in megabytes, as a second line behind the size
// check (formats that cannot tell their size before decoding hit this one).
constexpr int allocationLimitMB = int(ImageDecoder::maximumPixels * 4 / (1024 * 1024));

}  // namespace

QString ImageDecoder::formatOf(const QByteArray& data)
{
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return QString::fromLatin1(QImageReader::imageFormat(&buffer));
}

bool ImageDecoder::canDecode(const QString& format)
{
    return QImageReader::supportedImageFormats().contains(format.toLatin1().toLower());
}

std::optional<QImage> ImageDecoder::decode(const QByteArray& data, QString* error)
{
    if (data.isEmpty()) {
        setError(error, noValidImage());
        return std::nullopt;
    }
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(allocationLimitMB);
    if (reader.format().isEmpty()) {
        setError(error, noValidImage());
        return std::nullopt;
    }
    // The header's size decides before any pixel buffer exists: a few bytes
    // may claim a picture of gigabytes.
    const QSize size = reader.size();
    if (size.isValid()) {
        if (size.width() <= 0 || size.height() <= 0 || size.width() > maximumSide || size.height() > maximumSide
            || qint64(size.width()) * size.height() > maximumPixels) {
            setError(error, noValidImage());
            return std::nullopt;
        }
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        setError(error, noValidImage());
        return std::nullopt;
    }
    if (qint64(image.width()) * image.height() > maximumPixels) {
        setError(error, noValidImage());
        return std::nullopt;
    }
    return image;
}

}  // namespace platform
