/*
 * Pins down how colours compare, convert between colour spaces, turn into hex text and are rebuilt
 * from stored components. Comparisons of components are exact, without tolerance, so a conversion
 * that introduced a rounding error would fail. Two tables drive equality and conversion, and the
 * remaining tests cover system and catalog colours, alpha, blending, and colours held in a Value.
 * A helper converts to device RGB before formatting, so the hex checks run through the conversion
 * as well.
 */
#include "platform/core/base/Format.h"
#include "platform/core/text/Color.h"

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

namespace platform {
inline void PrintTo(const Color& c, std::ostream* os)
{
    *os << c.description().toStdString();
}
}  // namespace platform

namespace {

using Space = Color::Space;

// The hex text the colour helper writes: device RGB, each channel times 255,
// truncated.
QString hexOf(const Color& color)
{
    // The conversion returns an optional; a colour that cannot be expressed in device RGB is
    // written as black.
    const auto rgb = color.colorUsingColorSpace(Space::DeviceRGB);
    if (!rgb)
        return QStringLiteral("#000000");
    // The casts cut off instead of rounding: a channel of 0.5 gives 127.5, hence 127 or 7F, where
    // rounding would give 80.
    return format(QStringLiteral("#%02X%02X%02X"), static_cast<int>(rgb->redComponent() * 255),
                  static_cast<int>(rgb->greenComponent() * 255), static_cast<int>(rgb->blueComponent() * 255));
}

// One pair of colours and whether they must be equal.
struct EqualityCase {
    const char* name;
    Color a;
    Color b;
    bool equal;
};

class ColorEquality : public ::testing::TestWithParam<EqualityCase> {};

TEST_P(ColorEquality, ComparesSpaceAndComponentsExactly)
{
    const EqualityCase& c = GetParam();
    EXPECT_EQ(c.a == c.b, c.equal);
    // Compares again through Value, since containers of values rely on that equality rather than
    // on the one of Color.
    EXPECT_EQ(Value(c.a) == Value(c.b), c.equal);
}

// Equality needs the same space as well as the same components. Device black has components 0 0 0
// 1 and system black 0 1 in calibrated white, so they differ although both look black. Generic and
// calibrated RGB are one space and compare equal. Catalog colours go by name: textColor differs
// from blackColor and from controlTextColor.
INSTANTIATE_TEST_SUITE_P(
    Color, ColorEquality,
    ::testing::Values(
        EqualityCase{"sameDeviceRGB", Color::colorWithDeviceRed(0.1, 0.2, 0.3, 1),
                     Color::colorWithDeviceRed(0.1, 0.2, 0.3, 1), true},
        EqualityCase{"hexBlackIsNotSystemBlack", Color::colorWithDeviceRed(0, 0, 0, 1), Color::blackColor(), false},
        EqualityCase{"deviceWhiteIsNotCalibratedWhite", Color::colorWithDeviceWhite(0, 0),
                     Color::colorWithCalibratedWhite(0, 0), false},
        EqualityCase{"transparentDeviceWhite", Color::colorWithDeviceWhite(0, 0), Color::colorWithDeviceWhite(0, 0),
                     true},
        EqualityCase{"alphaCounts", Color::colorWithDeviceWhite(0, 0), Color::colorWithDeviceWhite(0, 1), false},
        EqualityCase{"genericIsCalibrated", Color::colorWithGenericRed(1, 0.5, 0, 1),
                     Color::colorWithCalibratedRed(1, 0.5, 0, 1), true},
        EqualityCase{"sRGBIsNotDevice", Color::colorWithSRGBRed(1, 0, 0, 1), Color::colorWithDeviceRed(1, 0, 0, 1),
                     false},
        EqualityCase{"catalogByName", Color::windowFrameColor(), Color::windowFrameColor(), true},
        EqualityCase{"catalogIsNotItsFallback", Color::textColor(), Color::blackColor(), false},
        EqualityCase{"differentCatalogNames", Color::textColor(), Color::controlTextColor(), false}),
    [](const auto& info) { return info.param.name; });

// One conversion and its expected result. Components end with alpha, so RGB lists four numbers and
// grey two; when converts is false the list is not looked at.
struct ConversionCase {
    const char* name;
    Color color;
    Space target;
    bool converts;
    std::vector<double> components;
};

class ColorConversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ColorConversion, FollowsTheFixedRules)
{
    const ConversionCase& c = GetParam();
    const auto converted = c.color.colorUsingColorSpace(c.target);
    ASSERT_EQ(converted.has_value(), c.converts);
    // An expected failure is fully checked by the line above, and there is no colour to inspect.
    if (!converted)
        return;
    // A catalog target is checked by its components alone.
    if (c.target != Space::Catalog) {
        EXPECT_EQ(converted->colorSpace(), c.target);
    }
    EXPECT_EQ(converted->components(), c.components);
}

// Between the RGB spaces the numbers are carried over unchanged. Grey is copied to the three
// channels and keeps its alpha: 0.25 with alpha 0.5 becomes 0.25 0.25 0.25 0.5. An RGB colour with
// equal channels goes back to a single grey, and a catalog colour converts by its fixed value. No
// catalog name can be derived from plain RGB, so that direction fails.
INSTANTIATE_TEST_SUITE_P(
    Color, ColorConversion,
    ::testing::Values(
        ConversionCase{"deviceToGenericIsIdentity", Color::colorWithDeviceRed(0.1, 0.2, 0.3, 0.4), Space::GenericRGB,
                       true, {0.1, 0.2, 0.3, 0.4}},
        ConversionCase{"genericToSRGBIsIdentity", Color::colorWithGenericRed(0.9, 0.8, 0.7, 1), Space::SRGB, true,
                       {0.9, 0.8, 0.7, 1}},
        ConversionCase{"greyToRGB", Color::colorWithCalibratedWhite(0.25, 0.5), Space::DeviceRGB, true,
                       {0.25, 0.25, 0.25, 0.5}},
        ConversionCase{"systemBlackToDeviceRGB", Color::blackColor(), Space::DeviceRGB, true, {0, 0, 0, 1}},
        ConversionCase{"catalogToRGBUsesItsFixedValue", Color::windowFrameColor(), Space::DeviceRGB, true,
                       {2.0 / 3.0, 2.0 / 3.0, 2.0 / 3.0, 1}},
        ConversionCase{"neutralRGBToGrey", Color::colorWithDeviceRed(0.4, 0.4, 0.4, 1), Space::CalibratedWhite, true,
                       {0.4, 1}},
        ConversionCase{"rgbToCatalogFails", Color::colorWithDeviceRed(1, 0, 0, 1), Space::Catalog, false, {}},
        ConversionCase{"catalogToCatalogIsItself", Color::linkColor(), Space::Catalog, true, {0, 0.4, 0.8, 1}}),
    [](const auto& info) { return info.param.name; });

TEST(Color, EveryChannelValueSurvivesTheHexRoundTrip)
{
    // Because hexOf truncates, v / 255.0 * 255 landing a hair below v would print v - 1. That
    // depends on the number, so all 256 values are tried, with green running the opposite way.
    for (int v = 0; v < 256; ++v) {
        const Color c = Color::colorWithDeviceRed(v / 255.0, (255 - v) / 255.0, v / 255.0, 1);
        const QString expected = format(QStringLiteral("#%02X%02X%02X"), v, 255 - v, v);
        EXPECT_EQ(hexOf(c), expected) << v;
        // Through the generic space and back, as darkening and the category colours do.
        const Color generic = *c.colorUsingColorSpace(Space::GenericRGB);
        EXPECT_EQ(hexOf(generic), expected) << v;
    }
}

TEST(Color, SystemColoursHaveFixedSpacesAndComponents)
{
    EXPECT_EQ(Color::blackColor().colorSpace(), Space::CalibratedWhite);
    // Grey and alpha, in that order.
    EXPECT_EQ(Color::blackColor().components(), (std::vector<double>{0, 1}));
    EXPECT_EQ(Color::whiteColor().components(), (std::vector<double>{1, 1}));
    EXPECT_EQ(Color::clearColor().alphaComponent(), 0);
    // AA is 170, two thirds of 255. The grey below is stored as 0.5 and shows the truncation:
    // 127.5 becomes 7F.
    EXPECT_EQ(hexOf(Color::lightGrayColor()), QStringLiteral("#AAAAAA"));
    EXPECT_EQ(hexOf(Color::grayColor()), QStringLiteral("#7F7F7F"));

    const Color frame = Color::windowFrameColor();
    EXPECT_TRUE(frame.isCatalog());
    EXPECT_EQ(frame.catalogNameComponent(), QStringLiteral("System"));
    EXPECT_EQ(frame.colorNameComponent(), QStringLiteral("windowFrameColor"));
    // The fixed colour behind the name is a calibrated grey, which is why converting
    // windowFrameColor to RGB gives three times 2/3.
    EXPECT_EQ(frame.resolved(), Color::colorWithCalibratedWhite(2.0 / 3.0, 1));
    EXPECT_EQ(Color::colorWithCatalogName(QStringLiteral("System"), QStringLiteral("linkColor")), Color::linkColor());
    // The lookup gives an empty optional for an unknown name, and for an unknown catalog even when
    // the name exists in another one.
    EXPECT_FALSE(Color::colorWithCatalogName(QStringLiteral("System"), QStringLiteral("noSuchColor")).has_value());
    EXPECT_FALSE(Color::colorWithCatalogName(QStringLiteral("Crayons"), QStringLiteral("textColor")).has_value());
}

TEST(Color, AlphaAndBlending)
{
    const Color accent = Color::colorWithDeviceRed(0.2, 0.4, 0.6, 1);
    const Color faint = accent.colorWithAlphaComponent(0.25);
    // Only the alpha changes; the space stays device RGB, otherwise this equality would fail.
    EXPECT_EQ(faint, Color::colorWithDeviceRed(0.2, 0.4, 0.6, 0.25));
    // A catalog colour with another alpha is no longer that named colour.
    EXPECT_EQ(Color::textColor().colorWithAlphaComponent(0.7), Color::colorWithCalibratedWhite(0, 0.7));

    const auto mid = Color::blackColor().blendedColorWithFraction(0.5, Color::whiteColor());
    ASSERT_TRUE(mid);
    // Halfway between grey 0 and grey 1 is 0.5, but the result has four components: the blend of
    // two greys comes back as RGB.
    EXPECT_EQ(mid->components(), (std::vector<double>{0.5, 0.5, 0.5, 1}));
}

TEST(Color, ComponentsRebuildTheColourForArchives)
{
    EXPECT_EQ(Color::colorWithComponents(Space::DeviceRGB, {1, 0, 0, 1}), Color::colorWithDeviceRed(1, 0, 0, 1));
    EXPECT_EQ(Color::colorWithComponents(Space::CalibratedWhite, {0.5, 1}), Color::grayColor());
    // The number of components must fit the space: RGB needs four, so two are refused. A catalog
    // colour is defined by its names and cannot be built from components at all.
    EXPECT_FALSE(Color::colorWithComponents(Space::DeviceRGB, {1, 0}).has_value());
    EXPECT_FALSE(Color::colorWithComponents(Space::Catalog, {}).has_value());
    // NaN would make a colour unequal to itself, so numbers that are not finite are refused,
    // infinity included.
    EXPECT_FALSE(Color::colorWithComponents(Space::DeviceRGB, {std::nan(""), 0, 0, 1}).has_value());
    EXPECT_FALSE(Color::colorWithComponents(Space::DeviceWhite, {0, HUGE_VAL}).has_value());
}

TEST(Color, IsAValueKind)
{
    const Value v(Color::linkColor());
    EXPECT_EQ(v.kind(), ValueKind::Color);
    // Fatal on failure, because the next line dereferences the pointer.
    ASSERT_NE(v.as<Color>(), nullptr);
    EXPECT_EQ(v.as<Color>()->colorNameComponent(), QStringLiteral("linkColor"));
    EXPECT_EQ(v.object()->className(), QStringLiteral("NSColor"));
    EXPECT_EQ(Color::colorWithDeviceRed(1, 0, 0, 1).description(), QStringLiteral("NSDeviceRGBColorSpace 1 0 0 1"));
    EXPECT_EQ(Color::windowFrameColor().description(), QStringLiteral("NSNamedColorSpace System windowFrameColor"));
    const Array list{Value(Color::blackColor()), Value(Color::whiteColor())};
    EXPECT_TRUE(list.contains(Value(Color::whiteColor())));
    // Device white has the same components as calibrated white but another space, so the list does
    // not contain it.
    EXPECT_FALSE(list.contains(Value(Color::colorWithDeviceWhite(1, 1))));
}

}  // namespace
