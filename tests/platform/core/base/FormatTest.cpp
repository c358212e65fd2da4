/*
 * Checks a printf-like formatter that takes typed arguments and returns a QString, where %@ stands
 * for an object's text. One table covers the conversions, one test repeats the number cases under
 * a locale with a decimal comma, and one compares values with their descriptions. The locale test
 * changes process-wide state, so it collects its results first and restores the locale before it
 * asserts anything.
 */
#include "platform/core/base/Format.h"
#include "platform/core/base/Strings.h"
#include "platform/core/base/Value.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include <clocale>
#include <cstdio>
#include <string>

using namespace platform;

namespace {

// The actual text is computed while the table is being built, before the loop starts comparing.
struct FormatCase {
    const char* name;
    QString expected;
    QString actual;
};

TEST(Format, ConversionsTheApplicationUses)
{
    const QString uuid = QStringLiteral("0F8E2A44-1B3C-4D5E-8F90-A1B2C3D4E5F6");
    // Arguments are converted to what the conversion asks for, not reinterpreted: 2 under %f gives
    // 2.000000, 2.9 under %i gives 2, and 0x100000005 keeps its low 32 bits, 5. Missing arguments
    // count as empty text or zero. 2.45f is stored slightly above 2.45 and so rounds up to 2.5.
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

// A locale whose decimal point is a comma, compiled into the test's own
// folder, so the check does not depend on the locales the machine has.
const char* useCommaDecimalLocale()
{
    const QString folder = kqtest::makeTemporaryFolder(QStringLiteral("locale"));
    QFile source(folder + QStringLiteral("/comma.src"));
    if (!source.open(QIODevice::WriteOnly))
        return nullptr;
    // Only the number category is defined, which is enough because the test switches nothing but
    // LC_NUMERIC.
    source.write("LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\nEND LC_NUMERIC\n");
    source.close();
    QProcess localedef;
    localedef.setProcessChannelMode(QProcess::MergedChannels);
    // -c makes localedef write its output in spite of warnings. The output name contains a path,
    // so the result lands in the test's folder and not among the system's locales.
    localedef.start(QStringLiteral("localedef"), {QStringLiteral("-c"), QStringLiteral("-i"), source.fileName(),
                                                  QStringLiteral("-f"), QStringLiteral("ANSI_X3.4-1968"),
                                                  folder + QStringLiteral("/kqcomma")});
    // It warns about the categories left out and says so in its exit status.
    if (!localedef.waitForFinished(30000))
        return nullptr;
    // glibc searches this folder for locales, so the variable has to be set before setlocale is
    // called.
    qputenv("LOCPATH", folder.toLocal8Bit());
    // Gives null if the locale was not built; this is the actual success check, as the exit status
    // is not looked at.
    return std::setlocale(LC_NUMERIC, "kqcomma");
}

TEST(Format, DecimalPointIsADotWhateverTheProcessLocale)
{
    // Copied into a string because a later setlocale call may overwrite the buffer it returned.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    if (!useCommaDecimalLocale()) {
        // A failed setlocale leaves the locale as it was, so only the variable needs undoing.
        qunsetenv("LOCPATH");
        GTEST_SKIP() << "could not build a comma-decimal locale";
    }
    char probe[16];
    // The C library's own output shows whether the comma is really in force; without that the
    // results below would prove nothing.
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    const QString formatted = format("%.1f %f %g %e", 1.5, 0.25, 2.5, 1500.0);
    const QString shown = format("%@", 0.75);
    const double parsed = strings::doubleValue(QStringLiteral("1.5"));
    const float parsedFloat = strings::floatValue(QStringLiteral("2.25"));
    // Restored before the first ASSERT, since a failing one returns at once and would leave the
    // comma locale to the tests that follow.
    std::setlocale(LC_NUMERIC, previous.c_str());
    qunsetenv("LOCPATH");

    ASSERT_STREQ(probe, "1,5") << "the comma locale did not take effect";
    EXPECT_EQ(formatted, "1.5 0.250000 2.5 1.500000e+03");
    EXPECT_EQ(shown, "0.75");
    EXPECT_EQ(parsed, 1.5);
    EXPECT_EQ(parsedFloat, 2.25f);
}

TEST(Format, ValuesFormatAsTheirDescriptionAndStringsAsTheirText)
{
    // A string value goes in as its bare text, with no quotes added around it and no escapes for
    // those inside.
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
