#pragma once

#include "platform/core/base/Value.h"
#include "platform/core/graphics/Image.h"
#include "platform/core/text/Color.h"

#include <QString>

// Colours as colour texts ("#RRGGBB") and back, tolerant comparison of such
// texts, darker shades and the derived second half of a category colour set.
// Colour lists are arrays of colour values, colour text lists arrays of strings.
class KQColorHelper {
public:
    // An opaque device-RGB colour from "#RRGGBB" (number sign optional, either
    // letter case); text that does not read as hexadecimal gives black.
    static platform::Color colorFromHexadecimalValue(const QString& text);
    // "#RRGGBB" in upper case from the colour in device RGB, each channel
    // truncated; a colour without an RGB form gives "#000000".
    static QString hexadecimalValueOfNSColor(const platform::Color& color);
    static platform::Array convertColorsToHexStrings(const platform::Array& colors);

    // Both texts must be seven characters long (else logged and NO); each of
    // the three channels must differ by less than the tolerance.
    static bool colorHexString(const QString& hexString, const QString& otherHexString, int tolerance);
    // Same count and every pair equal by the rule above; two empty lists are equal.
    static bool colorHexStrings(const platform::Array& hexStrings, const platform::Array& otherHexStrings,
                                int tolerance);

    static platform::Color darkerColorForColor(const platform::Color& color);
    // Red, green and blue lowered by delta (not below 0) in generic RGB, alpha
    // kept; the answer is a calibrated-RGB colour.
    static platform::Color darkerColorForColor(const platform::Color& color, float delta);

    // The five near-white colours older documents used as their last five.
    static platform::Array fallbackExtendedColors();
    // The second half of a ten-colour set: each of exactly five colours (or
    // colour texts) darkened by 0.22.
    static platform::Array fallbackExtendedColorsForFiveColors(const platform::Array& colors);
    static platform::Array fallbackExtendedColorStringsForFiveColorStrings(const platform::Array& colorStrings);

    // A 14 by 14 point swatch of the colour, for menu items.
    static platform::Image colorPreviewImageForColor(const platform::Color& color);

    KQColorHelper() = delete;
};
