/*
 * Checks that what TypedStreamArchiver writes comes back unchanged from TypedStreamUnarchiver. A
 * table of named values feeds one parameterised test, which sends them through roundTrip() and
 * compares both sides with expectIdentical(). The table leans towards edges: limits of number
 * types, long or empty content, and values that occur again after being read once. The separate
 * tests cover what does not fit that comparison: booleans, which change type, NaN, the exact bytes
 * of one number, and values the archiver must refuse.
 */
#include "platform/core/text/Color.h"
#include "platform/core/text/Font.h"
#include "platform/core/typedstream/TypedStreamArchiver.h"
#include "platform/core/typedstream/TypedStreamUnarchiver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace platform;

namespace {

Value mut(Value v)
{
    v.setMutable(true);
    return v;
}

std::optional<Value> roundTrip(const Value& v, QString* error)
{
    const std::optional<QByteArray> bytes = TypedStreamArchiver::archivedDataWithRootObject(v, error);
    if (!bytes)
        return std::nullopt;
    return TypedStreamUnarchiver::unarchiveObjectWithData(*bytes, error);
}

// Walks both values together and calls itself for array elements and dictionary values, so that
// mutability, which is compared apart from identity, is checked inside containers as well as at
// the top.
void expectIdentical(const Value& actual, const Value& expected)
{
    // This has to come first, since the code below indexes expected by the size and kind of
    // actual. ASSERT_TRUE only leaves the current call: when an element differs, the calling loop
    // still goes on to the next one.
    ASSERT_TRUE(actual.isIdenticalTo(expected)) << actual.description().toStdString() << "\nexpected\n"
                                                << expected.description().toStdString();
    EXPECT_EQ(actual.isMutable(), expected.isMutable());
    if (actual.isArray()) {
        for (qsizetype i = 0; i < actual.array().size(); ++i)
            expectIdentical(actual.array().at(i), expected.array().at(i));
    }
    if (actual.isDictionary()) {
        ASSERT_EQ(actual.dictionary().allKeys(), expected.dictionary().allKeys());
        for (const auto& [key, value] : expected.dictionary())
            expectIdentical(actual.dictionary().value(key), value);
    }
}

// The name becomes part of the test's name, so it must be unique in the table and made of letters,
// digits and underscores only.
struct RoundTripCase {
    const char* name;
    Value value;
};

class RoundTrips : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTrips, ReadBackIdentical)
{
    QString error;
    const std::optional<Value> back = roundTrip(GetParam().value, &error);
    ASSERT_TRUE(back) << error.toStdString();
    expectIdentical(*back, GetParam().value);
}

const QString LongText = QString(300, QLatin1Char('x'));

// The numbers sit on both sides of a change in width: as a uint32, 127 fits a signed byte, 200
// does not, 40000 is too large for a signed 16-bit number and 0x80000000 for a signed 32-bit one.
// The data case uses 0x86 as content, which is also the byte an archived number ends with in
// UnsignedValuesUseUnambiguousForms, so content must not be taken for structure.
INSTANTIATE_TEST_SUITE_P(
    TypedStream, RoundTrips,
    ::testing::Values(
        RoundTripCase{"int8Min", Value::int8(-128)},
        RoundTripCase{"int8Max", Value::int8(127)},
        RoundTripCase{"int16Min", Value::int16(-32768)},
        RoundTripCase{"int32Limits", Value(Array{Value::int32(std::numeric_limits<qint32>::min()),
                                                 Value::int32(std::numeric_limits<qint32>::max()), Value::int32(-111),
                                                 Value::int32(-110), Value::int32(128)})},
        RoundTripCase{"int64Limits", Value(Array{Value::int64(std::numeric_limits<qint64>::min()),
                                                 Value::int64(std::numeric_limits<qint64>::max()),
                                                 Value::int64(0x80000000LL)})},
        RoundTripCase{"uint32Forms", Value(Array{Value::uint32(0), Value::uint32(127), Value::uint32(200),
                                                 Value::uint32(40000), Value::uint32(0x80000000u),
                                                 Value::uint32(0xFFFFFFFFu)})},
        RoundTripCase{"uint64Forms", Value(Array{Value::uint64(255), Value::uint64(0x80000000u),
                                                 Value::uint64(std::numeric_limits<quint64>::max())})},
        RoundTripCase{"floats", Value(Array{Value::float32(0.1f), Value::float32(-2.0f), Value::float32(-0.0f),
                                            Value::float32(3e9f), Value::float32(std::numeric_limits<float>::infinity())})},
        RoundTripCase{"doubles", Value(Array{Value::float64(1e300), Value::float64(-0.5), Value::float64(-0.0),
                                             Value::float64(1099511627776.0), Value::float64(-7.0)})},
        RoundTripCase{"strings", Value(Array{"", "é ü", QString::fromUtf8("🅱️ and 𝄞"), LongText,
                                             mut(Value("mutable")), mut(Value(""))})},
        RoundTripCase{"data", Value(Array{QByteArray(), QByteArray(300, '\x86'), mut(Value(QByteArray("\x84\x85", 2)))})},
        RoundTripCase{"dates", Value(Array{Date::fromTimeIntervalSinceReferenceDate(-12345.25),
                                           Date::fromTimeIntervalSinceReferenceDate(0)})},
        RoundTripCase{"urls", Value(Array{*Url::URLWithString(QStringLiteral("https://example.com/a%20b?x=1#f")),
                                          Url::fileURLWithPath(QStringLiteral("/tmp/some file.kqdoc"))})},
        RoundTripCase{"nestedContainers",
                      Value(Dictionary{{"empty", Array{}},
                                       {"emptyMutable", mut(Value(Dictionary{}))},
                                       {"null", Value()},
                                       {"list", mut(Value(Array{Array{Array{1, 2}}, Dictionary{{"k", "v"}}}))},
                                       {"same", Array{"x", "x", "x"}}})},
        // Fonts and colours met again are answered with the value read
        // before: only one stored the same way may be.
        RoundTripCase{"fontsMetAgain",
                      Value(Array{Font::fontWithName(QStringLiteral("Helvetica"), 12),
                                  Font::fontWithName(QStringLiteral("Helvetica"), 12),
                                  Font::fontWithName(QStringLiteral("Helvetica"), 12.5),
                                  Font::fontWithName(QStringLiteral("Helvetica Neue"), 12),
                                  Font::fontWithName(QStringLiteral("Courier"), 12),
                                  Font::fontWithName(QStringLiteral("Helvetica"), 12)})},
        RoundTripCase{"coloursMetAgain",
                      Value(Array{Color::colorWithCalibratedRed(0.125, 0.25, 0.375, 1),
                                  Color::colorWithDeviceRed(0.125, 0.25, 0.375, 1),
                                  Color::colorWithCalibratedRed(0.125, 0.25, 0.375, 1),
                                  Color::colorWithCalibratedWhite(0.125, 0.25),
                                  Color::colorWithDeviceWhite(0.125, 0.25),
                                  Color::colorWithCalibratedRed(0.125, 0.25, 0.375, 0.5),
                                  Color::colorWithCalibratedRed(0.125, 0.25, 0.375, 1)})},
        RoundTripCase{"moreFontsAndColoursThanAreKept", [] {
                          // Writes 60 fonts and 60 colours, then the same 120 values again. Before
                          // a font returns, 59 others have passed: one no longer kept has to be
                          // read afresh, and one still kept must not answer for another.
                          Array a;
                          for (int round = 0; round < 2; ++round)
                              for (int i = 1; i <= 60; ++i) {
                                  a.append(Font::fontWithName(QStringLiteral("Helvetica"), i));
                                  a.append(Color::colorWithDeviceWhite(i / 64.0, 1));
                              }
                          return Value(a);
                      }()},
        // Strings met again share what was read before: strings alike in
        // length, beginning and end, and keys of one dictionary after another,
        // must still read back each as itself.
        RoundTripCase{"stringsAlikeAndMetAgain", [] {
                          Array a;
                          // 48 characters without a '#', so the loop below makes 48 variants that
                          // differ from this one in a single place: the first begins with "#tem
                          // 1000", the last ends in "word#".
                          const QString base = QStringLiteral("Item 1000: a line of an outline with a few words");
                          for (int round = 0; round < 2; ++round) {
                              for (qsizetype at = 0; at < base.size(); ++at) {
                                  QString s = base;
                                  s[at] = QLatin1Char('#');
                                  a.append(s);
                                  a.append(base);
                              }
                              for (int i = 0; i < 300; ++i)
                                  a.append(QStringLiteral("Item %1: a line of an outline with a few words").arg(i));
                              // Around the longest string that is shared.
                              a.append(QString(256, QLatin1Char('a')));
                              // The four strings form two pairs, of 256 and 257 characters. Within
                              // a pair only the last character differs, so neither length nor
                              // beginning tells the two apart.
                              a.append(QString(255, QLatin1Char('a')) + QLatin1Char('b'));
                              a.append(QString(257, QLatin1Char('a')));
                              a.append(QString(256, QLatin1Char('a')) + QLatin1Char('b'));
                              // Same text, once mutable and once not: expectIdentical() compares
                              // the flag, so the second must not be answered with the first.
                              a.append(mut(Value("mutable")));
                              a.append("mutable");
                              // The keys have equal length and nearly the same letters. The second
                              // dictionary swaps key1 and key2 and reverses key1 into 1yek, so a
                              // key guessed from its position would show up here.
                              a.append(Dictionary{{"key1", "a"}, {"key2", "b"}, {"kex1", "c"}});
                              a.append(Dictionary{{"key2", "a"}, {"key1", "b"}, {"1yek", "c"}});
                          }
                          return Value(a);
                      }()},
        RoundTripCase{"manySharedClasses", [] {
                          // Enough objects that references need the two-byte form.
                          Array a;
                          for (int i = 0; i < 400; ++i)
                              a.append(Dictionary{{QStringLiteral("k%1").arg(i), i}, {"text", "t"}});
                          return Value(a);
                      }()}),
    [](const auto& info) { return std::string(info.param.name); });

// Booleans are kept out of the table because they change type: true comes back as int8 1 and false
// as int8 0. boolValue() must still take the 1 as true.
TEST(TypedStream, BooleansReadBackAsChars)
{
    QString error;
    const std::optional<Value> back = roundTrip(Value(Array{true, false}), &error);
    ASSERT_TRUE(back) << error.toStdString();
    expectIdentical(*back, Value(Array{Value::int8(1), Value::int8(0)}));
    EXPECT_TRUE((*back)[0].boolValue());
}

// NaN is unequal even to itself, so the result is tested with isnan() instead of being compared
// with the input.
TEST(TypedStream, NotANumberReadsBack)
{
    QString error;
    const std::optional<Value> back = roundTrip(Value::float64(std::nan("")), &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_TRUE(std::isnan(back->doubleValue()));
}

TEST(TypedStream, UnsignedValuesUseUnambiguousForms)
{
    // 200 as a one-byte literal would collide with the reference range.
    const std::optional<QByteArray> bytes = TypedStreamArchiver::archivedDataWithRootObject(Value::uint32(200));
    ASSERT_TRUE(bytes);
    // 200 is 0xC8. It is stored as the two bytes c8 00, low byte first, after 0x81 and before the
    // closing 0x86.
    EXPECT_TRUE(bytes->endsWith(QByteArray::fromHex("81c80086"))) << bytes->toHex(' ').toStdString();
}

// The last two values hide the Size and the Rect inside a container: one element without a stream
// form must make the whole archive fail, not just be left out.
TEST(TypedStream, ValuesWithoutAStreamFormFailWithText)
{
    for (const Value& v : {Value(Range{1, 2}), Value(Point{1, 2}), Value(Array{Size{1, 2}}),
                           Value(Dictionary{{"r", Rect{}}})}) {
        QString error;
        EXPECT_FALSE(TypedStreamArchiver::archivedDataWithRootObject(v, &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(TypedStream, TooDeepValuesFailToArchive)
{
    // One array wrapped 600 times makes 601 levels.
    Value v = Array{};
    for (int i = 0; i < 600; ++i)
        v = Array{v};
    QString error;
    EXPECT_FALSE(TypedStreamArchiver::archivedDataWithRootObject(v, &error));
    // Looks for a word of the message, so that a failure for some other reason does not count.
    // Rewording the archiver's error can break this line.
    EXPECT_TRUE(error.contains(QStringLiteral("deeper"))) << error.toStdString();
}

}  // namespace
