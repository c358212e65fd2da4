/*
 * Checks keyed archives in both directions. Sample archives are decoded and compared with values
 * built in code, and the same kinds of values are archived and compared with the samples entry by
 * entry in the object table. Further tests fix the numbering of objects, the sharing of equal
 * ones, the top-level keys and the values that are refused, and a parameterized suite sends values
 * through KeyedArchiver and back through KeyedUnarchiver. The kqtest helpers turn archives into
 * text, so a mismatch shows up as readable lines.
 */
#include "KeyedTestValues.h"
#include "PlistDump.h"

#include "platform/core/keyed/BinaryPropertyListWriter.h"
#include "platform/core/keyed/KeyedArchiver.h"
#include "platform/core/keyed/KeyedUnarchiver.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>
#include <limits>

using namespace platform;

namespace {

// A file that cannot be opened is recorded as a failure but does not end the test, because ASSERT
// macros cannot be used in a function that returns a value. The caller then goes on with an empty
// array.
QByteArray sample(const QString& name)
{
    QFile f(QStringLiteral(KQ_SAMPLES_DIR "/keyed/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

// Reads the object under the top-level key "root". Callers that expect a refusal pass an error
// string and look for words in it.
std::optional<Value> decodeSample(const QString& name, QString* error = nullptr)
{
    return KeyedUnarchiver::unarchivedObject(sample(name), QStringLiteral("root"), error);
}

// --- Samples written by the original platform --------------------------------

TEST(KeyedSamples, PlainStringDataArrayAndDictionary)
{
    const auto text = decodeSample(QStringLiteral("mw-plainString.plist"));
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->isString());
    EXPECT_EQ(text->string(), QStringLiteral("Some string!"));
    EXPECT_FALSE(text->isMutable());

    const auto data = decodeSample(QStringLiteral("mw-nsData.plist"));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->data(), QByteArray("Some data!"));
    EXPECT_TRUE(data->isMutable()) << "archived as NSMutableData";

    const auto array = decodeSample(QStringLiteral("mw-simpleArray.plist"));
    ASSERT_TRUE(array);
    // Equality covers the nested array too, but it does not tell mutable from immutable, so
    // mutability gets its own check.
    EXPECT_EQ(*array, Value(Array{"value1", "value2", Array{"innerValue3", "innerValue4"}}));
    EXPECT_FALSE(array->isMutable());

    const auto dict = decodeSample(QStringLiteral("mw-simpleDict.plist"));
    ASSERT_TRUE(dict);
    EXPECT_EQ(*dict, Value(Dictionary{{"First key", "First value"},
                                      {"Second key", "Second value"},
                                      {"Array key", Array{1, 2, 3}}}));
    // The comparison above lists "First key" first and still has to match, so it says nothing
    // about order. This check does: "Array key" comes first in the archive.
    EXPECT_EQ(dict->dictionary().allKeys(),
              (QStringList{"Array key", "First key", "Second key"}))
        << "keys keep the archive's order";
    // Integers come back as 64-bit integers, as on the original platform.
    EXPECT_EQ((*dict)["Array key"][0].number()->kind(), NumberKind::Int64);
}

// Objects inside archives whose root class is foreign, decoded one by one:
// URLs without a base and UTF-16 strings.
TEST(KeyedSamples, UrlsAndUtf16StringsInsideRichLinks)
{
    struct Case {
        const char* file;
        quint64 uid;
        Value expected;
    };
    // The number is the UID of the object to decode, that is, its position in the archive's object
    // table.
    const Case cases[] = {
        {"imessage-URL.plist", 3, Value(*Url::URLWithString(QStringLiteral("https://chrissardegna.com")))},
        {"imessage-URL.plist", 13, Value(*Url::URLWithString(QStringLiteral("https://chrissardegna.com/favicon.ico")))},
        {"imessage-AppleMusic.plist", 3,
         Value(*Url::URLWithString(QStringLiteral(
             "https://music.apple.com/us/album/%D0%BF%D0%B5%D1%81%D0%BD%D1%8C-1/1539641998?i=1539641999")))},
        {"imessage-AppleMusic.plist", 10, Value(QStringLiteral("\u041f\u0435\u0441\u043d\u044c 1"))},
        {"imessage-AppleMusic.plist", 11, Value(QStringLiteral("\u0411\u0410\u0422\u042e\u0428\u041a\u0410"))},
    };
    for (const Case& c : cases) {
        QString error;
        // Decoding from the archive's own root would stop at its foreign class, so the root
        // reference is first pointed at the object under test.
        const auto v = KeyedUnarchiver::unarchivedObject(kqtest::withRootUid(sample(QString::fromLatin1(c.file)), c.uid),
                                                         QStringLiteral("root"), &error);
        ASSERT_TRUE(v) << c.file << " " << c.uid << ": " << error.toStdString();
        EXPECT_EQ(*v, c.expected) << v->description().toStdString();
        // Compared separately so that a URL and a string with the same text could not be mistaken
        // for each other.
        EXPECT_EQ(v->kind(), c.expected.kind());
    }
}

struct ForeignCase {
    const char* file;
    const char* key;
    const char* className;
};

// Opening and decoding are separate steps here. The envelope of these archives is sound, so
// forReadingFromData must succeed, and only decodeObjectForKey may fail, with the class name in
// its text.
TEST(KeyedSamples, ForeignClassesFailNamingTheClass)
{
    const ForeignCase cases[] = {
        {"mw-note.plist", "root", "Note"},
        {"imessage-AppleMusic.plist", "root", "RichLink"},
        {"desktoppoems-FOFloater-keyedobjects.nib", "IB.objectdata", "NSIBObjectData"},
    };
    for (const ForeignCase& c : cases) {
        QString error;
        const auto u = KeyedUnarchiver::forReadingFromData(sample(QString::fromLatin1(c.file)), &error);
        ASSERT_TRUE(u) << c.file << error.toStdString();
        EXPECT_FALSE(u->decodeObjectForKey(QString::fromLatin1(c.key), &error)) << c.file;
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.className))) << c.file << ": " << error.toStdString();
    }
}

TEST(KeyedSamples, ArrayContainingItselfIsRefused)
{
    QString error;
    EXPECT_FALSE(decodeSample(QStringLiteral("mw-circularReference.plist"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("cycle"))) << error.toStdString();
}

// --- Our bytes against the platform's object table ----------------------------

struct SameTableCase {
    // The value comes from a function that is called inside the loop, when its case is run.
    const char* file;
    std::function<Value()> value;
};

TEST(KeyedArchiver, WritesTheSameObjectTableAsTheOriginalForSimpleValues)
{
    // The data value is a mutable copy because the sample was archived as NSMutableData, and the
    // class name written depends on mutability.
    const SameTableCase cases[] = {
        {"mw-plainString.plist", [] { return Value("Some string!"); }},
        {"mw-nsData.plist", [] { return Value(QByteArray("Some data!")).mutableCopy(); }},
        {"mw-simpleArray.plist", [] { return Value(Array{"value1", "value2", Array{"innerValue3", "innerValue4"}}); }},
        {"mw-simpleDict.plist",
         [] {
             // Key order matters here, unlike in a comparison of values: objects are numbered as
             // they are met, so another order would give other UIDs.
             return Value(Dictionary{
                 {"Array key", Array{1, 2, 3}}, {"First key", "First value"}, {"Second key", "Second value"}});
         }},
    };
    for (const SameTableCase& c : cases) {
        QString error;
        const auto ours = KeyedArchiver::archivedData(c.value(), QStringLiteral("root"), &error);
        ASSERT_TRUE(ours) << error.toStdString();
        const QByteArray theirs = sample(QString::fromLatin1(c.file));
        // Joined into one string with a line per object, so that a failure shows which entries
        // differ.
        EXPECT_EQ(kqtest::keyedObjectTable(*ours).join(u'\n').toStdString(),
                  kqtest::keyedObjectTable(theirs).join(u'\n').toStdString())
            << c.file;
        // The top-level dictionary (archiver, version, top) is the same too.
        const auto a = kqtest::dumpWithOurReader(*ours);
        const auto b = kqtest::dumpWithOurReader(theirs);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(*a, *b) << c.file;
    }
}

TEST(KeyedArchiver, TopLevelLayoutAndDocumentKey)
{
    const auto bytes = KeyedArchiver::archivedData(Value(Dictionary{{"title", "x"}}), QStringLiteral("documentDict"));
    ASSERT_TRUE(bytes);
    // Dumped through libplist rather than our own reader, so a mistake shared by our writer and
    // reader would not go unnoticed.
    const auto dump = kqtest::dumpWithLibplist(*bytes);
    ASSERT_TRUE(dump);
    EXPECT_TRUE(dump->startsWith(QStringLiteral("{\"$archiver\": \"NSKeyedArchiver\", \"$objects\": [\"$null\", ")))
        << dump->toStdString();
    EXPECT_TRUE(dump->endsWith(QStringLiteral("\"$top\": {\"documentDict\": UID(1)}, \"$version\": 100000}")))
        << dump->toStdString();
    QString error;
    // The only top-level key is "documentDict". Asking for "root" must fail with the missing key
    // in the text, not fall back to whatever is there.
    EXPECT_FALSE(KeyedUnarchiver::unarchivedObject(*bytes, QStringLiteral("root"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("root")));
    EXPECT_EQ(KeyedUnarchiver::unarchivedObject(*bytes, QStringLiteral("documentDict")),
              Value(Dictionary{{"title", "x"}}));
}

TEST(KeyedArchiver, NumbersAContainerBeforeItsChildrenAndAClassAfterThem)
{
    Value inner = Value(Array{"a"}).mutableCopy();
    const auto bytes = KeyedArchiver::archivedData(Value(Dictionary{{"list", inner}, {"n", 1}}).mutableCopy());
    ASSERT_TRUE(bytes);
    // A line's position is its UID. The dictionary takes 1, its keys 2 and 3, the inner array 4
    // with its member "a" at 5 and its class at 6. Only then come the number 1 at 7 and the
    // dictionary's own class at 8.
    const QStringList expected{
        "\"$null\"",
        "{\"$class\": UID(8), \"NS.keys\": [UID(2), UID(3)], \"NS.objects\": [UID(4), UID(7)]}",
        "\"list\"",
        "\"n\"",
        "{\"$class\": UID(6), \"NS.objects\": [UID(5)]}",
        "\"a\"",
        "{\"$classes\": [\"NSMutableArray\", \"NSArray\", \"NSObject\"], \"$classname\": \"NSMutableArray\"}",
        "1",
        "{\"$classes\": [\"NSMutableDictionary\", \"NSDictionary\", \"NSObject\"], \"$classname\": "
        "\"NSMutableDictionary\"}",
    };
    EXPECT_EQ(kqtest::keyedObjectTable(*bytes).join(u'\n').toStdString(), expected.join(u'\n').toStdString());
}

TEST(KeyedArchiver, SharesImmutableStringsAndNumbersByValueOnly)
{
    const Value shared("same");
    const auto bytes = KeyedArchiver::archivedData(
        Value(Array{shared, Value("same"), Value("same").mutableCopy(), 7, 7, true, 1, Array{}, Array{}}));
    ASSERT_TRUE(bytes);
    const QStringList table = kqtest::keyedObjectTable(*bytes);
    // count() matches whole entries. The two immutable strings give one entry, while the mutable
    // copy has a dictionary of its own with "NS.string", checked further down.
    EXPECT_EQ(table.count(QStringLiteral("\"same\"")), 1);
    EXPECT_EQ(table.count(QStringLiteral("7")), 1);
    EXPECT_EQ(table.count(QStringLiteral("true")), 1);
    EXPECT_EQ(table.count(QStringLiteral("1")), 1) << "YES and 1 are different objects";
    // filter() matches parts of an entry. The outer array has members, so only the two empty ones
    // are found.
    EXPECT_EQ(table.filter(QStringLiteral("\"NS.objects\": []")).size(), 2) << "containers are never shared";
    EXPECT_EQ(table.filter(QStringLiteral("\"NS.string\": \"same\"")).size(), 1);
}

// --- Round trips ----------------------------------------------------------------

class RoundTrip : public ::testing::TestWithParam<kqtest::KeyedCase> {};

TEST_P(RoundTrip, ArchivesAndUnarchivesToAnEqualValue)
{
    const Value& value = GetParam().value;
    QString error;
    const auto bytes = KeyedArchiver::archivedData(value, QStringLiteral("root"), &error);
    ASSERT_TRUE(bytes) << error.toStdString();
    const auto back = KeyedUnarchiver::unarchivedObject(*bytes, QStringLiteral("root"), &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_EQ(*back, value) << back->description().toStdString() << "\nversus\n" << value.description().toStdString();
    // Kind and mutability are compared on their own because equal values may still differ in them.
    EXPECT_EQ(back->kind(), value.kind());
    EXPECT_EQ(back->isMutable(), value.isMutable());
    EXPECT_TRUE(kqtest::dumpWithLibplist(*bytes)) << "libplist reads our bytes";
}

INSTANTIATE_TEST_SUITE_P(Keyed, RoundTrip, ::testing::ValuesIn(kqtest::keyedRoundTripCases()),
                         [](const auto& info) { return info.param.name; });

TEST(KeyedUnarchiver, KeepsNumberKindsOfTheFile)
{
    const Value numbers(Array{Value::boolean(false), Value::float32(1.5f), Value::float64(1.5), Value::int8(3),
                              Value::uint64(std::numeric_limits<quint64>::max())});
    const auto back = KeyedUnarchiver::unarchivedObject(*KeyedArchiver::archivedData(numbers));
    ASSERT_TRUE(back);
    // Int8 is the exception: a 3 archived as int8 comes back as Int64. The largest quint64 does
    // not fit a signed 64-bit integer and stays UInt64.
    const NumberKind expected[] = {NumberKind::Bool, NumberKind::Float, NumberKind::Double, NumberKind::Int64,
                                   NumberKind::UInt64};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ((*back)[i].number()->kind(), expected[i]) << i;
}

TEST(KeyedArchiver, RefusesValuesWithoutAnArchivedForm)
{
    // The point and the rectangle sit inside containers: one member that cannot be archived makes
    // the whole call fail.
    for (const Value& v : {Value(Range{1, 2}), Value(Array{Value(Point{1, 2})}), Value(Dictionary{{"r", Rect{}}})}) {
        QString error;
        EXPECT_FALSE(KeyedArchiver::archivedData(v, QStringLiteral("root"), &error));
        EXPECT_FALSE(error.isEmpty());
    }
    KeyedArchiver archiver;
    EXPECT_TRUE(archiver.encodeObject(Value(1), QStringLiteral("a")));
    EXPECT_TRUE(archiver.encodedData());
    EXPECT_FALSE(archiver.encodedData()) << "an archive is finished once";
}

TEST(KeyedArchiver, RefusesNestingItCouldNotReadBack)
{
    // The limit lies between the two depths tried: 600 arrays around a string are refused when
    // writing, 500 are written and read back.
    Value v("leaf");
    for (int i = 0; i < 600; ++i)
        v = Value(Array{v});
    QString error;
    EXPECT_FALSE(KeyedArchiver::archivedData(v, QStringLiteral("root"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("nested"))) << error.toStdString();

    Value ok("leaf");
    for (int i = 0; i < 500; ++i)
        ok = Value(Array{ok});
    const auto bytes = KeyedArchiver::archivedData(ok);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(KeyedUnarchiver::unarchivedObject(*bytes), ok);
}

TEST(KeyedArchiver, SeveralTopLevelKeys)
{
    KeyedArchiver archiver;
    ASSERT_TRUE(archiver.encodeObject(Value("first"), QStringLiteral("a")));
    ASSERT_TRUE(archiver.encodeObject(Value(Array{"second"}), QStringLiteral("b")));
    const auto bytes = archiver.encodedData();
    ASSERT_TRUE(bytes);
    // Both objects share one object table, and one unarchiver reads them in turn under their own
    // keys.
    const auto u = KeyedUnarchiver::forReadingFromData(*bytes);
    ASSERT_TRUE(u);
    EXPECT_TRUE(u->containsValueForKey(QStringLiteral("b")));
    EXPECT_FALSE(u->containsValueForKey(QStringLiteral("c")));
    EXPECT_EQ(u->decodeObjectForKey(QStringLiteral("a")), Value("first"));
    EXPECT_EQ(u->decodeObjectForKey(QStringLiteral("b")), Value(Array{"second"}));
}

}  // namespace
