#include "platform/core/graphics/ImageDecoder.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>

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
    if (data.startsWith("\x89PNG\r\n\x1a\n"))
        return QStringLiteral("png");
    if (data.startsWith("\xff\xd8\xff"))
        return QStringLiteral("jpeg");
    if (data.startsWith("GIF87a") || data.startsWith("GIF89a"))
        return QStringLiteral("gif");
    if (data.startsWith("BM"))
        return QStringLiteral("bmp");
    if (data.startsWith(QByteArray("II*\0", 4)) || data.startsWith(QByteArray("MM\0*", 4)))
        return QStringLiteral("tiff");
    // An HEIF file opens with its file-type box: a major brand, a version,
    // then compatible brands. It is HEIC when one of them names the HEVC
    // coding; the generic image brands alone may hold other codings.
    static const QByteArrayList heicBrands = {"heic", "heix", "heim", "heis", "hevc", "hevx"};
    if (data.size() < 12 || data.mid(4, 4) != "ftyp")
        return QString();
    const qsizetype boxEnd = std::min<qsizetype>(qFromBigEndian<quint32>(data.constData()), data.size());
    for (qsizetype at = 8; at + 4 <= boxEnd; at += at == 8 ? 8 : 4)
        if (heicBrands.contains(data.mid(at, 4)))
            return QStringLiteral("heic");
    return QString();
}

bool ImageDecoder::canDecode(const QString& format)
{
    return QImageReader::supportedImageFormats().contains(format.toLatin1().toLower());
}

namespace {

bool withinLimits(const QSize& size)
{
    return size.width() > 0 && size.height() > 0 && size.width() <= ImageDecoder::maximumSide
        && size.height() <= ImageDecoder::maximumSide
        && qint64(size.width()) * size.height() <= ImageDecoder::maximumPixels;
}

}  // namespace

std::optional<QImage> ImageDecoder::decode(const QByteArray& data, QString* error)
{
    const QString format = formatOf(data);
    if (format.isEmpty() || !canDecode(format)) {
        setError(error, noValidImage());
        return std::nullopt;
    }
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // The named decoder only: with detection on, a reader that the named one
    // turns down asks every installed plugin in turn.
    QImageReader reader(&buffer, format.toLatin1());
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    reader.setAllocationLimit(allocationLimitMB);
    if (!reader.canRead()) {
        setError(error, noValidImage());
        return std::nullopt;
    }
    // The header's size decides before any pixel buffer exists: a few bytes
    // may claim a picture of gigabytes.
    const QSize size = reader.size();
    if (size.isValid() && !withinLimits(size)) {
        setError(error, noValidImage());
        return std::nullopt;
    }
    QImage image;
    if (!reader.read(&image) || image.isNull() || !withinLimits(image.size())) {
        setError(error, noValidImage());
        return std::nullopt;
    }
    return image;
}

}  // namespace platform
