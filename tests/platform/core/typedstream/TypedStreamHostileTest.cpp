/*
 * Feeds the typed-stream reader malformed, oversized and heavily shared input and expects an error
 * text instead of a value or a crash. Small builders put streams together byte by byte, and a
 * table pairs the results with a fragment of the expected message. Two further tests damage real
 * sample files, by cutting them short and by flipping single bits. The last group checks the other
 * side of the limits: sharing, nesting and trailing bytes that must still be accepted.
 */
#include "platform/core/base/ExpansionBudget.h"
#include "platform/core/text/AttributedString.h"
#include "platform/core/text/Color.h"
#include "platform/core/typedstream/TypedStreamArchiver.h"
#include "platform/core/typedstream/TypedStreamUnarchiver.h"
#include "tests/support/ExpandingValues.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Builds streams from hex pieces and text: S("NSArray") gives its length
// byte and its characters, as a new shared string's tail.
struct Bytes {
    // Collects the finished stream. The methods below append to it and return the builder itself,
    // so pieces can be chained in stream order.
    QByteArray b;
    // QByteArray::fromHex skips characters that are not hex digits, so the spaces in the pieces
    // are only there for the eye.
    Bytes& h(const char* hex)
    {
        b += QByteArray::fromHex(hex);
        return *this;
    }
    // The length goes into a single byte, so this suits short text only: "NSArray" becomes 07 and
    // seven letters.
    Bytes& s(const char* text)
    {
        b += static_cast<char>(qstrlen(text));
        b += text;
        return *this;
    }
    Bytes& times(int n, const QByteArray& piece)
    {
        for (int i = 0; i < n; ++i)
            b += piece;
        return *this;
    }
};

// The 16-byte header that precedes the content: a version byte, the signature with its length, and
// a number with its low byte first. Cases for a bad header build their own instead.
Bytes stream()
{
    return Bytes().h("04").s("streamtyped").h("81e803");
}

// A root NSArray (object 0, classes NSArray 1 and NSObject 2; shared strings
// "@" 0, "NSArray" 1, "NSObject" 2, "i" 3) with the given count; elements follow.
Bytes arrayStream(const char* countHex)
{
    // Later bytes refer back by number as 92 plus the number, so 92 is the string "@" or object 0,
    // 93 is class NSArray and 95 is "i" or object 3. An empty count adds nothing, which lets a
    // caller append the count byte itself.
    return stream().h("840140 84 8484").s("NSArray").h("00 8484").s("NSObject").h("00 85 840169").h(countHex);
}

QByteArray deepArrays(int depth)
{
    Bytes b = arrayStream("01");
    // One nested array per repeat: a new object of the known class NSArray, whose count is 1, so
    // that it holds the next one.
    b.times(depth, QByteArray::fromHex("92 84 93 95 01"));
    // The innermost array is empty and is closed at once by its own 86.
    b.h("92 84 93 95 00 86");
    // Closes the nested arrays and the root, hence one more than the depth. With a depth of 600
    // there are 602 arrays inside one another.
    b.times(depth + 1, QByteArray::fromHex("86"));
    return b.b;
}

// Each array holds the previous one twice, so the graph doubles per level.
QByteArray doublingArrays(int levels)
{
    Bytes b = arrayStream("");
    // The root's count goes in as one raw byte, so the number of levels has to stay small. The
    // root holds one element per level.
    b.b += static_cast<char>(levels);
    b.h("92 84 93 95 00 86");  // object 3: the empty array
    for (int i = 1; i < levels; ++i) {
        // Array i is object 3 + i, because the root and its two classes take numbers 0 to 2. The
        // first round refers to object 3 as 95, and with 100 levels the last reference is f7,
        // which still fits in one byte.
        const char previous = static_cast<char>(0x92 + 3 + i - 1);
        // A count of 2 followed by two references to the previous array. The stream grows by a
        // fixed amount per level, while the expanded tree doubles: array 19 stands for 2^19 =
        // 524288 empty arrays.
        b.h("92 84 93 95 02 92");
        b.b += previous;
        b.h("92");
        b.b += previous;
        b.h("86");
    }
    b.h("86");
    return b.b;
}

// A root array holding one NSColor of the given kind, with its component
// group's types and values (0x83 and four little-endian bytes per float, or
// a one-byte integer).
Bytes colourStream(const char* kindHex, const char* types, const char* valuesHex)
{
    // The colour's superclass is 94, the NSObject already named by the root array. A kind byte
    // comes first, then the component types as a new shared string, one letter per component, then
    // the values in the same order. The two final 86 bytes close the colour and the array.
    Bytes b = arrayStream("01").h("92 848484").s("NSColor").h("00 94 840163").h(kindHex).h("84");
    b.s(types).h(valuesHex).h("86 86");
    return b;
}

// A root array holding one string object of the given length, then the
// given number of further references to it.
QByteArray textReferredToManyTimes(int references, qint32 length)
{
    // The string object itself is an element too, so 200 references make a count of 201.
    const qint32 count = references + 1;
    Bytes b = arrayStream("81");
    // The count follows its 81 tag as two bytes, low byte first: 201 becomes c9 00.
    b.b += static_cast<char>(count & 0xff);
    b.b += static_cast<char>(count >> 8);
    b.h("92 848484").s("NSString").h("01 94 84012b 82");  // object 3, its class 4
    // The length follows its 82 tag as four bytes, low byte first: 65536 becomes 00 00 01 00.
    for (int shift = 0; shift < 32; shift += 8)
        b.b += static_cast<char>((length >> shift) & 0xff);
    b.b += QByteArray(length, 't');
    b.h("86");
    // Two bytes per reference, each standing for the whole text: 200 of them after a text of 65536
    // characters expand to about 13 million characters from a stream of some 66 KB.
    for (int i = 0; i < references; ++i)
        b.h("92 95");
    b.h("86");
    return b.b;
}

// Runs alternating between two dictionaries of many entries, each written
// once and then referred to by number.
QByteArray runsRepeatingLargeDictionaries()
{
    // This input comes from the archiver itself. Writing it succeeds, and it is the reader that
    // has to refuse it for repeating the large dictionaries too often.
    const AttributedString s =
        kqtest::runsAlternatingBetween(kqtest::numberedDictionary(1000, 1), kqtest::numberedDictionary(1000, -1));
    return *TypedStreamArchiver::archivedDataWithRootObject(Value(s));
}

// One bad input and a fragment its error must contain. The fragment ties the failure to the
// intended check, so a stream that is refused for some other reason does not pass. Names become
// test suffixes and must be unique.
struct HostileCase {
    const char* name;
    QByteArray data;
    const char* errorPart;
};

class HostileInputs : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileInputs, FailWithAnErrorText)
{
    const HostileCase& c = GetParam();
    QString error;
    const std::optional<Value> v = TypedStreamUnarchiver::unarchiveObjectWithData(c.data, &error);
    // The message is evaluated only when the assertion fails, which is when v holds a value, so
    // the dereference is valid there.
    ASSERT_FALSE(v) << v->description().toStdString();
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.errorPart))) << error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    TypedStream, HostileInputs,
    ::testing::Values(
        HostileCase{"empty", QByteArray(), "end of data"},
        HostileCase{"headerOnly", stream().b, "end of data"},
        HostileCase{"keyedArchive", QByteArray("bplist00\xd4\x01\x02", 11), "not a typed stream"},
        HostileCase{"otherSignature", Bytes().h("04").s("streamtypex").h("81e803 840140 85").b, "bad signature"},
        HostileCase{"otherStreamerVersion", Bytes().h("05").s("streamtyped").h("81e803 840140 85").b, "version 5"},
        HostileCase{"nilRoot", stream().h("840140 85").b, "nil"},
        HostileCase{"rootIsNoObject", stream().h("840169 05").b, "does not start with an object"},
        HostileCase{"objectReferenceOutOfRange", stream().h("840140 99").b, "out of range"},
        HostileCase{"sharedStringReferenceOutOfRange", stream().h("99").b, "out of range"},
        HostileCase{"classIsItsOwnSuperclass", stream().h("840140 84 8484").s("NSArray").h("00 93").b,
                    "own superclass"},
        HostileCase{"arrayContainsItself", arrayStream("01").h("92 92 86").b, "contains itself"},
        HostileCase{"countBeyondElements", arrayStream("82 ffffff7f").h("86").b, "holds fewer"},
        HostileCase{"negativeCount", arrayStream("ff").h("86").b, "negative"},
        HostileCase{"stringLengthPastEnd",
                    stream().h("840140 84 8484").s("NSString").h("01 8484").s("NSObject").h("00 85 84012b 82ffffff7f").b,
                    "past the end"},
        HostileCase{"byteArrayPastEnd", stream().h("84").s("[2147483647c]").b, "past the end"},
        HostileCase{"arrayCountTooLarge", stream().h("84").s("[99999999999c]").b, "too large"},
        HostileCase{"ignoredType", stream().h("840121").b, "unsupported type"},
        HostileCase{"emptyStruct", stream().h("84").s("{a=}").b, "empty struct"},
        HostileCase{"manyEmptyValues", stream().h("84").s("[100000{a=[0c]}]").h("00").b, "past the end"},
        HostileCase{"deepNesting", deepArrays(600), "nested too deeply"},
        HostileCase{"doublingReferences", doublingArrays(100), "too often"},
        HostileCase{"doublingReferencesTwentyLevels", doublingArrays(20), "too often"},
        HostileCase{"oneTextReferredToManyTimes", textReferredToManyTimes(200, 1 << 16), "too often"},
        HostileCase{"runsRepeatingLargeDictionaries", runsRepeatingLargeDictionaries(), "too often"},
        HostileCase{"unknownClass", stream().h("840140 84 8484").s("NSWindow").h("00 8484").s("NSObject").h("00 85 86").b,
                    "NSWindow"},
        HostileCase{"wrongSuperclass",
                    stream().h("840140 84 8484").s("NSString").h("01 8484").s("NSArray").h("00 8484").s("NSObject").h(
                        "00 85 84012b 0178 86").b,
                    "unexpected superclass"},
        HostileCase{"missingSuperclass", stream().h("840140 84 8484").s("NSMutableString").h("01 85 84012b 0178 86").b,
                    "lacks its superclass"},
        HostileCase{"stringWithWrongGroup",
                    stream().h("840140 84 8484").s("NSString").h("01 8484").s("NSObject").h("00 85 840169 05 86").b,
                    "where \"+\" belongs"},
        HostileCase{"stringWithExtraGroup",
                    stream().h("840140 84 8484").s("NSString").h("01 8484").s("NSObject").h("00 85 84012b 0178 840169 05 86").b,
                    "more data"},
        HostileCase{"floatTagForInteger",
                    stream().h("840140 84 8484").s("NSNumber").h("00 8484").s("NSValue").h("00 8484").s("NSObject").h(
                        "00 85 84012a 848401 69 97 83 00000000 86").b,
                    "integer was expected"},
        HostileCase{"integerTooLargeForType",
                    stream().h("840140 84 8484").s("NSNumber").h("00 8484").s("NSValue").h("00 8484").s("NSObject").h(
                        "00 85 84012a 848401 69 97 87 0000000001000000 86").b,
                    "too large"},
        HostileCase{"numberOfStructType",
                    stream().h("840140 84 8484").s("NSNumber").h("00 8484").s("NSValue").h("00 8484").s("NSObject").h(
                        "00 85 84012a 8484").s("{CGSize=dd}").h("97 01 02 86").b,
                    "unsupported type"},
        HostileCase{"dictionaryKeyNotAString",
                    stream().h("840140 84 8484").s("NSDictionary").h("00 8484").s("NSObject").h("00 85 840169 01").h(
                        "92 84 8484").s("NSNull").h("00 94 86 92 84 96 86 86").b,
                    "dictionary key"},
        HostileCase{"objectEndsEarly", arrayStream("02").h("92 84 93 95 00 86").b, "end of data"},
        HostileCase{"calibratedRGBColourWithNaN", colourStream("01", "ffff", "830000c07f 00 00 01").b, "not finite"},
        HostileCase{"deviceRGBColourWithInfinity", colourStream("02", "ffff", "00 830000807f 00 01").b, "not finite"},
        HostileCase{"calibratedWhiteColourWithMinusInfinity", colourStream("03", "ff", "00 83000080ff").b,
                    "not finite"},
        HostileCase{"deviceWhiteColourWithNaN", colourStream("04", "ff", "830000c07f 01").b, "not finite"},
        HostileCase{"cmykColourWithNaN", colourStream("05", "fffff", "00 00 00 830000c07f 01").b, "not finite"},
        HostileCase{"rootIsAClass", stream().h("840123 84 84").s("NSString").h("01 85").b,
                    "does not start with an object"}),
    [](const auto& info) { return std::string(info.param.name); });

QList<QByteArray> smallSamples()
{
    QList<QByteArray> samples;
    // Walks the subfolders as well, so a sample added anywhere below the folder joins the damage
    // tests.
    QDirIterator it(QStringLiteral(KQ_SAMPLES_DIR "/typedstream"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        // The limit bounds the bit-flip test, which decodes a sample eight times per byte: 2048
        // bytes already mean 16384 runs.
        if (f.size() <= 2048 && f.open(QIODevice::ReadOnly))
            samples.append(f.readAll());
    }
    // Without this, a missing or empty folder would leave the loops over the samples with nothing
    // to do, and their tests would pass.
    EXPECT_GT(samples.size(), 20);
    return samples;
}

TEST(TypedStream, EveryTruncationFailsCleanly)
{
    for (const QByteArray& s : smallSamples()) {
        // Goes from no bytes at all up to one byte short of the whole. Since bytes after the root
        // are ignored, this also requires that a sample ends exactly where its root does; spare
        // bytes at the end would let a cut version decode.
        for (qsizetype n = 0; n < s.size(); ++n) {
            QString error;
            ASSERT_FALSE(TypedStreamUnarchiver::unarchiveObjectWithData(s.left(n), &error)) << n;
            ASSERT_FALSE(error.isEmpty());
        }
    }
}

TEST(TypedStream, FlippedBitsNeverCrashAndFailWithText)
{
    for (const QByteArray& s : smallSamples()) {
        for (qsizetype i = 0; i < s.size(); ++i) {
            for (int bit = 0; bit < 8; ++bit) {
                // A fresh copy per flip, so that exactly one bit differs from the sample.
                QByteArray damaged = s;
                damaged[i] = static_cast<char>(damaged[i] ^ (1 << bit));
                QString error;
                // Success is allowed, as a flipped bit may merely change a letter or a number.
                // Only a refusal has to carry an error text.
                if (!TypedStreamUnarchiver::unarchiveObjectWithData(damaged, &error)) {
                    ASSERT_FALSE(error.isEmpty());
                }
            }
        }
    }
}

TEST(TypedStream, ColoursWithFiniteComponentsRead)
{
    // The same streams as the non-finite colour cases, with the bad component made 0.25.
    const struct {
        QByteArray data;
        Color expected;
    } cases[] = {
        {colourStream("01", "ffff", "830000803e 00 00 01").b, Color::colorWithCalibratedRed(0.25, 0, 0, 1)},
        {colourStream("04", "ff", "830000803e 01").b, Color::colorWithDeviceWhite(0.25, 1)},
        {colourStream("05", "fffff", "00 00 00 830000803e 01").b, Color::colorWithDeviceRed(0.75, 0.75, 0.75, 1)},
    };
    // The bytes 00 00 80 3e are the float 0.25 with its low byte first, and a bare 00 or 01 is a
    // whole-number component.
    for (const auto& c : cases) {
        QString error;
        const std::optional<Value> v = TypedStreamUnarchiver::unarchiveObjectWithData(c.data, &error);
        ASSERT_TRUE(v) << error.toStdString();
        ASSERT_EQ(v->array().size(), 1);
        ASSERT_TRUE(v->array().at(0).as<Color>());
        // In the third case the black component is 0.25 and the other inks are 0, so red, green
        // and blue all come out as 1 - 0.25 = 0.75.
        EXPECT_EQ(*v->array().at(0).as<Color>(), c.expected);
    }
}

TEST(TypedStream, SharingWithinTheBoundReads)
{
    QString error;
    const std::optional<Value> text = TypedStreamUnarchiver::unarchiveObjectWithData(textReferredToManyTimes(3, 1000), &error);
    ASSERT_TRUE(text) << error.toStdString();
    // The text itself and three references make four elements, and the last one is checked in full
    // below to show that a reference yields the same content.
    EXPECT_EQ(text->array().size(), 4);
    EXPECT_EQ(text->array().at(3), Value(QString(1000, QLatin1Char('t'))));
    EXPECT_TRUE(TypedStreamUnarchiver::unarchiveObjectWithData(doublingArrays(14), &error)) << error.toStdString();
}

// The typed-stream archiver writes every occurrence, so what it writes of a
// value grows with the value's expanded size: the bound the reader holds it to.
TEST(TypedStream, WritingBackTheLargestReadableSharedTreeStaysInProportion)
{
    // Fourteen levels expand to 32752 arrays under the root. The same builder with 20 levels is
    // refused above, so the bound on sharing lies between the two.
    const QByteArray tree = doublingArrays(14);
    const std::optional<Value> v = TypedStreamUnarchiver::unarchiveObjectWithData(tree);
    ASSERT_TRUE(v);
    QString error;
    const std::optional<QByteArray> written = TypedStreamArchiver::archivedDataWithRootObject(*v, &error);
    ASSERT_TRUE(written) << error.toStdString();
    // The limit is 16 bytes of output per unit of the budget computed from the input's size, so
    // the two have to be changed together.
    EXPECT_LE(written->size(), 16 * ExpansionBudget::forDataSize(tree.size()));
    const std::optional<Value> again = TypedStreamUnarchiver::unarchiveObjectWithData(*written, &error);
    ASSERT_TRUE(again) << error.toStdString();
    // Sharing is not part of equality: the rewritten stream spells out the repeats and must still
    // compare equal to the value it came from.
    EXPECT_EQ(*again, *v);
}

TEST(TypedStream, NestingUpToTheLimitReads)
{
    QString error;
    // A depth of 500 reads while 600 is refused in the table above, so the nesting limit may move
    // only between these two without changing a test.
    EXPECT_TRUE(TypedStreamUnarchiver::unarchiveObjectWithData(deepArrays(500), &error)) << error.toStdString();
}

TEST(TypedStream, BytesAfterTheRootAreIgnored)
{
    QFile f(QStringLiteral(KQ_SAMPLES_DIR "/typedstream/foundation/NSString"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The hex escape ends at 02 because g is not a hex digit, so the added bytes are 01, 02 and
    // the word.
    const std::optional<Value> v = TypedStreamUnarchiver::unarchiveObjectWithData(f.readAll() + "\x01\x02garbage");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->string(), QStringLiteral("Hello, world"));
}

}  // namespace
