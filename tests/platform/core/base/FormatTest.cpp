#include "platform/core/base/Format.h"
#include "platform/core/base/Value.h"

#include <gtest/gtest.h>

#include <clocale>

using namespace platform;

namespace {

struct FormatCase {
    const char* name;
    QString expected;
    QString actual;
};

TEST(Format, ConversionsTheApplicationUses)
{
    const QString uuid = QStringLiteral("0F8E2A44-1B3C-4D5E-8F90-A1B2C3D4E5F6");
    const FormatCase cases[] = {
        {"global uuid", uuid + "@" + uuid, format("%@@%@", uuid, uuid)},
        {"enumeration", "3.", format("%i.", 3)},
        {"letter enumeration", "C.", format("%c.", 'A' + 2)},
        {"char argument", "B", format("%c", 'B')},
        {"percent", "50%", format("%i%%", 50)},
        {"signed", "+4", format("+%i", 4)},
        {"negative", "-4", format("%d", -4)},
        {"hex colour", "#0A0BFF", format("#%02X%02X%02X", 10, 11, 255)},
        {"lower hex", "ff", format("%x", 255)},
        {"one decimal", "2.5", format("%.1f", 2.45f)},
        {"one decimal rounds", "0.1", format("%.1f", 0.06)},
        {"six decimals", "   3.000000", format("   %f", 3.0)},
        {"float argument", "0.100000", format("%f", 0.1f)},
        {"unsigned", "4294967295", format("%u", 4294967295u)},
        {"unsigned of negative int", "4294967295", format("%u", -1)},
        {"long long", "-9000000000", format("%lld", -9000000000LL)},
        {"long", "9000000000", format("%ld", 9000000000L)},
        {"plain %i truncates to int", "5", format("%i", 0x100000005LL)},
        {"two strings", "Search for x y", format("Search for %@ %@", "x", QStringLiteral("y"))},
        {"mixed", "-[Item]-7", format("-[%@]-%i", "Item", 7)},
        {"c string", "name", format("%s", "name")},
        {"width", "   42|42   ", format("%5i|%-5i", 42, 42)},
        {"zero pad", "007", format("%03i", 7)},
        {"star width", "   x", format("%*@", 4, "x")},
        {"string precision", "ab", format("%.2@", "abcdef")},
        {"string width", "  ab", format("%4@", "ab")},
        {"exponent", "1.500000e+03", format("%e", 1500.0)},
        {"general", "0.0001", format("%g", 0.0001)},
        {"int as %f", "2.000000", format("%f", 2)},
        {"double as %i", "2", format("%i", 2.9)},
        {"number as %@", "12", format("%@", 12)},
        {"double as %@", "0.5", format("%@", 0.5)},
        {"bool", "1", format("%i", true)},
        {"unicode text", "été 😀", format("%@ %@", QString::fromUtf8("été"), QString::fromUtf8("😀"))},
        {"unicode %c", "é", format("%c", 0xE9)},
        {"missing arguments", "a  0 0.000000", format("a %@ %i %f")},
        {"unknown conversion kept", "%y 1", format("%y %i", 1)},
        {"dangling percent", "50%", format("50%")},
        {"literal text only", "no args", format("no args")},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
}

TEST(Format, DecimalPointIsADotInAnyLocale)
{
    const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
    const QString text = format("%.1f %f %g", 1.5, 0.25, 2.5);
    const QString shown = format("%@", 0.75);
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(text, "1.5 0.250000 2.5");
    EXPECT_EQ(shown, "0.75");
    if (!german)
        GTEST_SKIP() << "no German locale installed; the C locale was checked only";
}

TEST(Format, ValuesFormatAsTheirDescriptionAndStringsAsTheirText)
{
    EXPECT_EQ(format("Start: %@", Value(QStringLiteral("a \"b\""))), "Start: a \"b\"");
    EXPECT_EQ(format("%@", Value(5)), Value(5).description());
    EXPECT_EQ(format("%@", Value(5)), "5");
    Dictionary d;
    d.set(QStringLiteral("key"), Value(QStringLiteral("two words")));
    const Value dict(d);
    EXPECT_EQ(format("[%@]", dict), "[" + dict.description() + "]");
    EXPECT_EQ(format("%@", Value()), Value().description());
}

}  // namespace
