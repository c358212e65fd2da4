/*
 * Checks the conversion between colors and "#RRGGBB" texts, the comparison of such texts, and the
 * darker shades derived from a list of five. Most tests are tables or loops that go through the
 * text form, so the conversions tested first also carry the later tests. Two kinds of bad input
 * are told apart: texts of the wrong length are logged and count as different, while a list
 * without exactly five entries raises an assertion.
 */
#include "foundation/KQColorHelper.h"

#include "platform/core/base/Assert.h"
#include "platform/core/base/Format.h"
#include "platform/core/base/Log.h"

#include <QImage>
#include <gtest/gtest.h>

using platform::Array;
using platform::Color;
using platform::LogCapture;

namespace {

// Must match the logged message exactly, because the log is searched for it.
const QString kLengthMessage = QStringLiteral("Cannot compare hex strings, invalid length(s)");

TEST(KQColorHelperTest, ReadsColorTextsInEitherCaseWithOrWithoutTheNumberSign)
{
    struct Case {
        QString text;
        int red, green, blue;
    };
    // Six digits are read after an optional number sign and the rest is ignored. Digits that are
    // not hexadecimal read as 0 here, and an empty or null text gives black.
    const std::vector<Case> cases{
        {"#19A5C7", 0x19, 0xA5, 0xC7}, {"19a5c7", 0x19, 0xA5, 0xC7}, {"#19A5C7 and more", 0x19, 0xA5, 0xC7},
        {"#0000FF", 0, 0, 255},        {"", 0, 0, 0},                {QString(), 0, 0, 0},
        {"#", 0, 0, 0},                {"#zz0000", 0, 0, 0},         {"#fafafa", 0xFA, 0xFA, 0xFA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(KQColorHelper::colorFromHexadecimalValue(c.text),
                  Color::colorWithDeviceRed(c.red / 255.0, c.green / 255.0, c.blue / 255.0, 1.0));
    }
}

TEST(KQColorHelperTest, EveryChannelValueSurvivesTheRoundTrip)
{
    for (int v = 0; v < 256; ++v) {
        // The channels get different values, so a mix-up between them would show: v = 1 gives
        // "#01FE00".
        const QString text = platform::format("#%02X%02X%02X", v, 255 - v, v / 2);
        EXPECT_EQ(KQColorHelper::hexadecimalValueOfNSColor(KQColorHelper::colorFromHexadecimalValue(text)), text);
        // Lower case without the number sign must still come back in upper case with it.
        EXPECT_EQ(KQColorHelper::hexadecimalValueOfNSColor(
                      KQColorHelper::colorFromHexadecimalValue(text.toLower().mid(1))),
                  text);
    }
}

TEST(KQColorHelperTest, WritesTheDeviceRgbFormOfOtherColors)
{
    EXPECT_EQ(KQColorHelper::hexadecimalValueOfNSColor(Color::blackColor()), "#000000");
    EXPECT_EQ(KQColorHelper::hexadecimalValueOfNSColor(Color::whiteColor()), "#FFFFFF");
    // Half of 255 is 127.5 and comes out as 7F, which is 127, so the fraction is dropped. The
    // alpha of 0.3 leaves no trace in the text.
    EXPECT_EQ(KQColorHelper::hexadecimalValueOfNSColor(Color::colorWithCalibratedRed(1.0, 0.5, 0.0, 0.3)), "#FF7F00");
    EXPECT_EQ(KQColorHelper::convertColorsToHexStrings(
                  Array{KQColorHelper::colorFromHexadecimalValue("#A1CFFE"), Color::whiteColor()}),
              (Array{"#A1CFFE", "#FFFFFF"}));
}

TEST(KQColorHelperTest, ComparesColorTextsPerChannelBelowTheTolerance)
{
    struct Case {
        const char* a;
        const char* b;
        int tolerance;
        bool equal;
    };
    // Each channel must differ by less than the tolerance. From 19 to 1D is 4 and passes at 5;
    // from 19 to 1E is 5 and does not. At tolerance 0 even identical texts differ. The first
    // character is not compared, and "GG" counts as 00.
    const std::vector<Case> cases{
        {"#19A5C7", "#19A5C7", 5, true},  {"#19A5C7", "#1DA5C7", 5, true},  {"#19A5C7", "#1EA5C7", 5, false},
        {"#19A5C7", "#19A1C7", 5, true},  {"#19A5C7", "#19A5CC", 5, false}, {"#19a5c7", "#19A5C7", 1, true},
        {"#19A5C7", "#19A5C7", 0, false}, {"X19A5C7", "#19A5C7", 1, true},  {"#GGA5C7", "#00A5C7", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b);
        EXPECT_EQ(KQColorHelper::colorHexString(c.a, c.b, c.tolerance), c.equal);
    }
}

TEST(KQColorHelperTest, TextsOfTheWrongLengthAreLoggedAndDiffer)
{
    // With a tolerance of 255 the channel values could hardly cause a difference, so the false
    // result comes from the length.
    for (const char* other : {"#19A", "#19A5C7F", ""}) {
        // Empties the log for each text, so that the count of 1 belongs to this comparison alone.
        LogCapture::clear();
        EXPECT_FALSE(KQColorHelper::colorHexString("#19A5C7", other, 255)) << other;
        EXPECT_EQ(LogCapture::count(kLengthMessage), 1) << other;
    }
}

TEST(KQColorHelperTest, ComparesListsPairwise)
{
    const Array five{"#A1CFFE", "#C3F0A1", "#FEEE87", "#FFA7C7", "#EBB1F6"};
    Array ten = five;
    for (const auto& color : five)
        ten.append(color);
    // F6 to F2 is a distance of 4 and F6 to F1 one of 5, so the two lists fall on either side of
    // the tolerance of 5.
    Array offByFour = five;
    offByFour[4] = QStringLiteral("#EBB1F2");
    Array offByFive = five;
    offByFive[4] = QStringLiteral("#EBB1F1");

    EXPECT_TRUE(KQColorHelper::colorHexStrings(Array{}, Array{}, 5));
    EXPECT_TRUE(KQColorHelper::colorHexStrings(five, offByFour, 5));
    EXPECT_FALSE(KQColorHelper::colorHexStrings(five, offByFive, 5));
    // The longer list starts with the same five colors, so only a check of the lengths can tell
    // them apart.
    EXPECT_FALSE(KQColorHelper::colorHexStrings(five, ten, 5));
    EXPECT_FALSE(KQColorHelper::colorHexStrings(Array{}, five, 5));
}

TEST(KQColorHelperTest, DarkeningLowersEachChannelToAFloorOfZeroAndKeepsAlpha)
{
    // Without an amount each channel drops by 0.47: 0.5 becomes 0.03 and 0.9 becomes 0.43, while
    // 0.2 would go below zero and stops there. The result is in the calibrated space although the
    // source is a device color.
    const Color source = Color::colorWithDeviceRed(0.2, 0.5, 0.9, 0.4);
    const Color darker = KQColorHelper::darkerColorForColor(source);
    EXPECT_EQ(darker.colorSpace(), Color::Space::CalibratedRGB);
    EXPECT_EQ(darker.redComponent(), 0.0);
    EXPECT_NEAR(darker.greenComponent(), 0.03, 1e-6);
    EXPECT_NEAR(darker.blueComponent(), 0.43, 1e-6);
    EXPECT_EQ(darker.alphaComponent(), 0.4);

    const Color slightly = KQColorHelper::darkerColorForColor(Color::whiteColor(), 0.22f);
    EXPECT_NEAR(slightly.redComponent(), 0.78, 1e-6);
    EXPECT_NEAR(slightly.blueComponent(), 0.78, 1e-6);
}

TEST(KQColorHelperTest, FallbackColorsAreTheFiveNearWhites)
{
    EXPECT_EQ(KQColorHelper::convertColorsToHexStrings(KQColorHelper::fallbackExtendedColors()),
              (Array{"#FAFAFA", "#FBFBFB", "#FCFCFC", "#FDFDFD", "#FEFEFE"}));
}

TEST(KQColorHelperTest, ExtendsFiveColorsByTheirDarkerShades)
{
    const Array texts{"#A1CFFE", "#FFFFFF", "#000000", "#38383A", "#acc8d8"};
    // In these texts each channel ends up 57 lower, but not below zero: A1 (161) becomes 68 (104),
    // 3A (58) becomes 01 and 38 (56) becomes 00.
    const Array expected{"#6896C5", "#C6C6C6", "#000000", "#000001", "#738F9F"};
    EXPECT_EQ(KQColorHelper::fallbackExtendedColorStringsForFiveColorStrings(texts), expected);

    Array colors;
    for (const auto& text : texts)
        colors.append(KQColorHelper::colorFromHexadecimalValue(text.string()));
    // The color version must agree with the text version, so one expected list serves both.
    EXPECT_EQ(KQColorHelper::convertColorsToHexStrings(KQColorHelper::fallbackExtendedColorsForFiveColors(colors)),
              expected);
}

TEST(KQColorHelperTest, FiveColorOperationsAssertTheCount)
{
    // Includes the neighbors 4 and 6 as well as none and twice five, so "at least five" or "a
    // multiple of five" would not pass.
    for (qsizetype count : {0, 4, 6, 10}) {
        Array texts;
        for (qsizetype i = 0; i < count; ++i)
            texts.append("#FFFFFF");
        EXPECT_THROW(KQColorHelper::fallbackExtendedColorStringsForFiveColorStrings(texts),
                     platform::AssertionFailure)
            << count;
        EXPECT_THROW(KQColorHelper::fallbackExtendedColorsForFiveColors(texts), platform::AssertionFailure) << count;
    }
}

TEST(KQColorHelperTest, PreviewImageIsAFourteenPointSwatch)
{
    const Color color = KQColorHelper::colorFromHexadecimalValue("#19A5C7");
    const platform::Image swatch = KQColorHelper::colorPreviewImageForColor(color);
    EXPECT_EQ(swatch.size(), (platform::Size{14, 14}));
    const QImage pixels = swatch.bitmap();
    // Two opposite corners and an inner point show that the color fills the swatch to its edges.
    for (QPoint p : {QPoint(0, 0), QPoint(13, 13), QPoint(7, 3)})
        EXPECT_EQ(pixels.pixelColor(p), QColor(0x19, 0xA5, 0xC7)) << p.x() << "," << p.y();
}

}  // namespace
