/*
 * Builds images from blank canvases, bitmaps, encoded data, files or resource names, then scales,
 * recolours, compares and encodes them. An image holds a list of bitmap representations beside a
 * size in points, and the first representation supplies the pixels wherever a single bitmap is
 * needed. A load by name runs from the shared cache to the path lookup, the file read, the decoder
 * and finally the step that sets the size. Recolouring works on a copy, so the source image keeps
 * its pixels.
 */
#include "platform/core/graphics/Image.h"

#include "platform/core/base/Bundle.h"
#include "platform/core/base/FileSystem.h"
#include "platform/core/graphics/ImageDecoder.h"
#include "platform/core/text/Color.h"

#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <mutex>

namespace platform {

namespace {

// Files larger than this are not read for decoding at all.
constexpr qint64 maximumFileBytes = 512LL * 1024 * 1024;

// Resolves the colour before reading its components, then clamps each one, so 1.2 becomes 1.0 and
// -0.1 becomes 0.
QColor qtColor(const Color& color)
{
    const Color c = color.resolved();
    auto unit = [](double v) { return float(std::clamp(v, 0.0, 1.0)); };
    return QColor::fromRgbF(unit(c.redComponent()), unit(c.greenComponent()), unit(c.blueComponent()),
                            unit(c.alphaComponent()));
}

}  // namespace

Image::Image(Size size, double scale)
    : size_(size)
{
    // A zero or negative scale counts as 1. Pixel sides round up so a fractional edge is still
    // covered: 10.5 points at scale 1 gives 11 pixels.
    const double s = scale > 0 ? scale : 1.0;
    const int w = int(std::ceil(std::max(0.0, size.width) * s));
    const int h = int(std::ceil(std::max(0.0, size.height) * s));
    // The product is taken in 64 bits because 50000 x 50000 would overflow an int. When the test
    // fails the image has no representation, yet size_ keeps the requested size.
    if (w > 0 && h > 0 && qint64(w) * h <= ImageDecoder::maximumPixels) {
        QImage bitmap(w, h, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has uninitialised pixels, so it must be filled before use.
        bitmap.fill(Qt::transparent);
        reps_.append(BitmapImageRep(bitmap));
    }
}

Image Image::fromQImage(const QImage& bitmap)
{
    return fromRepresentation(BitmapImageRep(bitmap));
}

Image Image::fromRepresentation(const BitmapImageRep& rep)
{
    Image image;
    // A null bitmap yields an image without representations, for which isValid is false. Otherwise
    // one pixel counts as one point.
    if (!rep.bitmap().isNull()) {
        image.size_ = Size{double(rep.pixelsWide()), double(rep.pixelsHigh())};
        image.reps_.append(rep);
    }
    return image;
}

std::optional<Image> Image::fromData(const QByteArray& data, QString* error)
{
    auto rep = BitmapImageRep::imageRepWithData(data, error);
    if (!rep)
        return std::nullopt;
    return fromRepresentation(*rep);
}

std::optional<Image> Image::fromFile(const QString& path, QString* error)
{
    const QFileInfo info(path);
    // The size is checked before the read, so an oversized file never gets loaded into memory.
    if (!info.isFile() || info.size() > maximumFileBytes) {
        if (error)
            *error = QStringLiteral("no valid image");
        return std::nullopt;
    }
    const auto data = FileSystem::readFile(path);
    if (!data) {
        if (error)
            *error = QStringLiteral("no valid image");
        return std::nullopt;
    }
    return fromData(*data, error);
}

std::optional<Image> Image::named(const QString& name)
{
    // Artwork is asked for by every row that shows a button: each name is
    // looked up and decoded once for the resource folders in use, and the
    // copies share their pixels.
    static std::mutex cacheMutex;
    static QStringList cachedFolders;
    static QHash<QString, Image> cache;
    const QStringList folders = Bundle::main().resourceDirectories();
    {
        std::lock_guard lock(cacheMutex);
        // The same name may lead to another file in other folders, so a changed list drops every
        // entry.
        if (folders != cachedFolders) {
            cache.clear();
            cachedFolders = folders;
        }
        // The copy is made under the lock, since another thread's insert could invalidate the
        // iterator.
        if (auto found = cache.constFind(name); found != cache.constEnd())
            return *found;
    }
    // A name that finds nothing is looked up again next time: its file may
    // yet be added.
    std::optional<Image> image = namedUncached(name);
    // The lock is not held during lookup and decoding, so two threads may decode the same name;
    // the later insert replaces the earlier. If another thread has meanwhile switched the cache to
    // other folders, the result is returned but not stored.
    std::lock_guard lock(cacheMutex);
    if (image && folders == cachedFolders)
        cache.insert(name, *image);
    return image;
}

std::optional<Image> Image::namedUncached(const QString& name)
{
    const auto path = Bundle::main().pathForResource(name);
    if (!path)
        return std::nullopt;
    auto image = fromFile(*path);
    if (!image)
        return std::nullopt;
    image->name_ = name;
    // Artwork is drawn at twice the resolution; its size in points is half
    // the pixels, as a "@2x" resource would be.
    if (path->contains(QStringLiteral("@2x")))
        image->size_ = Size{image->size_.width / 2, image->size_.height / 2};
    // The test is on the name as requested, not on the path found.
    if (name.endsWith(QStringLiteral("Template")))
        image->template_ = true;
    return image;
}

bool Image::isValid() const
{
    return !reps_.isEmpty() && size_.width > 0 && size_.height > 0;
}

void Image::addRepresentation(const BitmapImageRep& rep)
{
    // Only a blank image takes its size from the representation; a size already set stays.
    if (reps_.isEmpty() && size_ == Size{})
        size_ = Size{double(rep.pixelsWide()), double(rep.pixelsHigh())};
    reps_.append(rep);
}

void Image::removeAllRepresentations()
{
    // The size stays, so a representation added later does not redefine it.
    reps_.clear();
}

int Image::pixelsWide() const
{
    return reps_.isEmpty() ? 0 : reps_.first().pixelsWide();
}

int Image::pixelsHigh() const
{
    return reps_.isEmpty() ? 0 : reps_.first().pixelsHigh();
}

QImage Image::bitmap() const
{
    return reps_.isEmpty() ? QImage() : reps_.first().bitmap();
}

QImage Image::bitmapForDrawing(double scale) const
{
    // Gives the pixels for drawing at a scale: a size of 32 x 32 points at scale 2 asks for 64 x
    // 64 pixels. If a target side rounds to zero or the target exceeds the pixel limit, the bitmap
    // comes back at its own dimensions, so callers must read those from the result.
    QImage source = bitmap();
    if (source.isNull())
        return source;
    source = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = int(std::lround(size_.width * scale));
    const int h = int(std::lround(size_.height * scale));
    if (w > 0 && h > 0 && (w != source.width() || h != source.height())
        && qint64(w) * h <= ImageDecoder::maximumPixels)
        return source.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return source;
}

void Image::setBitmap(const QImage& bitmap)
{
    // Replaces every representation with one, leaving size, name and template mark alone. A
    // recoloured 64-pixel image shown at 32 points therefore stays at 32 points.
    reps_.clear();
    if (!bitmap.isNull())
        reps_.append(BitmapImageRep(bitmap));
}

QByteArray Image::TIFFRepresentation() const
{
    return TIFFRepresentationUsingCompression(TIFFCompression::None);
}

QByteArray Image::TIFFRepresentationUsingCompression(TIFFCompression compression, double factor) const
{
    if (reps_.isEmpty())
        return {};
    // Only the first representation is encoded.
    return reps_.first().TIFFRepresentationUsingCompression(compression, factor);
}

QByteArray Image::PNGRepresentation() const
{
    if (reps_.isEmpty())
        return {};
    return reps_.first().representationUsingType(BitmapImageFileType::PNG);
}

Image Image::tinted(const Color& color) const
{
    Image copy = *this;
    if (reps_.isEmpty())
        return copy;
    QImage pixels = bitmap().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        // The inner scope ends the painter before the pixels are handed on.
        QPainter painter(&pixels);
        // SourceAtop keeps the alpha of the image: opaque red over a half-transparent pixel gives
        // half-transparent red, and clear pixels stay clear.
        painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        painter.fillRect(pixels.rect(), qtColor(color));
    }
    copy.setBitmap(pixels);
    return copy;
}

Image Image::inverted() const
{
    Image copy = *this;
    if (reps_.isEmpty())
        return copy;
    // Inverting premultiplied values would darken half-transparent pixels;
    // work on straight colour so each channel becomes 255 - c at its alpha.
    QImage pixels = bitmap().convertToFormat(QImage::Format_ARGB32);
    pixels.invertPixels(QImage::InvertRgb);
    copy.setBitmap(pixels);
    return copy;
}

bool Image::isEqual(const Image& other) const
{
    // Name and template mark take no part in equality, but the order of representations does.
    if (size_ != other.size_ || reps_.size() != other.reps_.size())
        return false;
    for (int i = 0; i < reps_.size(); ++i) {
        // QImages of different formats compare unequal, so both sides are brought to one format
        // first.
        const QImage a = reps_[i].bitmap().convertToFormat(QImage::Format_ARGB32);
        const QImage b = other.reps_[i].bitmap().convertToFormat(QImage::Format_ARGB32);
        if (a != b)
            return false;
    }
    return true;
}

bool Image::isEqualTo(const ValueObject& other) const
{
    const auto* image = dynamic_cast<const Image*>(&other);
    // The cast gives null for another class of object, which then counts as unequal.
    return image && isEqual(*image);
}

QString Image::description() const
{
    return QStringLiteral("<NSImage %1 Size={%2, %3} Reps=%4>")
        .arg(name_.isEmpty() ? QStringLiteral("-") : name_)
        .arg(size_.width)
        .arg(size_.height)
        .arg(reps_.size());
}

}  // namespace platform
