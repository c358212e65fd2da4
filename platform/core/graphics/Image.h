#pragma once

#include "platform/core/base/Geometry.h"
#include "platform/core/base/Value.h"
#include "platform/core/graphics/ImageRep.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <memory>
#include <optional>

class QImage;

namespace platform {

class Color;

// An image value: a size in points and its representations (bitmaps).
// Copies share their representations until one is changed. An image made from
// data that does not decode is not valid (isValid() false, size zero); a named
// image that the project does not ship has size zero as well.
class Image : public ValueObject {
public:
    Image() = default;
    // A new, fully transparent image of the given size in points, drawn into
    // later (at scale 2 it has twice the pixels in each direction).
    explicit Image(Size size, double scale = 1.0);
    // An image whose only representation is the given bitmap; its size in
    // points is the bitmap's size in pixels.
    static Image fromQImage(const QImage& bitmap);
    static Image fromRepresentation(const BitmapImageRep& rep);

    // Decoding; nothing when the bytes are not a supported, sane image.
    static std::optional<Image> fromData(const QByteArray& data, QString* error = nullptr);
    static std::optional<Image> fromFile(const QString& path, QString* error = nullptr);
    // A resource shipped with the project (resources/images); nothing when missing.
    static std::optional<Image> named(const QString& name);

    bool isValid() const;

    Size size() const { return size_; }
    void setSize(Size size) { size_ = size; }

    const QVector<BitmapImageRep>& representations() const { return reps_; }
    void addRepresentation(const BitmapImageRep& rep);
    void removeAllRepresentations();
    // Pixel size of the first representation (0 without one).
    int pixelsWide() const;
    int pixelsHigh() const;

    // The first representation's bitmap (a null QImage without one).
    QImage bitmap() const;
    // The first representation's bitmap, converted to premultiplied ARGB32,
    // scaled to fill size() at the given scale when it differs.
    QImage bitmapForDrawing(double scale = 1.0) const;
    // Replaces the representations by one bitmap (what drawing into an image leaves).
    void setBitmap(const QImage& bitmap);

    QByteArray TIFFRepresentation() const;
    QByteArray TIFFRepresentationUsingCompression(TIFFCompression compression, double factor = 0) const;
    QByteArray PNGRepresentation() const;

    // A copy whose whole area is filled with the colour in source-atop
    // compositing: the colour takes the image's shape and alpha.
    Image tinted(const Color& color) const;
    // A copy of the same size whose colour channels are inverted, alpha kept.
    Image inverted() const;

    QString name() const { return name_; }
    void setName(const QString& name) { name_ = name; }
    bool isTemplate() const { return template_; }
    void setTemplate(bool isTemplate) { template_ = isTemplate; }

    // Same size and pixel-identical representations.
    bool isEqual(const Image& other) const;

    // As a value (ValueKind::Image, "NSImage").
    ValueKind valueKind() const override { return ValueKind::Image; }
    QString className() const override { return QStringLiteral("NSImage"); }
    bool isEqualTo(const ValueObject& other) const override;
    QString description() const override;
    std::shared_ptr<ValueObject> clone() const override { return std::make_shared<Image>(*this); }

private:
    static std::optional<Image> namedUncached(const QString& name);
    Size size_;
    QVector<BitmapImageRep> reps_;
    QString name_;
    bool template_ = false;
};

}  // namespace platform
