/*
 * Builds colours, converts and blends them, and compares them. A colour keeps its components in
 * four slots with a count of 2 (white, alpha) or 4 (red, green, blue, alpha), and alpha sits in
 * the last counted slot. A catalog colour copies its fallback's components into those slots and
 * shares one constant entry holding its names and the fallback, so component readers treat it like
 * a plain colour. Conversion, blending and alpha changes resolve it first and lose the names,
 * while equality and the description go by the names.
 */
#include "platform/core/text/Color.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace platform {

namespace {

// Catalog belongs to neither this group nor the white one, whatever its fallback is.
bool isRGBSpace(Color::Space s)
{
    return s == Color::Space::DeviceRGB || s == Color::Space::CalibratedRGB || s == Color::Space::GenericRGB ||
           s == Color::Space::SRGB;
}

bool isWhiteSpace(Color::Space s)
{
    return s == Color::Space::DeviceWhite || s == Color::Space::CalibratedWhite;
}

// Generic RGB is the calibrated RGB space; both names compare as one.
Color::Space canonicalSpace(Color::Space s)
{
    return s == Color::Space::GenericRGB ? Color::Space::CalibratedRGB : s;
}

// Equal channels return as they are, because the weighted sum could round; a grey taken to RGB and
// back keeps its exact white. Pure red (1, 0, 0) gives 0.299.
double luminance(double r, double g, double b)
{
    if (r == g && g == b)
        return r;
    return 0.299 * r + 0.587 * g + 0.114 * b;
}

// Ten significant digits: 2/3 prints as 0.6666666667, so two colours that compare unequal can
// still print alike.
QString number(double v)
{
    return QString::number(v, 'g', 10);
}

// Constant-initialised, so system colours can be made during static
// initialisation of other files.
constexpr QLatin1String kSystem("System");

// The dynamic system colours, with their light-appearance values fixed so
// that every machine draws and archives the same components.
struct SystemColor {
    const char* name;
    // A plain function pointer, so the table itself holds no Color and builds none until the
    // function is called.
    Color (*fallback)();
};
const SystemColor kSystemColors[] = {
    {"windowFrameColor", [] { return Color::colorWithCalibratedWhite(2.0 / 3.0, 1); }},
    {"textColor", [] { return Color::colorWithCalibratedWhite(0, 1); }},
    {"linkColor", [] { return Color::colorWithSRGBRed(0, 0.4, 0.8, 1); }},
    {"labelColor", [] { return Color::colorWithCalibratedWhite(0, 0.85); }},
    {"secondaryLabelColor", [] { return Color::colorWithCalibratedWhite(0, 0.5); }},
    {"systemGrayColor", [] { return Color::colorWithSRGBRed(142.0 / 255.0, 142.0 / 255.0, 147.0 / 255.0, 1); }},
    {"controlTextColor", [] { return Color::colorWithCalibratedWhite(0, 1); }},
    {"textBackgroundColor", [] { return Color::colorWithCalibratedWhite(1, 1); }},
    {"windowBackgroundColor", [] { return Color::colorWithCalibratedWhite(236.0 / 255.0, 1); }},
    {"controlBackgroundColor", [] { return Color::colorWithCalibratedWhite(1, 1); }},
    {"selectedTextBackgroundColor", [] { return Color::colorWithSRGBRed(0.7, 0.84, 1, 1); }},
};

// The name must match a row of kSystemColors exactly, since the optional is dereferenced
// unchecked. A new accessor therefore needs its row first.
Color systemColor(const char* name)
{
    return *Color::colorWithCatalogName(QString(kSystem), QLatin1String(name));
}

}  // namespace

Color::Color() = default;

// Nothing is checked here: the caller must pass the count that fits the space, because alpha is
// found at index count - 1.
Color::Color(Space space, std::array<double, 4> components, int count)
    : space_(space), components_(components), count_(count)
{
}

Color Color::colorWithDeviceRed(double red, double green, double blue, double alpha)
{
    return Color(Space::DeviceRGB, {red, green, blue, alpha}, 4);
}

Color Color::colorWithCalibratedRed(double red, double green, double blue, double alpha)
{
    return Color(Space::CalibratedRGB, {red, green, blue, alpha}, 4);
}

Color Color::colorWithGenericRed(double red, double green, double blue, double alpha)
{
    return Color(Space::GenericRGB, {red, green, blue, alpha}, 4);
}

Color Color::colorWithSRGBRed(double red, double green, double blue, double alpha)
{
    return Color(Space::SRGB, {red, green, blue, alpha}, 4);
}

Color Color::colorWithDeviceWhite(double white, double alpha)
{
    return Color(Space::DeviceWhite, {white, alpha, 0, 0}, 2);
}

Color Color::colorWithCalibratedWhite(double white, double alpha)
{
    return Color(Space::CalibratedWhite, {white, alpha, 0, 0}, 2);
}

// Defined outside the class because it holds a Color by value, which needs the complete type.
struct Color::CatalogEntry {
    QString catalogName;
    QString colorName;
    Color fallback;
};

Color Color::colorWithCatalogName(const QString& catalogName, const QString& colorName, const Color& fallback)
{
    Color c;
    c.space_ = Space::Catalog;
    // Resolving the fallback keeps entries one level deep, so resolved() needs a single step and
    // never answers another catalog colour.
    c.catalog_ = std::make_shared<const CatalogEntry>(CatalogEntry{catalogName, colorName, fallback.resolved()});
    // With space_ saying Catalog, the copied count is what tells a grey fallback from an RGB one.
    c.components_ = c.catalog_->fallback.components_;
    c.count_ = c.catalog_->fallback.count_;
    return c;
}

std::optional<Color> Color::colorWithCatalogName(const QString& catalogName, const QString& colorName)
{
    if (catalogName != kSystem)
        return std::nullopt;
    // Made once: copies share their catalog entry, so the many views that
    // hold a system colour hold one entry between them.
    static const std::vector<Color> made = [] {
        std::vector<Color> colors;
        // Filled in table order, so index i below means the same colour in both. This calls the
        // three-argument overload; calling the two-argument one would re-enter the initialisation
        // of this static.
        for (const SystemColor& c : kSystemColors)
            colors.push_back(colorWithCatalogName(QString(kSystem), QLatin1String(c.name), c.fallback()));
        return colors;
    }();
    for (size_t i = 0; i < std::size(kSystemColors); ++i) {
        if (colorName == QLatin1String(kSystemColors[i].name))
            return made[i];
    }
    return std::nullopt;
}

std::optional<Color> Color::colorWithComponents(Space space, const std::vector<double>& components)
{
    // Components come from files here; a NaN would make the colour unequal to
    // itself and its hex text undefined.
    for (const double c : components) {
        // Infinities are refused too, but finite values outside 0..1, such as 1.5, pass through
        // unclamped.
        if (!std::isfinite(c))
            return std::nullopt;
    }
    if (isRGBSpace(space) && components.size() == 4)
        return Color(space, {components[0], components[1], components[2], components[3]}, 4);
    if (isWhiteSpace(space) && components.size() == 2)
        return Color(space, {components[0], components[1], 0, 0}, 2);
    return std::nullopt;
}

Color Color::blackColor() { return colorWithCalibratedWhite(0, 1); }
Color Color::whiteColor() { return colorWithCalibratedWhite(1, 1); }
Color Color::lightGrayColor() { return colorWithCalibratedWhite(2.0 / 3.0, 1); }
Color Color::grayColor() { return colorWithCalibratedWhite(0.5, 1); }
Color Color::darkGrayColor() { return colorWithCalibratedWhite(1.0 / 3.0, 1); }
// Blending mixes this black along with its alpha: red moved halfway towards it gives (0.5, 0, 0,
// 0.5).
Color Color::clearColor() { return colorWithCalibratedWhite(0, 0); }
Color Color::redColor() { return colorWithCalibratedRed(1, 0, 0, 1); }
Color Color::greenColor() { return colorWithCalibratedRed(0, 1, 0, 1); }
Color Color::blueColor() { return colorWithCalibratedRed(0, 0, 1, 1); }
Color Color::orangeColor() { return colorWithCalibratedRed(1, 0.5, 0, 1); }
Color Color::yellowColor() { return colorWithCalibratedRed(1, 1, 0, 1); }
Color Color::cyanColor() { return colorWithCalibratedRed(0, 1, 1, 1); }
Color Color::magentaColor() { return colorWithCalibratedRed(1, 0, 1, 1); }
Color Color::purpleColor() { return colorWithCalibratedRed(0.5, 0, 0.5, 1); }
Color Color::brownColor() { return colorWithCalibratedRed(0.6, 0.4, 0.2, 1); }

// These return copies that share the entry made for the name. textColor and controlTextColor have
// the same components but compare unequal, as their names differ.
Color Color::windowFrameColor() { return systemColor("windowFrameColor"); }
Color Color::textColor() { return systemColor("textColor"); }
Color Color::linkColor() { return systemColor("linkColor"); }
Color Color::labelColor() { return systemColor("labelColor"); }
Color Color::secondaryLabelColor() { return systemColor("secondaryLabelColor"); }
Color Color::systemGrayColor() { return systemColor("systemGrayColor"); }
Color Color::controlTextColor() { return systemColor("controlTextColor"); }
Color Color::textBackgroundColor() { return systemColor("textBackgroundColor"); }
Color Color::windowBackgroundColor() { return systemColor("windowBackgroundColor"); }
Color Color::controlBackgroundColor() { return systemColor("controlBackgroundColor"); }
Color Color::selectedTextBackgroundColor() { return systemColor("selectedTextBackgroundColor"); }

QString Color::colorSpaceName() const
{
    switch (space_) {
    case Space::DeviceRGB: return QStringLiteral("NSDeviceRGBColorSpace");
    case Space::CalibratedRGB:
    case Space::GenericRGB: return QStringLiteral("NSCalibratedRGBColorSpace");
    // This name alone does not say sRGB, so description() adds the profile text.
    case Space::SRGB: return QStringLiteral("NSCustomColorSpace");
    case Space::DeviceWhite: return QStringLiteral("NSDeviceWhiteColorSpace");
    case Space::CalibratedWhite: return QStringLiteral("NSCalibratedWhiteColorSpace");
    case Space::Catalog: return QStringLiteral("NSNamedColorSpace");
    }
    return {};
}

// Both tests look at the colour's own space, so a catalog colour answers false to each; ask
// resolved() for the kind of its fallback.
bool Color::isRGB() const { return isRGBSpace(space_); }
bool Color::isWhite() const { return isWhiteSpace(space_); }

int Color::numberOfComponents() const { return count_; }

std::vector<double> Color::components() const
{
    return std::vector<double>(components_.begin(), components_.begin() + count_);
}

// A grey answers its white for each of red, green and blue.
double Color::redComponent() const { return components_[0]; }
// The count decides rather than the space, which makes this work for catalog colours as well.
double Color::greenComponent() const { return count_ == 4 ? components_[1] : components_[0]; }
double Color::blueComponent() const { return count_ == 4 ? components_[2] : components_[0]; }
double Color::whiteComponent() const
{
    return count_ == 4 ? luminance(components_[0], components_[1], components_[2]) : components_[0];
}
double Color::alphaComponent() const { return components_[count_ - 1]; }

QString Color::catalogNameComponent() const { return catalog_ ? catalog_->catalogName : QString(); }
QString Color::colorNameComponent() const { return catalog_ ? catalog_->colorName : QString(); }

Color Color::resolved() const
{
    return catalog_ ? catalog_->fallback : *this;
}

Color Color::colorWithAlphaComponent(double alpha) const
{
    // Starting from the resolved colour matters: changing a catalog colour's copied components
    // would leave its entry with the old alpha. labelColor with alpha 0.3 becomes calibrated white
    // (0, 0.3) and no longer equals labelColor.
    Color c = resolved();
    c.components_[c.count_ - 1] = alpha;
    return c;
}

std::optional<Color> Color::colorUsingColorSpace(Space space) const
{
    if (space == Space::Catalog) {
        if (isCatalog())
            return *this;
        return std::nullopt;
    }
    const Color base = resolved();
    if (isRGBSpace(space)) {
        // Channel values are carried over unchanged and only the space label differs; no gamma or
        // profile conversion takes place.
        return Color(space,
                     {base.redComponent(), base.greenComponent(), base.blueComponent(), base.alphaComponent()}, 4);
    }
    // Only the two white spaces remain as targets. Orange (1, 0.5, 0) becomes 0.299 + 0.2935 =
    // 0.5925.
    return Color(space, {base.whiteComponent(), base.alphaComponent(), 0, 0}, 2);
}

std::optional<Color> Color::blendedColorWithFraction(double fraction, const Color& color) const
{
    const auto a = colorUsingColorSpace(Space::CalibratedRGB);
    const auto b = color.colorUsingColorSpace(Space::CalibratedRGB);
    if (!a || !b)
        return std::nullopt;
    const double f = std::clamp(fraction, 0.0, 1.0);
    std::array<double, 4> mixed{};
    // Alpha is mixed like the channels: red moved 0.25 towards blue gives (0.75, 0, 0.25, 1). The
    // result is calibrated RGB even at fraction 0, so a calibrated white black blended by 0 does
    // not equal itself.
    for (int i = 0; i < 4; ++i)
        mixed[i] = a->components_[i] * (1 - f) + b->components_[i] * f;
    return Color(Space::CalibratedRGB, mixed, 4);
}

bool operator==(const Color& a, const Color& b)
{
    if (canonicalSpace(a.space_) != canonicalSpace(b.space_))
        return false;
    // Both are catalog colours here. Names alone decide, so differing fallbacks do not make them
    // unequal.
    if (a.space_ == Color::Space::Catalog)
        return a.catalogNameComponent() == b.catalogNameComponent() &&
               a.colorNameComponent() == b.colorNameComponent();
    // Equal canonical spaces have equal counts, so a's count also fits b. Doubles are compared
    // without tolerance.
    for (int i = 0; i < a.count_; ++i) {
        if (a.components_[i] != b.components_[i])
            return false;
    }
    return true;
}

bool Color::isEqualTo(const ValueObject& other) const
{
    // An object of another class gives a null pointer and so compares unequal.
    const auto* c = dynamic_cast<const Color*>(&other);
    return c && *this == *c;
}

QString Color::description() const
{
    QString out = colorSpaceName();
    // A catalog colour prints its names and leaves out its components; a plain light grey prints
    // "NSCalibratedWhiteColorSpace 0.6666666667 1".
    if (isCatalog())
        return out + QLatin1Char(' ') + catalogNameComponent() + QLatin1Char(' ') + colorNameComponent();
    if (space_ == Space::SRGB)
        out += QStringLiteral(" sRGB IEC61966-2.1 colorspace");
    for (int i = 0; i < count_; ++i)
        out += QLatin1Char(' ') + number(components_[i]);
    return out;
}

std::shared_ptr<ValueObject> Color::clone() const
{
    // The copy shares the catalog entry, which is constant, so neither colour can change the
    // other.
    return std::make_shared<Color>(*this);
}

}  // namespace platform
