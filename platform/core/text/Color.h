#pragma once

#include "platform/core/base/Value.h"

#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

// An immutable colour: a colour space and its components as doubles (alpha
// last). Catalog colours (the system's named colours) keep their catalog and
// colour names and carry a fixed fallback colour, so archives can record both.
//
// Equality is exact: same space and same components. A black made from
// "#000000" (device RGB) is therefore not the system black (calibrated white).
// Calibrated RGB and generic RGB are one space under two names and compare
// equal.
class Color final : public ValueObject {
public:
    enum class Space {
        DeviceRGB,
        CalibratedRGB,
        GenericRGB,
        SRGB,
        DeviceWhite,
        CalibratedWhite,
        Catalog,
    };

    // The system black (calibrated white 0, alpha 1).
    Color();

    static Color colorWithDeviceRed(double red, double green, double blue, double alpha);
    static Color colorWithCalibratedRed(double red, double green, double blue, double alpha);
    static Color colorWithGenericRed(double red, double green, double blue, double alpha);
    static Color colorWithSRGBRed(double red, double green, double blue, double alpha);
    static Color colorWithDeviceWhite(double white, double alpha);
    static Color colorWithCalibratedWhite(double white, double alpha);
    // A named colour of a catalog ("System", "windowFrameColor"). The fallback
    // gives its components; a catalog fallback is resolved to its own fallback.
    static Color colorWithCatalogName(const QString& catalogName, const QString& colorName, const Color& fallback);
    // The known system colour of that catalog and name, or nothing.
    static std::optional<Color> colorWithCatalogName(const QString& catalogName, const QString& colorName);
    // Components in the space's order (r, g, b, a or w, a), as decoders read
    // them. Nothing when the count does not fit the space, the space is
    // Catalog or a component is not finite.
    static std::optional<Color> colorWithComponents(Space space, const std::vector<double>& components);

    // Fixed system colours. Plain ones are calibrated white or calibrated RGB;
    // the dynamic ones are catalog colours of the "System" catalog.
    static Color blackColor();
    static Color whiteColor();
    static Color lightGrayColor();
    static Color grayColor();
    static Color darkGrayColor();
    static Color clearColor();
    static Color redColor();
    static Color greenColor();
    static Color blueColor();
    static Color orangeColor();
    static Color yellowColor();
    static Color cyanColor();
    static Color magentaColor();
    static Color purpleColor();
    static Color brownColor();
    static Color windowFrameColor();
    static Color textColor();
    static Color linkColor();
    static Color labelColor();
    static Color secondaryLabelColor();
    static Color systemGrayColor();
    static Color controlTextColor();
    static Color textBackgroundColor();
    static Color windowBackgroundColor();
    static Color controlBackgroundColor();
    static Color selectedTextBackgroundColor();

    Space colorSpace() const { return space_; }
    // "NSDeviceRGBColorSpace", "NSCalibratedRGBColorSpace", "NSCustomColorSpace"
    // (sRGB), "NSDeviceWhiteColorSpace", "NSCalibratedWhiteColorSpace",
    // "NSNamedColorSpace".
    QString colorSpaceName() const;
    bool isRGB() const;
    bool isWhite() const;
    bool isCatalog() const { return space_ == Space::Catalog; }

    // Components in the colour's own space, alpha last; a catalog colour
    // answers its fallback's.
    int numberOfComponents() const;
    std::vector<double> components() const;
    // Red, green and blue of the colour in RGB (a grey answers r = g = b);
    // white of a grey colour (an RGB colour answers its luminance).
    double redComponent() const;
    double greenComponent() const;
    double blueComponent() const;
    double whiteComponent() const;
    double alphaComponent() const;

    // Catalog colours only; empty otherwise.
    QString catalogNameComponent() const;
    QString colorNameComponent() const;
    // The colour a catalog colour stands for; the colour itself otherwise.
    Color resolved() const;

    Color colorWithAlphaComponent(double alpha) const;
    // The same colour in another space: identity between RGB spaces, grey to
    // RGB with r = g = b, RGB to grey by luminance. Nothing when the target is
    // Catalog (unless the colour is that catalog colour).
    std::optional<Color> colorUsingColorSpace(Space space) const;
    // This colour moved towards another by fraction (0..1) in calibrated RGB.
    std::optional<Color> blendedColorWithFraction(double fraction, const Color& color) const;

    friend bool operator==(const Color& a, const Color& b);

    // ValueObject
    ValueKind valueKind() const override { return ValueKind::Color; }
    QString className() const override { return QStringLiteral("NSColor"); }
    bool isEqualTo(const ValueObject& other) const override;
    QString description() const override;
    std::shared_ptr<ValueObject> clone() const override;

private:
    Color(Space space, std::array<double, 4> components, int count);

    // Catalog colours only: the names and the colour they stand for, shared
    // by every copy (colours are everywhere, and most are no catalog's).
    struct CatalogEntry;

    Space space_ = Space::CalibratedWhite;
    int count_ = 2;
    std::array<double, 4> components_{0, 1, 0, 0};
    std::shared_ptr<const CatalogEntry> catalog_;
};

}  // namespace platform
