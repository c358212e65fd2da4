/*
 * Feeds KeyedUnarchiver archives that are malformed, oversized once expanded, or merely unusual.
 * Most are put together with ArchiveBuilder, where "$null" is UID 0 and each add() takes the next
 * number, so the UIDs written as literals depend on the order of the add() calls. Refused input
 * has to give no value and an error text with the expected words; unusual but valid input has to
 * decode to a known value. The later tests also cover what the archiver itself writes: values that
 * share large objects must read back, and several threads must get equal results.
 */
#include "platform/core/base/ExpansionBudget.h"
#include "platform/core/keyed/BinaryPropertyListWriter.h"
#include "platform/core/keyed/KeyedArchiver.h"
#include "platform/core/keyed/KeyedUnarchiver.h"
#include "platform/core/text/AttributedString.h"
#include "platform/core/text/Color.h"
#include "platform/core/text/Font.h"
#include "platform/core/text/ParagraphStyle.h"
#include "platform/core/text/TextAttributes.h"
#include "tests/platform/core/keyed/KeyedArchiveBuilder.h"
#include "tests/support/ExpandingValues.h"

#include <gtest/gtest.h>

#include <QFile>


#include <atomic>
#include <functional>
#include <thread>
#include <utility>

using namespace platform;

namespace {

// An NSArray at UID 1 whose members are the given UIDs, its class at UID 2.
QByteArray arrayOf(std::initializer_list<quint64> members, const std::function<void(ArchiveBuilder&)>& more = {})
{
    // Objects added by the callback start at UID 3, because 1 and 2 are taken here. An empty
    // callback is skipped, since calling an empty std::function throws.
    ArchiveBuilder b;
    b.add(b.dict({{"NS.objects", b.uids(members)}, {"$class", b.uid(2)}}));
    b.add(b.cls("NSArray", {"NSArray", "NSObject"}));
    if (more)
        more(b);
    return b.finish();
}

// Used by two suites, which differ in the top-level key they read. The bytes come from a function,
// so an archive is built only when its own test runs.
struct HostileCase {
    const char* name;
    std::function<QByteArray()> bytes;
    const char* error;  // part of the expected error text
};

class HostileArchives : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileArchives, FailWithAnErrorText)
{
    const HostileCase& c = GetParam();
    QString error;
    const auto v = KeyedUnarchiver::unarchivedObject(c.bytes(), QStringLiteral("root"), &error);
    // The streamed text is evaluated only when the check fails, that is, when there is a value, so
    // reading through the optional is fine here.
    EXPECT_FALSE(v) << v->description().toStdString();
    EXPECT_TRUE(error.contains(QString::fromLatin1(c.error))) << error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Keyed, HostileArchives,
    ::testing::Values(
        HostileCase{"cycleThroughUids",
                    [] {
                        // UID 3 is an array that holds UID 1, the root: 1 leads to 3 and 3 back to
                        // 1.
                        return arrayOf({3}, [](ArchiveBuilder& b) {
                            b.add(b.dict({{"NS.objects", b.uids({1})}, {"$class", b.uid(2)}}));
                        });
                    },
                    "cycle"},
        HostileCase{"dictionaryHoldingItself",
                    [] {
                        ArchiveBuilder b;
                        // The shortest cycle: the value stored under "me" is UID 1, the dictionary
                        // itself.
                        b.add(b.dict({{"NS.keys", b.uids({3})}, {"NS.objects", b.uids({1})}, {"$class", b.uid(2)}}));
                        b.add(b.cls("NSMutableDictionary", {"NSMutableDictionary", "NSDictionary", "NSObject"}));
                        b.add(b.str("me"));
                        return b.finish();
                    },
                    "cycle"},
        HostileCase{"uidOutOfRange", [] { return arrayOf({99}); }, "object 99, which does not exist"},
        HostileCase{"rootUidOutOfRange",
                    [] {
                        // Nothing is added, so the table holds only "$null" at 0 and a root of 5
                        // points past its end.
                        ArchiveBuilder b;
                        return b.finish(5);
                    },
                    "does not exist"},
        HostileCase{"nilMember", [] { return arrayOf({0}); }, "nil member"},
        HostileCase{"memberIsNoReference",
                    [] {
                        ArchiveBuilder b;
                        // The member is the plain integer 3, not a UID with the value 3. It must
                        // not be taken for a reference.
                        b.add(b.dict({{"NS.objects", b.w.addArray({b.w.addInteger(3)})}, {"$class", b.uid(2)}}));
                        b.add(b.cls("NSArray", {"NSArray", "NSObject"}));
                        return b.finish();
                    },
                    "no reference"},
        HostileCase{"keyCountDiffersFromValueCount",
                    [] {
                        ArchiveBuilder b;
                        // Two keys but one value. All the references exist, so the differing
                        // counts are the only thing to object to.
                        b.add(b.dict({{"NS.keys", b.uids({3, 3})}, {"NS.objects", b.uids({3})}, {"$class", b.uid(2)}}));
                        b.add(b.cls("NSDictionary", {"NSDictionary", "NSObject"}));
                        b.add(b.str("k"));
                        return b.finish();
                    },
                    "different numbers"},
        HostileCase{"keyIsNoString",
                    [] {
                        ArchiveBuilder b;
                        // The key and the value are both UID 3, an integer. That is fine as a
                        // value but not as a key.
                        b.add(b.dict({{"NS.keys", b.uids({3})}, {"NS.objects", b.uids({3})}, {"$class", b.uid(2)}}));
                        b.add(b.cls("NSDictionary", {"NSDictionary", "NSObject"}));
                        b.add(b.w.addInteger(5));
                        return b.finish();
                    },
                    "not a string"},
        HostileCase{"deepNesting",
                    [] {
                        ArchiveBuilder b;
                        const quint32 cls = b.cls("NSArray", {"NSArray", "NSObject"});
                        b.add(cls);  // UID 1 is the class; the chain starts at 2
                        // Array i sits at UID i + 2 and holds UID i + 3. The first is at 2, the
                        // last at 601, and it holds the string at 602. There is no cycle, so only
                        // the depth can stop the decoding.
                        for (int i = 0; i < 600; ++i)
                            b.add(b.dict({{"NS.objects", b.uids({quint64(i + 3)})}, {"$class", b.uid(1)}}));
                        b.add(b.str("leaf"));
                        return b.finish(2);
                    },
                    "nested too deeply"},
        HostileCase{"foreignClass",
                    [] {
                        ArchiveBuilder b;
                        // The class description itself is well formed. Its chain just has no class
                        // the reader can decode, and the error has to name the class.
                        b.add(b.dict({{"$class", b.uid(2)}}));
                        b.add(b.cls("NSTask", {"NSTask", "NSObject"}));
                        return b.finish();
                    },
                    "NSTask"},
        HostileCase{"foreignClassDeepInside",
                    [] {
                        // The foreign object is the only member of an ordinary array. The whole
                        // decode must fail rather than return the array without it.
                        return arrayOf({3}, [](ArchiveBuilder& b) {
                            b.add(b.dict({{"$class", b.uid(4)}}));
                            b.add(b.cls("WKWebView", {"WKWebView", "NSView", "NSResponder", "NSObject"}));
                        });
                    },
                    "WKWebView"},
        HostileCase{"classIsAString",
                    [] {
                        // The reference is valid, but it leads to a string where a class
                        // description is expected.
                        ArchiveBuilder b;
                        b.add(b.dict({{"$class", b.uid(2)}}));
                        b.add(b.str("NSArray"));
                        return b.finish();
                    },
                    "no valid class"},
        HostileCase{"classIsNil",
                    [] {
                        ArchiveBuilder b;
                        // UID 0 is "$null", so this object has a class entry that stands for nil.
                        b.add(b.dict({{"$class", b.uid(0)}}));
                        return b.finish();
                    },
                    "no valid class"},
        HostileCase{"classOutOfRange",
                    [] {
                        ArchiveBuilder b;
                        // The table has two entries, so the class reference points far past its
                        // end and has to be checked like any other UID.
                        b.add(b.dict({{"$class", b.uid(70000)}}));
                        return b.finish();
                    },
                    "no valid class"},
        HostileCase{"classIsNoReference",
                    [] {
                        ArchiveBuilder b;
                        // Here the class entry holds the string directly, with no UID in between,
                        // unlike classIsAString, where a UID leads to it.
                        b.add(b.dict({{"$class", b.str("NSArray")}}));
                        return b.finish();
                    },
                    "no valid class"},
        HostileCase{"classWithEmptyChain",
                    [] {
                        ArchiveBuilder b;
                        b.add(b.dict({{"$class", b.uid(2)}}));
                        // Without "$classname" an empty chain leaves no name to go by. A
                        // description that has a name but no chain is accepted, as
                        // WalksTheClassChainToTheFirstKnownClass shows.
                        b.add(b.dict({{"$classes", b.w.addArray({})}}));
                        return b.finish();
                    },
                    "no valid class"},
        HostileCase{"objectIsAnArray",
                    [] {
                        ArchiveBuilder b;
                        // The object is a bare property list array, not a dictionary with "$class"
                        // and "NS.objects", which is how an archive stores an array.
                        b.add(b.uids({1}));
                        return b.finish();
                    },
                    "no archived kind"},
        HostileCase{"objectIsAUid",
                    [] {
                        ArchiveBuilder b;
                        // The object is itself a UID that points back to its own place. It is
                        // refused for its type and not followed, so the error is not the one for a
                        // cycle.
                        b.add(b.uid(1));
                        return b.finish();
                    },
                    "no archived kind"},
        HostileCase{"otherArchiver",
                    [] {
                        ArchiveBuilder b;
                        b.add(b.str("x"));
                        // Everything but the archiver's name is in order, so the name alone must
                        // be enough to refuse the archive.
                        return b.finish(1, "NSArchiver");
                    },
                    "no keyed archive"},
        HostileCase{"noTop",
                    [] {
                        // Written with the plain property list writer, because
                        // ArchiveBuilder::finish puts in a "$top" entry every time.
                        BinaryPropertyListWriter w;
                        const quint32 root = w.addDictionary(
                            {w.addString(QStringLiteral("$archiver")), w.addString(QStringLiteral("$objects")),
                             w.addString(QStringLiteral("$version"))},
                            {w.addString(QStringLiteral("NSKeyedArchiver")), w.addArray({}), w.addInteger(100000)});
                        return w.finish(root);
                    },
                    "$top"},
        HostileCase{"topEntryIsNoReference",
                    [] {
                        BinaryPropertyListWriter w;
                        // "root" exists in the top dictionary, but its entry is the integer 1
                        // instead of a UID.
                        const quint32 top = w.addDictionary({w.addString(QStringLiteral("root"))}, {w.addInteger(1)});
                        const quint32 root = w.addDictionary(
                            {w.addString(QStringLiteral("$archiver")), w.addString(QStringLiteral("$objects")),
                             w.addString(QStringLiteral("$version")), w.addString(QStringLiteral("$top"))},
                            {w.addString(QStringLiteral("NSKeyedArchiver")),
                             w.addArray({w.addString(QStringLiteral("$null"))}), w.addInteger(100000), top});
                        return w.finish(root);
                    },
                    "no reference"},
        HostileCase{"trailingBytes",
                    [] { return *KeyedArchiver::archivedData(Value("x")) + QByteArray("<PLAINTEXTDESCRIPTION_START>"); },
                    "property list"},
        HostileCase{"truncated", [] { return KeyedArchiver::archivedData(Value("x"))->chopped(1); }, "property list"},
        HostileCase{"notAPropertyList", [] { return QByteArray("streamtyped\x81\xe8\x03\x84\x01@"); },
                    "not a binary property list"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyedUnarchiver, WalksTheClassChainToTheFirstKnownClass)
{
    ArchiveBuilder b;
    // The reader does not know KQFancyArray and goes on to NSMutableArray, the next in the chain,
    // so the result is a mutable array. Had it passed on to NSArray, the result would be
    // immutable.
    b.add(b.dict({{"NS.objects", b.uids({3})}, {"$class", b.uid(2)}}));
    b.add(b.cls("KQFancyArray", {"KQFancyArray", "NSMutableArray", "NSArray", "NSObject"}));
    b.add(b.dict({{"NS.string", b.str("t")}, {"$class", b.uid(4)}}));
    b.add(b.dict({{"$classname", b.str("NSString")}}));  // a description with no chain
    QString error;
    const auto v = KeyedUnarchiver::unarchivedObject(b.finish(), QStringLiteral("root"), &error);
    ASSERT_TRUE(v) << error.toStdString();
    EXPECT_EQ(*v, Value(Array{"t"}));
    EXPECT_TRUE(v->isMutable());
}

TEST(KeyedUnarchiver, FieldsOfTheWrongTypeReadAsAbsent)
{
    ArchiveBuilder b;
    // Creating the class description first does not give it the first UID. UIDs follow the add()
    // calls, so it becomes 2, as the references to it expect.
    const quint32 arrayClass = b.cls("NSArray", {"NSArray", "NSObject"});
    b.add(b.dict({{"NS.objects", b.uids({3, 4, 5})}, {"$class", b.uid(2)}}));
    b.add(arrayClass);
    b.add(b.dict({{"NS.objects", b.str("not an array")}, {"$class", b.uid(2)}}));
    b.add(b.dict({{"NS.time", b.str("yesterday")}, {"$class", b.uid(6)}}));
    b.add(b.dict({{"NS.data", b.w.addInteger(1)}, {"$class", b.uid(7)}}));
    b.add(b.cls("NSDate", {"NSDate", "NSObject"}));
    b.add(b.cls("NSData", {"NSData", "NSObject"}));
    QString error;
    const auto v = KeyedUnarchiver::unarchivedObject(b.finish(), QStringLiteral("root"), &error);
    ASSERT_TRUE(v) << error.toStdString();
    // The fallbacks are an empty array for "NS.objects", the reference date for "NS.time" and
    // empty data for "NS.data". A wrong field type is thus no error, unlike a wrong class or
    // reference.
    EXPECT_EQ(*v, Value(Array{Array{}, Date::fromTimeIntervalSinceReferenceDate(0), QByteArray()}));
}

TEST(KeyedUnarchiver, SharedObjectsAreDecodedOnce)
{
    // 2^12 paths through 12 objects: within what the archive may expand to.
    QString error;
    // The class is at UID 1, the arrays at 2 to 13 and the string at 14. Every array holds the
    // next one twice, which makes 4096 ways down to the string.
    const auto v = KeyedUnarchiver::unarchivedObject(sharedShapes::doublingArrays(12), QStringLiteral("root"), &error);
    ASSERT_TRUE(v) << error.toStdString();
    Value x = *v;
    // Follows the first member through all 12 levels; the second is the same object, so one path
    // is enough.
    for (int i = 0; i < 12; ++i) {
        ASSERT_EQ(x.array().size(), 2);
        x = x[0];
    }
    EXPECT_EQ(x, Value("leaf"));
}

// Sharing that makes a small archive stand for an enormous value: each is
// refused, whatever the sharing pattern, before anything walks the value.
class OverSharedArchives : public ::testing::TestWithParam<HostileCase> {};

// On a failure only the size of the archive is printed. A description of the value would walk all
// of its repetitions, which is the very work the refusal is there to avoid.
TEST_P(OverSharedArchives, AreRefused)
{
    const HostileCase& c = GetParam();
    const QByteArray bytes = c.bytes();
    QString error;
    const auto v = KeyedUnarchiver::unarchivedObject(bytes, QStringLiteral("documentDict"), &error);
    EXPECT_FALSE(v) << bytes.size() << " bytes read";
    EXPECT_TRUE(error.contains(QString::fromLatin1(c.error))) << error.toStdString();
}

// Runs alternating between two dictionaries of many entries: the run table
// repeats them far beyond their bytes.
QByteArray runsRepeatingLargeDictionaries()
{
    // Written by KeyedArchiver and not by the builder: the archiver produces this archive without
    // complaint, and it is the reader that has to refuse it.
    const AttributedString s =
        kqtest::runsAlternatingBetween(kqtest::numberedDictionary(1000, 1), kqtest::numberedDictionary(1000, -1));
    return *KeyedArchiver::archivedData(Value(s), QStringLiteral("documentDict"));
}

// The same, with two small dictionaries sharing one paragraph style of many tab stops.
QByteArray runsRepeatingAParagraphStyleOfManyTabs()
{
    ParagraphStyle style;
    for (int i = 0; i < 2000; ++i)
        style.tabStops.push_back(TextTab{TextAlignment::Left, double(i)});
    // The same Value goes into both dictionaries. The differing "k" keeps the two unequal, so the
    // runs really alternate between two sets of attributes while the 2000 tab stops belong to one
    // style.
    const Value shared(style);
    const AttributedString s = kqtest::runsAlternatingBetween(Dictionary{{NSParagraphStyleAttributeName, shared}, {"k", 1}},
                                                              Dictionary{{NSParagraphStyleAttributeName, shared}, {"k", 2}});
    return *KeyedArchiver::archivedData(Value(s), QStringLiteral("documentDict"));
}

// The sizes are far past what the bytes could hold without sharing. 200 items with one text of
// 2^20 characters stand for about 210 million characters. 20 doubling levels give 1,048,576 paths,
// and 80 levels give 2^80, more than a 64-bit counter can hold. Even 80 levels are well within the
// nesting limit, so "too often" must come from the expansion check and not from the depth.
INSTANTIATE_TEST_SUITE_P(
    Keyed, OverSharedArchives,
    ::testing::Values(
        HostileCase{"oneItemListedManyTimes", [] { return sharedShapes::repeatedItem(100000, 1000); }, "too often"},
        HostileCase{"oneTextInManyItems", [] { return sharedShapes::sharedText(200, 1 << 20); }, "too often"},
        HostileCase{"doublingTree", [] { return sharedShapes::doublingArrays(20, "documentDict"); }, "too often"},
        HostileCase{"deepDoublingTree", [] { return sharedShapes::doublingArrays(80, "documentDict"); }, "too often"},
        HostileCase{"runsRepeatingLargeDictionaries", runsRepeatingLargeDictionaries, "too often"},
        HostileCase{"runsRepeatingAParagraphStyleOfManyTabs", runsRepeatingAParagraphStyleOfManyTabs, "too often"}),
    [](const auto& info) { return std::string(info.param.name); });

// Writing walks every occurrence (containers are never shared), so what is
// written of a value read from a file is in proportion to the bound the
// reader held it to.
TEST(KeyedArchiver, WritingBackTheLargestReadableSharedTreeStaysInProportion)
{
    const QByteArray tree = sharedShapes::doublingArrays(12);
    const auto v = KeyedUnarchiver::unarchivedObject(tree);
    ASSERT_TRUE(v);
    QString error;
    const auto written = KeyedArchiver::archivedData(*v, QStringLiteral("root"), &error);
    ASSERT_TRUE(written) << error.toStdString();
    // Written out, the 12 shared arrays become 1 + 2 + ... + 2048 = 4095 separate ones, while the
    // string "leaf" is stored once. The limit is taken from the size of the small original, so it
    // ties the output to what was read.
    EXPECT_LE(written->size(), 16 * ExpansionBudget::forDataSize(tree.size()));
    // The rewritten archive must also be accepted, and it has to give the same value although its
    // arrays are no longer shared.
    const auto again = KeyedUnarchiver::unarchivedObject(*written, QStringLiteral("root"), &error);
    ASSERT_TRUE(again) << error.toStdString();
    EXPECT_EQ(*again, *v);
}

// What the archiver writes reads back, however much the value shares: a
// document whose items repeat one long text (the same string, the same
// attributed string) may not be saved into a file that is then refused, nor
// may an array holding one font, colour or paragraph style of unusual size
// many times: the one object in memory is written as often as needed.
TEST(KeyedArchiver, ValuesSharingLargeObjectsReadBack)
{
    const QString text(10000, QLatin1Char('n'));
    const Value attributed(AttributedString(text, Dictionary{{"NSFont", "x"}}));
    Array items;
    // Every item carries the text three times: as itemText, as notesText and inside the attributed
    // string. That is 300 x 3 x 10,000 = 9 million characters drawn from one string.
    for (int i = 0; i < 300; ++i)
        items.append(Dictionary{{"itemText", text}, {"itemTextAttributed", attributed}, {"notesText", text}});
    const QString longName(1000, QLatin1Char('f'));
    ParagraphStyle manyTabs;
    for (int i = 0; i < 1000; ++i)
        manyTabs.tabStops.push_back(TextTab{TextAlignment::Left, double(i)});
    // Puts one value into an array 1000 times. With a name of 1000 characters that is a million
    // characters, and with the 1000 tab stops a million stops.
    auto many = [](const Value& v) { return Value(Array(std::vector<Value>(1000, v))); };
    for (const Value& value : {Value(Dictionary{{"outlineContent", items}}), many(Font::fontWithName(longName, 12)),
                               many(Color::colorWithCatalogName(longName, longName, Color::blackColor())),
                               many(manyTabs)}) {
        QString error;
        const auto written = KeyedArchiver::archivedData(value, QStringLiteral("root"), &error);
        ASSERT_TRUE(written) << error.toStdString();
        const auto again = KeyedUnarchiver::unarchivedObject(*written, QStringLiteral("root"), &error);
        ASSERT_TRUE(again) << error.toStdString();
        EXPECT_EQ(*again, value);
    }
}

TEST(KeyedUnarchiver, AcceptsDuplicatedAndUnreferencedObjects)
{
    ArchiveBuilder b;
    // UID 3 is listed twice, and UID 4 is a separate string with the same text. Repeated
    // references and equal objects are both allowed.
    b.add(b.dict({{"NS.objects", b.uids({3, 4, 3})}, {"$class", b.uid(2)}}));
    b.add(b.cls("NSArray", {"NSArray", "NSObject"}));
    b.add(b.str("same"));
    b.add(b.str("same"));
    // The table ends at UID 6, so 77 does not exist. Decoding must start from the root and leave
    // this entry alone; checking the whole table would refuse the archive.
    b.add(b.uid(77));  // never referenced
    b.add(b.w.addBoolean(true));
    const auto v = KeyedUnarchiver::unarchivedObject(b.finish());
    ASSERT_TRUE(v);
    EXPECT_EQ(*v, Value(Array{"same", "same", "same"}));
}

// Every truncation and every single-bit flip of real archives: each either
// decodes or fails with a text.
TEST(KeyedUnarchiver, SurvivesTruncatedAndBitFlippedArchives)
{
    for (const char* name : {"mw-NSMutableAttributedString.plist", "scf-NSMutableAttributedString.archive",
                             "mw-simpleDict.plist"}) {
        QFile f(QStringLiteral(KQ_SAMPLES_DIR "/keyed/") + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        int decoded = 0;
        // Either outcome is accepted for damaged input, but a refusal without a text is a failure.
        // Successful decodes are counted for the check at the end.
        auto attempt = [&](const QByteArray& input) {
            QString error;
            if (KeyedUnarchiver::unarchivedObject(input, QStringLiteral("root"), &error))
                ++decoded;
            else
                EXPECT_FALSE(error.isEmpty());
        };
        // Starts with no bytes at all and stops one byte short of the complete archive.
        for (qsizetype n = 0; n < bytes.size(); ++n)
            attempt(bytes.left(n));
        for (qsizetype i = 0; i < bytes.size(); ++i)
            for (int bit = 0; bit < 8; ++bit) {
                // Flips are made on a fresh copy, so exactly one bit differs from the original in
                // each attempt.
                QByteArray flipped = bytes;
                flipped[i] = char(flipped[i] ^ (1 << bit));
                attempt(flipped);
            }
        // Without this check, a reader that refused everything would pass.
        EXPECT_GT(decoded, 0) << name << ": some flips (inside strings and numbers) still decode";
    }
}

TEST(KeyedUnarchiver, RelativeUrlIsResolvedAgainstItsBase)
{
    ArchiveBuilder b;
    // UID 1 takes its base from UID 3 and its relative part from UID 5. UID 3 is a URL object too,
    // so the base has to be decoded before this one can be resolved.
    b.add(b.dict({{"NS.base", b.uid(3)}, {"NS.relative", b.uid(5)}, {"$class", b.uid(2)}}));
    b.add(b.cls("NSURL", {"NSURL", "NSObject"}));
    // A base of UID 0 means there is none, and the relative string is then the whole address. Nil
    // is allowed in this field, while as an array member it is refused.
    b.add(b.dict({{"NS.base", b.uid(0)}, {"NS.relative", b.uid(4)}, {"$class", b.uid(2)}}));
    b.add(b.str("https://example.com/dir/"));
    b.add(b.str("page.html"));
    QString error;
    const auto v = KeyedUnarchiver::unarchivedObject(b.finish(), QStringLiteral("root"), &error);
    ASSERT_TRUE(v) << error.toStdString();
    ASSERT_TRUE(v->url());
    // The slash that ends the base matters: without it, "page.html" would replace "dir" instead of
    // being placed below it.
    EXPECT_EQ(v->url()->absoluteString(), QStringLiteral("https://example.com/dir/page.html"));
}

TEST(KeyedUnarchiver, InvalidUrlFails)
{
    ArchiveBuilder b;
    b.add(b.dict({{"NS.base", b.uid(0)}, {"NS.relative", b.uid(3)}, {"$class", b.uid(2)}}));
    b.add(b.cls("NSURL", {"NSURL", "NSObject"}));
    // The archive is in order and the field is a string, so it is the text, with its spaces, that
    // has to be refused. The decode must fail rather than give an empty URL.
    b.add(b.str("not a url at all"));
    QString error;
    EXPECT_FALSE(KeyedUnarchiver::unarchivedObject(b.finish(), QStringLiteral("root"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("URL"))) << error.toStdString();
}

// Archivers and unarchivers keep no shared state: several threads at once
// get the same bytes and values.
TEST(KeyedArchiver, SeveralThreadsAtOnce)
{
    Value document(Dictionary{{"outlineContent", Array{Dictionary{{"itemText", "a"}}, Dictionary{{"itemText", "b"}}}},
                              {"title", "Threads"}});
    // Made before the threads start, as the reference that all of them compare with. Threads only
    // read it and the document.
    const QByteArray expected = *KeyedArchiver::archivedData(document, QStringLiteral("documentDict"));
    std::vector<std::thread> threads;
    // Atomic because all four threads may count a failure at the same moment.
    std::atomic<int> failures{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                const auto bytes = KeyedArchiver::archivedData(document, QStringLiteral("documentDict"));
                // The test for missing bytes comes first, since the other two read through the
                // optional. All three have to hold in each of the 4 x 200 = 800 passes.
                if (!bytes || *bytes != expected ||
                    KeyedUnarchiver::unarchivedObject(*bytes, QStringLiteral("documentDict")) != document)
                    ++failures;
            }
        });
    // Joining has to come before the count is read, as only then is it final. The threads also use
    // local variables by reference, and destroying a std::thread that is still joinable ends the
    // program.
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(failures.load(), 0);
}

}  // namespace
