/*
 * Checks typed-stream reading and writing against sample files of Foundation objects. One table
 * pairs a file name with the value it should hold, and two parameterised tests go through it: one
 * decodes the file and compares values, the other archives the value and compares bytes. The
 * remaining tests cover booleans, streams with the opposite byte order, and set classes, which
 * must be refused. Comparison goes down through arrays and dictionaries, so a lost mutability mark
 * deep inside a value is noticed.
 */
#include "platform/core/typedstream/TypedStreamArchiver.h"
#include "platform/core/typedstream/TypedStreamUnarchiver.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform;

namespace {

// The name is relative to the typed-stream sample folder, whose root is a string literal supplied
// as a macro. EXPECT is used because a fatal ASSERT cannot stand in a function that returns a
// value. If the file does not open, the test is marked failed and goes on with empty data.
QByteArray sample(const QString& name)
{
    QFile f(QStringLiteral(KQ_SAMPLES_DIR "/typedstream/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

// Takes its argument by value, so the mark goes on a copy and the caller's value keeps its own.
Value mut(Value v)
{
    v.setMutable(true);
    return v;
}

// The text has to parse as a URL, because the result is dereferenced directly.
Value url(const char* s)
{
    return Value(*Url::URLWithString(QString::fromUtf8(s)));
}

// Same kinds all the way down, including the mutability marks.
void expectIdentical(const Value& actual, const Value& expected)
{
    // Prints both values in full at the outermost level. The recursion below then reports the
    // nested element that differs.
    EXPECT_TRUE(actual.isIdenticalTo(expected)) << actual.description().toStdString() << "\nexpected\n"
                                                << expected.description().toStdString();
    // Checked on its own at every level, so that an immutable string decoded where a mutable one
    // belongs fails with a message about the mark itself.
    EXPECT_EQ(actual.isMutable(), expected.isMutable());
    // The walk needs equal sizes, since it indexes both arrays with the same counter. When the
    // sizes differ, the comparison above is what reports it.
    if (actual.isArray() && expected.isArray() && actual.array().size() == expected.array().size()) {
        for (qsizetype i = 0; i < actual.array().size(); ++i)
            expectIdentical(actual.array().at(i), expected.array().at(i));
    }
    if (actual.isDictionary() && expected.isDictionary()) {
        // Entries are looked up by key, so this walk does not depend on the order in which the two
        // dictionaries list them.
        for (const auto& [key, value] : expected.dictionary())
            expectIdentical(actual.dictionary().value(key), value);
    }
}

// One row of the table: a file under foundation/ and the value it stands for. The file name also
// becomes the test's name suffix, so it may hold only letters, digits and underscores and must be
// unique.
struct FoundationSample {
    const char* file;
    Value value;
    bool sameBytes;  // our archiver writes the sample's bytes for the value
};

// Needs no set-up of its own and exists to bind the table to the two tests below, which run once
// per row.
class FoundationSamples : public ::testing::TestWithParam<FoundationSample> {};

TEST_P(FoundationSamples, DecodeToTheGeneratorsValues)
{
    const FoundationSample& c = GetParam();
    const QByteArray bytes = sample(QStringLiteral("foundation/") + QString::fromUtf8(c.file));
    QString error;
    const std::optional<Value> decoded = TypedStreamUnarchiver::unarchiveObjectWithData(bytes, &error);
    // Asserted because the next line dereferences the optional, and the decoder's error text goes
    // into the message.
    ASSERT_TRUE(decoded) << error.toStdString();
    expectIdentical(*decoded, c.value);
}

TEST_P(FoundationSamples, ArchiveToTheSameBytes)
{
    const FoundationSample& c = GetParam();
    const QByteArray bytes = sample(QStringLiteral("foundation/") + QString::fromUtf8(c.file));
    QString error;
    const std::optional<QByteArray> archived = TypedStreamArchiver::archivedDataWithRootObject(c.value, &error);
    ASSERT_TRUE(archived) << error.toStdString();
    if (c.sameBytes) {
        // Compared as spaced hex text, so a mismatch prints as readable bytes instead of raw
        // binary.
        EXPECT_EQ(archived->toHex(' ').toStdString(), bytes.toHex(' ').toStdString());
    } else {
        // Relative URLs keep only their absolute form here, so they are
        // written as absolute ones.
        const std::optional<Value> back = TypedStreamUnarchiver::unarchiveObjectWithData(*archived, &error);
        // When the bytes may differ, the proof is a round trip: what was written must decode to
        // the same value again.
        ASSERT_TRUE(back) << error.toStdString();
        expectIdentical(*back, c.value);
    }
}

// The generator's values; dictionaries list their entries in the order the
// platform's hash tables wrote them.
INSTANTIATE_TEST_SUITE_P(
    TypedStream, FoundationSamples,
    ::testing::Values(
        FoundationSample{"NSString", Value("Hello, world"), true},
        FoundationSample{"NSMutableString", mut(Value("Hello, world")), true},
        FoundationSample{"NSData", Value(QByteArray::fromHex("deadbeef007f")), true},
        FoundationSample{"NSMutableData", mut(Value(QByteArray::fromHex("deadbeef"))), true},
        FoundationSample{"NSArray", Value(Array{"a", Value::int64(1), "b"}), true},
        FoundationSample{"NSArrayEmpty", Value(Array{}), true},
        FoundationSample{"NSArrayNested", Value(Array{"top", Array{Value::int64(1), Value::int64(2)}}), true},
        FoundationSample{"NSArrayWithNull", Value(Array{"x", Value(), "y"}), true},
        FoundationSample{"NSMutableArray", mut(Value(Array{"x", Value::int64(2)})), true},
        FoundationSample{"NSDictionary", Value(Dictionary{{"k2", "v"}, {"k1", Value::int64(1)}}), true},
        FoundationSample{"NSDictionaryNested",
                         Value(Dictionary{{"arr", Array{Value::int64(1), Value::int64(2)}},
                                          {"data", QByteArray::fromHex("0102")},
                                          {"num", Value::int64(7)}}),
                         true},
        FoundationSample{"NSMutableDictionary", mut(Value(Dictionary{{"key", Value::int64(9)}})), true},
        FoundationSample{"NSDate", Value(Date::fromTimeIntervalSince1970(1000000000)), true},
        FoundationSample{"NSDateFractional", Value(Date::fromTimeIntervalSinceReferenceDate(700000000.523)), true},
        FoundationSample{"NSURL", url("https://example.com/path?q=1"), true},
        FoundationSample{"NSURLRelative", url("https://example.com/dir/page.html"), false},
        FoundationSample{"NestedData",
                         Value(Array{QByteArray::fromHex("0102"), mut(Value(QByteArray::fromHex("030405")))}), true},
        FoundationSample{"NestedStrings", Value(Array{"imm", mut(Value("mut"))}), true},
        FoundationSample{"NestedScalars",
                         Value(Array{Date::fromTimeIntervalSince1970(1000000000), url("https://example.com/path?q=1"),
                                     url("https://example.com/dir/page.html"), Value()}),
                         false},
        // A BOOL is stored as a char: the form cannot tell them apart.
        FoundationSample{"NumberBool", Value::int8(1), true},
        FoundationSample{"NumberInt", Value::int32(42), true},
        FoundationSample{"NumberInt64", Value::int64(-9000000000LL), true},
        FoundationSample{"NumberFloat", Value::float32(3.5f), true},
        FoundationSample{"NumberDouble", Value::float64(100.5), true}),
    [](const auto& info) { return std::string(info.param.file); });

// Writing the boolean true gives the same file as the int8 value 1 in the table. Since the bytes
// are equal, reading them back yields the int8 form and not a boolean.
TEST(TypedStream, BooleansArchiveAsChars)
{
    const std::optional<QByteArray> yes = TypedStreamArchiver::archivedDataWithRootObject(Value(true));
    ASSERT_TRUE(yes);
    EXPECT_EQ(*yes, sample(QStringLiteral("foundation/NumberBool")));
}

TEST(TypedStream, BigEndianStreamsRead)
{
    // The older signature means every multi-byte number is big-endian.
    QByteArray bytes = sample(QStringLiteral("foundation/NumberDouble"));
    // The header is one version byte, one length byte, the 11 letters of the signature and a
    // 3-byte number: 1 + 1 + 11 + 3 = 16.
    const qsizetype header = 16;
    ASSERT_EQ(bytes.mid(2, 11), QByteArray("streamtyped"));
    bytes.replace(2, 11, "typedstream");
    // The same number with its two bytes swapped: e8 03 in the sample and 03 e8 here, both 1000,
    // behind the unchanged 81 tag.
    bytes.replace(13, 3, QByteArray::fromHex("8103e8"));
    // The byte 83 is the tag in front of a floating-point number, so the value starts one byte
    // later. Searching from the end finds the tag because 100.5 is stored as 40 59 20 and zeros,
    // none of which is 83.
    const qsizetype real = bytes.lastIndexOf('\x83') + 1;
    // A tag that was not found would give -1 + 1 = 0, which this stops before the reversal could
    // overwrite the header.
    ASSERT_GT(real, header);
    // Turns the eight bytes of the double round in place, leaving the tag where it was.
    std::reverse(bytes.begin() + real, bytes.begin() + real + 8);
    QString error;
    const std::optional<Value> v = TypedStreamUnarchiver::unarchiveObjectWithData(bytes, &error);
    ASSERT_TRUE(v) << error.toStdString();
    EXPECT_TRUE(v->isIdenticalTo(Value::float64(100.5)));
}

TEST(TypedStream, SetsAreNotDocumentClasses)
{
    for (const char* file : {"NSSet", "NSMutableSet", "NestedContainers"}) {
        QString error;
        EXPECT_FALSE(TypedStreamUnarchiver::unarchiveObjectWithData(
            sample(QStringLiteral("foundation/") + QString::fromUtf8(file)), &error))
            << file;
        // Both names are tried because "NSMutableSet" does not contain "NSSet" as a substring. The
        // error has to name the class that was refused.
        EXPECT_TRUE(error.contains(QStringLiteral("NSSet")) || error.contains(QStringLiteral("NSMutableSet")))
            << error.toStdString();
    }
}

}  // namespace
