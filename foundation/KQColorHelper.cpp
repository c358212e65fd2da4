/*
 * Converts between colour values and hexadecimal texts, and derives darker shades. Reading ends in
 * an opaque device-RGB colour; writing converts to device RGB first, then turns each channel into
 * a byte. The text form of the five-colour extension wraps both directions around the same
 * darkening step and constant that the colour form uses, so the two change together.
 */
#include "foundation/KQColorHelper.h"

#include "platform/core/base/Assert.h"
#include "platform/core/base/Format.h"
#include "platform/core/base/Log.h"
#include "platform/core/base/Strings.h"

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cstdlib>

using platform::Array;
using platform::Color;
using platform::Value;

namespace {

// Shade that turns the first five colours of a category set into its last five.
constexpr float kFallbackDarkening = 0.22f;

unsigned int hexNumber(const QString& text)
{
    // Zero stands for unreadable text, so callers cannot tell it from a real 0.
    return platform::strings::scanHexInt(text).value_or(0);
}

Color colorOf(const Value& value)
{
    // An entry that is not a colour becomes opaque black, which keeps each derived list as long as
    // its input.
    const Color* color = value.as<Color>();
    return color ? *color : Color::colorWithDeviceRed(0, 0, 0, 1);
}

int channelByte(double component)
{
    // The conversion to int drops the fraction, so 0.5 gives 127.5 and then 127 (7F). The clamp
    // keeps components outside 0 to 1 within two hex digits: 1.2 gives 306 and then 255.
    return std::clamp(static_cast<int>(component * 255.0), 0, 255);
}

}  // namespace

Color KQColorHelper::colorFromHexadecimalValue(const QString& text)
{
    const QString digits = text.startsWith(QLatin1Char('#')) ? text.mid(1) : text;
    const unsigned int rgb = hexNumber(digits);
    // For "#A1CFFE" the bytes are A1, CF and FE, that is 161, 207 and 254 out of 255. Bits above
    // the lowest 24 are masked away, and a short "#fff" is read as 000FFF, not expanded.
    return Color::colorWithDeviceRed(((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
                                     1.0);
}

QString KQColorHelper::hexadecimalValueOfNSColor(const Color& color)
{
    const std::optional<Color> device = color.colorUsingColorSpace(Color::Space::DeviceRGB);
    if (!device)
        return QStringLiteral("#000000");
    return platform::format(QStringLiteral("#%02X%02X%02X"), channelByte(device->redComponent()),
                            channelByte(device->greenComponent()), channelByte(device->blueComponent()));
}

Array KQColorHelper::convertColorsToHexStrings(const Array& colors)
{
    Array texts;
    texts.reserve(colors.size());
    for (const Value& color : colors)
        texts.append(hexadecimalValueOfNSColor(colorOf(color)));
    return texts;
}

bool KQColorHelper::colorHexString(const QString& hexString, const QString& otherHexString, int tolerance)
{
    if (hexString.size() != 7 || otherHexString.size() != 7) {
        platform::log(QStringLiteral("Cannot compare hex strings, invalid length(s)"));
        return false;
    }
    for (int position = 1; position < 7; position += 2) {
        const int a = static_cast<int>(hexNumber(hexString.mid(position, 2)));
        const int b = static_cast<int>(hexNumber(otherHexString.mid(position, 2)));
        // A tolerance of 1 accepts only identical channels. A1 against A4 differs by 3, which
        // passes at 4 and fails at 3.
        if (std::abs(a - b) >= tolerance)
            return false;
    }
    return true;
}

bool KQColorHelper::colorHexStrings(const Array& hexStrings, const Array& otherHexStrings, int tolerance)
{
    if (hexStrings.size() != otherHexStrings.size())
        return false;
    // Pairs are compared by position, so the same colours in another order do not match.
    for (qsizetype i = 0; i < hexStrings.size(); ++i) {
        if (!colorHexString(hexStrings.at(i).string(), otherHexStrings.at(i).string(), tolerance))
            return false;
    }
    return true;
}

Color KQColorHelper::darkerColorForColor(const Color& color)
{
    return darkerColorForColor(color, 0.47f);
}

Color KQColorHelper::darkerColorForColor(const Color& color, float delta)
{
    const Color generic = color.colorUsingColorSpace(Color::Space::GenericRGB).value_or(color);
    // The same amount is taken from each channel, so with 0.47 a channel at 0.9 drops to 0.43
    // while one at 0.3 stops at 0.
    const auto lowered = [delta](double component) { return std::max(component - delta, 0.0); };
    return Color::colorWithCalibratedRed(lowered(generic.redComponent()), lowered(generic.greenComponent()),
                                         lowered(generic.blueComponent()), generic.alphaComponent());
}

Array KQColorHelper::fallbackExtendedColors()
{
    Array colors;
    for (const char* text : {"fafafa", "fbfbfb", "fcfcfc", "fdfdfd", "fefefe"})
        colors.append(colorFromHexadecimalValue(QString::fromLatin1(text)));
    return colors;
}

Array KQColorHelper::fallbackExtendedColorsForFiveColors(const Array& colors)
{
    KQ_ASSERT(colors.size() == 5, "Right number of colors");
    // Keeps the input order, so result i is the darker partner of colour i.
    Array darker;
    for (const Value& color : colors)
        darker.append(darkerColorForColor(colorOf(color), kFallbackDarkening));
    return darker;
}

Array KQColorHelper::fallbackExtendedColorStringsForFiveColorStrings(const Array& colorStrings)
{
    KQ_ASSERT(colorStrings.size() == 5, "Right number of colors");
    Array texts;
    for (const Value& text : colorStrings)
        texts.append(hexadecimalValueOfNSColor(darkerColorForColor(colorFromHexadecimalValue(text.string()),
                                                                   kFallbackDarkening)));
    return texts;
}

platform::Image KQColorHelper::colorPreviewImageForColor(const Color& color)
{
    const Color rgb = color.colorUsingColorSpace(Color::Space::DeviceRGB).value_or(color);
    QImage swatch(14, 14, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels; the fill overwrites them all and stores the alpha
    // rather than blending.
    swatch.fill(QColor::fromRgbF(rgb.redComponent(), rgb.greenComponent(), rgb.blueComponent(),
                                 rgb.alphaComponent()));
    return platform::Image::fromQImage(swatch);
}
