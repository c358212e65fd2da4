/*
 * Checks how fonts, colours, paragraph styles and attributed strings pass through KeyedArchiver
 * and KeyedUnarchiver. Stored sample archives are decoded and compared with values built in code,
 * and freshly written archives are turned into object tables by the PlistDump helpers and compared
 * as text. Builder assembles archives object by object, for key forms and damaged input that our
 * archiver is not asked to write. The last tests archive long arrays of repeated and nearly equal
 * values and read them back, so that a reader which reuses earlier results cannot mix them up.
 */
#include "PlistDump.h"

#include "platform/core/keyed/BinaryPropertyList.h"
#include "platform/core/keyed/BinaryPropertyListWriter.h"
#include "platform/core/keyed/KeyedArchiver.h"
#include "platform/core/keyed/KeyedUnarchiver.h"
#include "platform/core/text/AttributedString.h"
#include "platform/core/text/Color.h"
#include "platform/core/text/Font.h"
#include "platform/core/text/ParagraphStyle.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <plist/plist.h>

#include <cstdlib>
#include <functional>

using namespace platform;

namespace {

// A file that cannot be opened is reported here with its path, and the caller goes on with empty
// bytes, so its own checks fail as well.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

QByteArray keyedSample(const char* name)
{
    // KQ_SAMPLES_DIR has to be a string literal set by the build, because it is joined with the
    // next literal at compile time.
    return readFile(QStringLiteral(KQ_SAMPLES_DIR "/keyed/") + QString::fromLatin1(name));
}

// Text for failure messages: one line per run with its length and attributes. simplified() folds
// the line breaks of a description into spaces, which keeps each run on its line.
std::string runsText(const AttributedString& s)
{
    std::string out;
    for (const AttributeRun& r : s.runs())
        out += std::to_string(r.length) + " " + Value(r.attributes).description().simplified().toStdString() + "\n";
    return out;
}

// --- Samples written by the original platform ------------------------------------

TEST(KeyedRichTextSamples, AttributedStringWithRunTable)
{
    const Dictionary none;
    const Dictionary helvetica{{"Font", "Helvetica"}, {"Size", Value::int64(123)}};
    const Dictionary times{{"Font", "Times"}, {"Size", Value::int64(456)}};
    // The run lengths add up to the ten characters of the text: 1 + 1 + 4 + 2 + 1 + 1. The first
    // and last runs carry no attributes and must still be present as runs.
    const std::vector<AttributeRun> expected{{1, none}, {1, helvetica}, {4, times},
                                             {2, helvetica}, {1, times}, {1, none}};
    for (const char* name : {"scf-NSAttributedString.archive", "scf-NSMutableAttributedString.archive"}) {
        QString error;
        const auto v = KeyedUnarchiver::unarchivedObject(keyedSample(name), QStringLiteral("root"), &error);
        ASSERT_TRUE(v) << name << ": " << error.toStdString();
        const auto* s = v->as<AttributedString>();
        ASSERT_TRUE(s) << name;
        EXPECT_EQ(s->string(), QStringLiteral("0123456789"));
        EXPECT_EQ(s->runs(), expected) << runsText(*s);
        // The expected mutability comes from the sample's file name. It is checked on the Value
        // and on the object inside it, since both answer the question.
        const bool isMutable = QByteArray(name).contains("Mutable");
        EXPECT_EQ(v->isMutable(), isMutable) << name;
        EXPECT_EQ(s->isMutable(), isMutable) << name;
    }
}

TEST(KeyedRichTextSamples, ModernColourFormInAnAttributedString)
{
    QString error;
    const auto v = KeyedUnarchiver::unarchivedObject(keyedSample("mw-NSMutableAttributedString.plist"),
                                                     QStringLiteral("root"), &error);
    ASSERT_TRUE(v) << error.toStdString();
    const auto* s = v->as<AttributedString>();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->string(), QStringLiteral("firstsecondthird"));
    // "first" is the red run of 5 characters. "secondthird" has no attributes and must come back
    // as a single run of 11, which makes 16 in all.
    const std::vector<AttributeRun> expected{
        {5, Dictionary{{NSForegroundColorAttributeName, Value(Color::colorWithSRGBRed(1, 0, 0, 1))}}},
        {11, Dictionary{}}};
    EXPECT_EQ(s->runs(), expected) << runsText(*s);
}

// Fonts and catalog colours inside a compiled interface file, decoded one by one.
TEST(KeyedRichTextSamples, FontAndCatalogColoursOfAnInterfaceFile)
{
    // The uid of each case is a position in this file's $objects table. withRootUid() makes that
    // object the root, so the rest of the interface file, with classes this reader may not know,
    // need not be decoded.
    const QByteArray nib = keyedSample("desktoppoems-FOFloater-keyedobjects.nib");
    struct Case {
        quint64 uid;
        Value expected;
    };
    const Case cases[] = {
        {17, Value(Font::fontWithName(QStringLiteral("LucidaGrande"), 13))},
        {20, Value(Color::colorWithCatalogName(QStringLiteral("System"), QStringLiteral("controlColor"),
                                               Color::colorWithCalibratedWhite(0.6666666667, 1)))},
        {25, Value(Color::colorWithCatalogName(QStringLiteral("System"), QStringLiteral("controlTextColor"),
                                               Color::colorWithCalibratedWhite(0, 1)))},
    };
    for (const Case& c : cases) {
        QString error;
        const auto v = KeyedUnarchiver::unarchivedObject(kqtest::withRootUid(nib, c.uid), QStringLiteral("root"), &error);
        ASSERT_TRUE(v) << c.uid << ": " << error.toStdString();
        EXPECT_EQ(*v, c.expected) << v->description().toStdString();
        // The cases mix fonts and colours, so this part runs for colours alone. It looks at the
        // catalog name and at the fallback colour directly, which gives a clearer failure than the
        // comparison of the whole value.
        if (const auto* color = v->as<Color>()) {
            EXPECT_EQ(color->catalogNameComponent(), QStringLiteral("System"));
            EXPECT_EQ(color->resolved(), c.expected.as<Color>()->resolved());
        }
    }
}

// Terminal profiles keep keyed colours and fonts as data inside an XML property list.
TEST(KeyedRichTextSamples, ColoursAndFontsOfTerminalProfiles)
{
    struct Case {
        const char* file;
        const char* key;
        Value expected;
    };
    const Case cases[] = {
        {"Mathias.terminal", "ANSIBlackColor", Value(Color::colorWithCalibratedRed(0, 0, 0, 1))},
        {"Mathias.terminal", "ANSIBlueColor", Value(Color::colorWithCalibratedRed(0.7686274648, 0.5529412031, 1, 1))},
        {"Mathias.terminal", "BackgroundColor", Value(Color::colorWithCalibratedWhite(0, 1))},
        {"Mathias.terminal", "CursorColor", Value(Color::colorWithCalibratedWhite(0.30241936, 1))},
        {"Mathias.terminal", "Font", Value(Font::fontWithName(QStringLiteral("Monaco"), 13))},
        {"Solarized-Dark-xterm-256color.terminal", "Font",
         Value(Font::fontWithName(QStringLiteral("Menlo-Regular"), 13))},
        {"Solarized-Dark-xterm-256color.terminal", "BackgroundColor",
         Value(Color::colorWithCalibratedRed(0.01592440531, 0.1265209168, 0.1596960127, 1))},
    };
    for (const Case& c : cases) {
        const QByteArray xml = readFile(QStringLiteral(KQ_SAMPLES_DIR "/terminal-profiles/") + QString::fromLatin1(c.file));
        plist_t root = nullptr;
        plist_from_xml(xml.constData(), uint32_t(xml.size()), &root);
        ASSERT_TRUE(root) << c.file;
        // The node belongs to root and is not freed on its own. Freeing root further down ends its
        // life too.
        plist_t node = plist_dict_get_item(root, c.key);
        ASSERT_TRUE(node) << c.key;
        char* bytes = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &bytes, &length);
        // Copies the bytes, because both the buffer from libplist and the tree are released before
        // the archive is decoded.
        const QByteArray archive(bytes, qsizetype(length));
        std::free(bytes);
        plist_free(root);
        QString error;
        const auto v = KeyedUnarchiver::unarchivedObject(archive, QStringLiteral("root"), &error);
        ASSERT_TRUE(v) << c.key << ": " << error.toStdString();
        EXPECT_EQ(*v, c.expected) << c.file << " " << c.key << ": " << v->description().toStdString();
    }
}

// --- Layout of what we write ------------------------------------------------------

QStringList tableOf(const Value& v)
{
    QString error;
    const auto bytes = KeyedArchiver::archivedData(v, QStringLiteral("root"), &error);
    EXPECT_TRUE(bytes) << error.toStdString();
    return bytes ? kqtest::keyedObjectTable(*bytes) : QStringList();
}

// Our bytes for the sample's value number the same objects the same way; only
// the colour's calibrated copy (converted by identity here) and the bytes of
// the ICC profile differ.
TEST(KeyedRichTextLayout, SameObjectTableAsTheOriginalForAColouredText)
{
    const QByteArray theirs = keyedSample("mw-NSMutableAttributedString.plist");
    const auto value = KeyedUnarchiver::unarchivedObject(theirs);
    ASSERT_TRUE(value);
    const auto ours = KeyedArchiver::archivedData(*value);
    ASSERT_TRUE(ours);
    // Blanks the hex digits of NSRGB and replaces each object that is nothing but data by a fixed
    // word. The number and position of such objects, and each UID that refers to them, are still
    // compared exactly.
    auto masked = [](QStringList table) {
        for (QString& line : table) {
            line.replace(QRegularExpression(QStringLiteral("\"NSRGB\": <[0-9a-f]*>")), QStringLiteral("\"NSRGB\": <>"));
            if (line.startsWith(u'<'))
                line = QStringLiteral("<data>");
        }
        return table.join(u'\n').toStdString();
    };
    EXPECT_EQ(masked(kqtest::keyedObjectTable(*ours)), masked(kqtest::keyedObjectTable(theirs)));
}

// Each case archives one colour and looks for fragments in its joined object table. The hex in the
// calibrated case is the text "0.2431372553 " followed by half a byte, the 3 that starts the next
// digit, so the fragment ends in the middle of a byte on purpose. Lengths are passed explicitly
// where the stored text ends in a zero byte, as in "1 0 0 0.5" with 10 bytes; the sRGB components
// are expected without that byte.
TEST(KeyedRichTextLayout, ColourForms)
{
    struct Case {
        const char* name;
        Value color;
        QStringList contains;
    };
    const Case cases[] = {
        {"calibrated", Value(Color::colorWithCalibratedRed(0.2431372553, 0.2431372553, 0.2431372553, 1)),
         {"\"NSColorSpace\": 1", "\"NSRGB\": <302e32343331333732353533203"}},
        {"device with alpha", Value(Color::colorWithDeviceRed(1, 0, 0, 0.5)),
         {"\"NSColorSpace\": 2", QStringLiteral("\"NSRGB\": <%1>").arg(QString::fromLatin1(QByteArray("1 0 0 0.5\0", 10).toHex()))}},
        {"white", Value(Color::colorWithCalibratedWhite(0, 1)),
         {"\"NSColorSpace\": 3", QStringLiteral("\"NSWhite\": <%1>").arg(QString::fromLatin1(QByteArray("0\0", 2).toHex()))}},
        {"device white", Value(Color::colorWithDeviceWhite(1, 1)), {"\"NSColorSpace\": 4"}},
        {"sRGB", Value(Color::colorWithSRGBRed(1, 0, 0, 1)),
         {"\"NSColorSpace\": 1", QStringLiteral("\"NSComponents\": <%1>").arg(QString::fromLatin1(QByteArray("1 0 0 1").toHex())),
          "\"NSCustomColorSpace\": UID(2)", "\"NSID\": 7", "\"NSICC\": UID(3)", "NSColorSpace\", \"NSObject\"]"}},
        {"catalog", Value(Color::windowFrameColor()),
         {"\"NSColorSpace\": 6", "\"NSCatalogName\": UID(2)", "\"System\"", "\"windowFrameColor\"", "\"NSColor\": UID(4)"}},
    };
    for (const Case& c : cases) {
        // Lines are joined, so a fragment may be found in any object of the table, not just in the
        // colour's own dictionary.
        const QString table = tableOf(c.color).join(u'\n');
        for (const QString& part : c.contains)
            EXPECT_TRUE(table.contains(part)) << c.name << ": no " << part.toStdString() << " in\n" << table.toStdString();
    }
}

// Pins the numbering of objects as well as the keys. The font is object 1, its name object 2 and
// its class object 3, so the class is numbered after the values. Changing the order in which
// fields are encoded shifts these UIDs and fails the test, even when the archive still reads back
// correctly.
TEST(KeyedRichTextLayout, FontAndAttributedStringForms)
{
    const QStringList font = tableOf(Value(Font::fontWithName(QStringLiteral("Helvetica-Bold"), 13)));
    // The size is a real in the API but shows as 13, since the dump drops trailing zeros. value()
    // yields an empty string when the table is too short, so that case fails the comparison
    // instead of reading out of range.
    EXPECT_EQ(font.value(1), QStringLiteral("{\"$class\": UID(3), \"NSName\": UID(2), \"NSSize\": 13, \"NSfFlags\": 16}"));
    EXPECT_EQ(font.value(2), QStringLiteral("\"Helvetica-Bold\""));

    // No attributes key for an empty text; the dictionary itself for one run;
    // an array and a run table (in UTF-16 units) for several.
    EXPECT_EQ(tableOf(Value(AttributedString())).value(1), QStringLiteral("{\"$class\": UID(3), \"NSString\": UID(2)}"));
    // With one run, NSAttributes refers straight to the dictionary at 3. The objects of that
    // dictionary are numbered before the attributed string's class, which is why the class is 7
    // here and 3 for the empty text.
    const QStringList one = tableOf(Value(AttributedString(QStringLiteral("x"), Dictionary{{"NSUnderline", 1}})));
    EXPECT_EQ(one.value(1), QStringLiteral("{\"$class\": UID(7), \"NSAttributes\": UID(3), \"NSString\": UID(2)}"));
    EXPECT_TRUE(one.value(3).contains(QStringLiteral("\"NS.keys\": [UID(4)]")));

    // The literal is split because a hex escape takes in as many hex digits as follow: "\x80ab"
    // would be read as one escape. The emoji takes two UTF-16 units, so the text is four units
    // long.
    AttributedString many(QString::fromUtf8("\xf0\x9f\x98\x80" "ab"));
    many.addAttribute(QStringLiteral("NSUnderline"), Value(1), Range{0, 2});
    // Leaves unit 2, the letter a, without the underline. The runs are then 2, 1 and 1 units long.
    many.addAttribute(QStringLiteral("NSUnderline"), Value(1), Range{3, 1});
    const QStringList table = tableOf(Value(many.mutableCopy()));
    const QString all = table.join(u'\n');
    // Pairs of run length and dictionary index: 02 00 is the underlined emoji, 01 01 the plain a,
    // 01 00 the underlined b. The third run points back to dictionary 0, so equal attributes are
    // stored once.
    EXPECT_TRUE(all.contains(QStringLiteral("\"NS.data\": <020001010100>"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("\"NS.string\": \"")) ) << "a mutable text keeps a mutable string";
    // Mutability reaches the parts too: the run table and the array of dictionaries are written
    // with their mutable classes along with the text.
    EXPECT_TRUE(all.contains(QStringLiteral("\"$classname\": \"NSMutableAttributedString\"")));
    EXPECT_TRUE(all.contains(QStringLiteral("\"$classname\": \"NSMutableData\"")));
    EXPECT_TRUE(all.contains(QStringLiteral("\"$classname\": \"NSMutableArray\"")));
}

// No file of the original with a paragraph style is known: we read every key
// the descriptions of the format name, and write only the ones they agree on.
TEST(KeyedRichTextLayout, ParagraphStyleWritesOnlyAgreedKeysAndOnlyNonDefaults)
{
    // Three properties are set, and just the alignment may appear in the output.
    ParagraphStyle style;
    style.alignment = TextAlignment::Center;
    style.baseWritingDirection = WritingDirection::RightToLeft;
    style.headerLevel = 2;
    const QString table = tableOf(Value(style)).join(u'\n');
    // The braces belong to the expected text, so this match also proves that the style's
    // dictionary has no other key.
    EXPECT_TRUE(table.contains(QStringLiteral("{\"$class\": UID(2), \"NSAlignment\": 2}"))) << table.toStdString();
    EXPECT_FALSE(table.contains(QStringLiteral("NSWritingDirection")));
    EXPECT_FALSE(table.contains(QStringLiteral("NSHeaderLevel")));
    EXPECT_FALSE(table.contains(QStringLiteral("NSTabStops"))) << "default tab stops are left out";
    EXPECT_TRUE(table.contains(QStringLiteral("[\"NSParagraphStyle\", \"NSObject\"]")));

    ParagraphStyle tabs;
    // Right is written as 1 and Center, in the style above, as 2. Reading has to use the same
    // numbers.
    tabs.tabStops = {TextTab{TextAlignment::Right, 50}};
    const QString withTabs = tableOf(Value(tabs)).join(u'\n');
    EXPECT_TRUE(withTabs.contains(QStringLiteral("\"NSLocation\": 50, \"NSTextAlignment\": 1"))) << withTabs.toStdString();
    EXPECT_TRUE(withTabs.contains(QStringLiteral("[\"NSTextTab\", \"NSObject\"]")));
}

// --- Reading hand-made archives ------------------------------------------------------

// A keyed archive whose objects a case writes itself, root at UID 1.
class Builder {
public:
    // Puts $null at position 0. A reference to UID 0 therefore means nil, and the first object
    // given to add() gets UID 1, which finish() names as the root.
    Builder() { objects.push_back(w.addString(QStringLiteral("$null"))); }
    // The short methods return indices into the property list being written. These are not UIDs:
    // an index goes into dict() or add(), while a reference between archived objects is made with
    // u().
    quint32 s(const char* v) { return w.addString(QString::fromUtf8(v)); }
    quint32 u(quint64 v) { return w.addUid(v); }
    quint32 i(qint64 v) { return w.addInteger(v); }
    quint32 d(double v) { return w.addDouble(v); }
    quint32 data(const QByteArray& v) { return w.addData(v); }
    // An array of references, as NS.keys and NS.objects hold them. The list takes UIDs, which may
    // belong to objects added later.
    quint32 uids(std::initializer_list<quint64> list)
    {
        std::vector<quint32> refs;
        for (quint64 x : list)
            refs.push_back(w.addUid(x));
        return w.addArray(refs);
    }
    // Values are indices the caller already got from the writer. Entries are written in the order
    // given, and nothing looks for duplicate keys.
    quint32 dict(std::initializer_list<std::pair<const char*, quint32>> entries)
    {
        std::vector<quint32> keys, values;
        for (const auto& [k, v] : entries) {
            keys.push_back(s(k));
            values.push_back(v);
        }
        return w.addDictionary(keys, values);
    }
    // A class description with NSObject as its sole parent. It gets no UID until it is passed to
    // add(), and $class must then refer to that UID.
    quint32 cls(const char* name)
    {
        return dict({{"$classname", s(name)}, {"$classes", w.addArray({s(name), s("NSObject")})}});
    }
    // Enters an object in $objects and returns its UID. Most tests ignore the result and write the
    // numbers by hand, so adding or moving an add() call means renumbering the u() and uids()
    // references around it.
    quint64 add(quint32 plistIndex)
    {
        objects.push_back(plistIndex);
        return objects.size() - 1;
    }
    // Call it once and last: the $objects array is written here from what add() has collected, and
    // later additions would not be in it.
    QByteArray finish()
    {
        return w.finish(dict({{"$version", i(100000)},
                              {"$objects", w.addArray(objects)},
                              {"$archiver", s("NSKeyedArchiver")},
                              {"$top", dict({{"root", u(1)}})}}));
    }
    // Public, so that a case can write kinds without a short method, such as a 32-bit real.
    BinaryPropertyListWriter w;
    std::vector<quint32> objects;
};

TEST(KeyedRichTextReading, ParagraphStyleReadsEveryNamedKey)
{
    Builder b;
    // The numbers at the ends of the lines are the UIDs. The style mixes integers, a double and a
    // 32-bit real on purpose, and has one unknown key that must be skipped without an error.
    b.add(b.dict({{"NSAlignment", b.i(1)},
                  {"NSLineBreakMode", b.i(4)},
                  {"NSWritingDirection", b.i(2)},
                  {"NSHeadIndent", b.d(12)},
                  {"NSTailIndent", b.w.addFloat32(-4)},
                  {"NSHeaderLevel", b.i(3)},
                  {"NSAllowsTighteningForTruncation", b.i(1)},
                  {"NSTabStops", b.u(3)},
                  {"NSSomethingNewer", b.s("ignored")},
                  {"$class", b.u(2)}}));                                        // 1
    b.add(b.cls("NSParagraphStyle"));                                           // 2
    b.add(b.dict({{"NS.objects", b.uids({4, 5})}, {"$class", b.u(6)}}));       // 3
    // The two tabs name their alignment under different keys. NSType 2 has to read as Center and
    // NSTextAlignment 1 as Right, and the tabs must keep the order of NS.objects.
    b.add(b.dict({{"NSLocation", b.d(28)}, {"NSType", b.i(2)}, {"$class", b.u(7)}}));           // 4: older form
    b.add(b.dict({{"NSLocation", b.d(56)}, {"NSTextAlignment", b.i(1)}, {"$class", b.u(7)}}));  // 5
    b.add(b.cls("NSArray"));                                                    // 6
    b.add(b.cls("NSTextTab"));                                                  // 7
    QString error;
    const auto v = KeyedUnarchiver::unarchivedObject(b.finish(), QStringLiteral("root"), &error);
    ASSERT_TRUE(v) << error.toStdString();
    const auto* p = v->as<ParagraphStyle>();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->alignment, TextAlignment::Right);
    EXPECT_EQ(p->lineBreakMode, LineBreakMode::TruncatingTail);
    EXPECT_EQ(p->baseWritingDirection, WritingDirection::RightToLeft);
    EXPECT_EQ(p->headIndent, 12);
    EXPECT_EQ(p->tailIndent, -4);
    EXPECT_EQ(p->headerLevel, 3);
    EXPECT_TRUE(p->allowsDefaultTighteningForTruncation);
    EXPECT_EQ(p->tabStops, (std::vector<TextTab>{{TextAlignment::Center, 28}, {TextAlignment::Right, 56}}));
}

TEST(KeyedRichTextReading, AbsentTabStopsAreTheDefaultAndNilMeansNone)
{
    for (bool nil : {false, true}) {
        Builder b;
        // A key that refers to UID 0 and a missing key are different input: the first gives an
        // empty list, the second the default stops. A reader that treats nil like an absent key
        // fails the first case.
        if (nil)
            b.add(b.dict({{"NSTabStops", b.u(0)}, {"$class", b.u(2)}}));
        else
            b.add(b.dict({{"$class", b.u(2)}}));
        b.add(b.cls("NSParagraphStyle"));
        const auto v = KeyedUnarchiver::unarchivedObject(b.finish());
        ASSERT_TRUE(v);
        EXPECT_EQ(v->as<ParagraphStyle>()->tabStops, nil ? std::vector<TextTab>{} : ParagraphStyle::defaultTabStops());
    }
}

// One damaged archive and a part of the message it must cause. The bytes come from a function, so
// an archive is built when its test runs and not while the tests are being registered. The name
// becomes part of the test's name, so it must be unique and hold just letters, digits and
// underscores.
struct BadRichText {
    const char* name;
    std::function<QByteArray()> bytes;
    const char* error;
};

class HostileRichText : public ::testing::TestWithParam<BadRichText> {};

// Decoding has to return no value and say why. The description is evaluated just when the first
// expectation fails, which is when v does hold a value, so the dereference is valid there.
TEST_P(HostileRichText, FailsWithAnErrorText)
{
    QString error;
    const auto v = KeyedUnarchiver::unarchivedObject(GetParam().bytes(), QStringLiteral("root"), &error);
    EXPECT_FALSE(v) << v->description().toStdString();
    EXPECT_TRUE(error.contains(QString::fromLatin1(GetParam().error))) << error.toStdString();
}

// An attributed string "abc" with one empty attribute dictionary and the given run table.
QByteArray attributedWithRuns(const QByteArray& table, std::initializer_list<quint64> dictionaries = {4})
{
    // The table is a row of pairs, run length then index into the dictionaries. Each number is
    // stored with seven bits to a byte, lowest first, and the high bit set while more bytes
    // follow. The numbers in dictionaries are UIDs: 4 is the empty dictionary below, and 2 would
    // be the text.
    Builder b;
    b.add(b.dict({{"NSString", b.u(2)}, {"NSAttributes", b.u(3)}, {"NSAttributeInfo", b.u(6)}, {"$class", b.u(8)}}));
    b.add(b.s("abc"));                                                               // 2
    b.add(b.dict({{"NS.objects", b.uids(dictionaries)}, {"$class", b.u(7)}}));       // 3
    b.add(b.dict({{"NS.keys", b.uids({})}, {"NS.objects", b.uids({})}, {"$class", b.u(5)}}));  // 4
    b.add(b.cls("NSDictionary"));                                                    // 5
    b.add(b.data(table));                                                            // 6
    b.add(b.cls("NSMutableArray"));                                                  // 7
    b.add(b.cls("NSAttributedString"));                                              // 8
    return b.finish();
}

// A colour archive with the fields a case supplies. The callback receives the Builder because its
// values must be written by the same writer whose indices are used here. It is a plain function
// pointer, so the lambdas passed in cannot capture anything.
QByteArray colorWith(std::vector<std::pair<const char*, quint32>> (*fields)(Builder&))
{
    Builder b;
    // Reserves UID 1 for the colour, so that its class lands on UID 2 before the fields are known.
    b.add(0);  // replaced below
    b.add(b.cls("NSColor"));
    auto entries = fields(b);
    std::vector<quint32> keys, values;
    for (const auto& [k, v] : entries) {
        keys.push_back(b.s(k));
        values.push_back(v);
    }
    keys.push_back(b.s("$class"));
    values.push_back(b.u(2));
    // Swaps the placeholder for the finished dictionary. The index changes, but the position in
    // objects, and so the UID, stays 1.
    b.objects[1] = b.w.addDictionary(keys, values);
    return b.finish();
}

// The text has 3 characters. 0400 covers 4 and 0200 just 2. Nine ff bytes and 01 give 2^64 - 1,
// which still fits and must be refused as too long without wrapping in a sum; one more ff goes
// beyond 64 bits. 0380 ends on a byte that announces another. 0305 asks for dictionary 5 where
// there is one, and 0300 is a good table whose dictionary is the text object.
INSTANTIATE_TEST_SUITE_P(
    Keyed, HostileRichText,
    ::testing::Values(
        BadRichText{"runsLongerThanText", [] { return attributedWithRuns(QByteArray::fromHex("0400")); }, "longer"},
        BadRichText{"runsShorterThanText", [] { return attributedWithRuns(QByteArray::fromHex("0200")); }, "run"},
        BadRichText{"hugeRunLength",
                    [] { return attributedWithRuns(QByteArray::fromHex("ffffffffffffffffff0100")); }, "longer"},
        BadRichText{"runTableBeyond64Bits",
                    [] { return attributedWithRuns(QByteArray::fromHex("ffffffffffffffffffff0100")); }, "damaged"},
        BadRichText{"unterminatedRunTable", [] { return attributedWithRuns(QByteArray::fromHex("0380")); }, "damaged"},
        BadRichText{"runRefersToMissingDictionary",
                    [] { return attributedWithRuns(QByteArray::fromHex("0305")); }, "missing dictionary"},
        BadRichText{"attributesAreNoDictionaries",
                    [] { return attributedWithRuns(QByteArray::fromHex("0300"), {2}); }, "not dictionaries"},
        BadRichText{"attributedStringWithoutText",
                    [] {
                        Builder b;
                        // UID 0 is $null, so the key is present and its value is nil.
                        b.add(b.dict({{"NSString", b.u(0)}, {"$class", b.u(2)}}));
                        b.add(b.cls("NSAttributedString"));
                        return b.finish();
                    },
                    "without its text"},
        BadRichText{"colourWithoutSpace", [] { return colorWith([](Builder& b) {
                        // Components alone do not say how to read them, so the missing
                        // NSColorSpace is an error and no default is taken.
                        return std::vector<std::pair<const char*, quint32>>{{"NSRGB", b.data("1 0 0")}};
                    }); },
                    "without a colour space"},
        BadRichText{"patternColour", [] { return colorWith([](Builder& b) {
                        // The message must contain the number of the colour space that was
                        // refused.
                        return std::vector<std::pair<const char*, quint32>>{{"NSColorSpace", b.i(10)}};
                    }); },
                    "colour space 10"},
        BadRichText{"fontWithoutName",
                    [] {
                        Builder b;
                        b.add(b.dict({{"NSSize", b.d(12)}, {"$class", b.u(2)}}));
                        b.add(b.cls("NSFont"));
                        return b.finish();
                    },
                    "without a name"},
        BadRichText{"colourSpaceOnItsOwn",
                    [] {
                        Builder b;
                        // The root itself is a colour space, which is accepted just as a part of a
                        // colour.
                        b.add(b.dict({{"NSID", b.i(7)}, {"$class", b.u(2)}}));
                        b.add(b.cls("NSColorSpace"));
                        return b.finish();
                    },
                    "outside of its container"},
        BadRichText{"tabStopsOfAnotherClass",
                    [] {
                        Builder b;
                        b.add(b.dict({{"NSTabStops", b.u(3)}, {"$class", b.u(2)}}));
                        b.add(b.cls("NSParagraphStyle"));
                        // Object 3 stands where an array is expected, but its class at UID 4 is
                        // NSTextTab. The message has to name the class that was found.
                        b.add(b.dict({{"$class", b.u(4)}}));
                        b.add(b.cls("NSTextTab"));
                        return b.finish();
                    },
                    "tab stops of class NSTextTab"},
        BadRichText{"colourWhoseFallbackIsItself",
                    [] {
                        Builder b;
                        // NSColor refers to UID 1, the colour being decoded. Following it without
                        // a check would recurse forever, so the reader has to notice the object is
                        // still in progress.
                        b.add(b.dict({{"NSColorSpace", b.i(6)}, {"NSColor", b.u(1)}, {"$class", b.u(2)}}));
                        b.add(b.cls("NSColor"));
                        return b.finish();
                    },
                    "cycle"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyedRichTextReading, OddButHarmlessFormsStillRead)
{
    // CMYK (no such colours here) turns into device RGB; components may be
    // missing or malformed and read as 0 (alpha 1).
    struct Case {
        qint64 space;
        const char* key;
        QByteArray text;
        Value expected;
    };
    // In the first case no cyan and no black leave red at 1, while full magenta and yellow bring
    // green and blue to 0. "0.5 x" has an unreadable second number and no third, so both are 0,
    // and the missing alpha is 1. In the last case nan, inf and the overflowing 1e999 each read as
    // 0; the alpha is there but unusable, so it becomes 0 and not 1, and the fifth number is
    // ignored.
    const Case cases[] = {
        {5, "NSCYMK", QByteArray("0 1 1 0\0", 8), Value(Color::colorWithDeviceRed(1, 0, 0, 1))},
        {1, "NSRGB", QByteArray("0.5 x"), Value(Color::colorWithCalibratedRed(0.5, 0, 0, 1))},
        {3, "NSWhite", QByteArray(), Value(Color::colorWithCalibratedWhite(0, 1))},
        {2, "NSRGB", QByteArray("1 nan inf 1e999 0.5"), Value(Color::colorWithDeviceRed(1, 0, 0, 0))},
    };
    for (const Case& c : cases) {
        Builder b;
        b.add(b.dict({{"NSColorSpace", b.i(c.space)}, {c.key, b.data(c.text)}, {"$class", b.u(2)}}));
        b.add(b.cls("NSColor"));
        QString error;
        const auto v = KeyedUnarchiver::unarchivedObject(b.finish(), QStringLiteral("root"), &error);
        ASSERT_TRUE(v) << error.toStdString();
        EXPECT_EQ(*v, c.expected) << v->description().toStdString();
    }
}

}  // namespace

namespace {

TEST(KeyedRichTextReading, FontsMetAgainReadAsWritten)
{
    // A font named again is answered with the one read before: only one of
    // the same name and size may be, also past the fonts kept for that.
    Array fonts{Font::fontWithName(QStringLiteral("Helvetica"), 12), Font::fontWithName(QStringLiteral("Helvetica"), 12.5),
                Font::fontWithName(QStringLiteral("Helvetica Neue"), 12), Font::fontWithName(QStringLiteral("Helvetica"), 12),
                Font::fontWithName(QStringLiteral("Courier"), 12)};
    // Fifty sizes pass before any of them comes again in the second round, which gives a small
    // store of recent fonts time to drop or overwrite entries.
    for (int round = 0; round < 2; ++round)
        for (int size = 1; size <= 50; ++size)
            fonts.append(Font::fontWithName(QStringLiteral("Menlo"), size));
    QString error;
    const auto bytes = KeyedArchiver::archivedData(Value(fonts), QStringLiteral("root"));
    ASSERT_TRUE(bytes);
    const auto v = KeyedUnarchiver::unarchivedObject(*bytes, QStringLiteral("root"), &error);
    ASSERT_TRUE(v) << error.toStdString();
    // An ASSERT, because the loop below indexes the array that was read by the size of the one
    // written.
    ASSERT_EQ(v->array().size(), fonts.size());
    for (qsizetype i = 0; i < fonts.size(); ++i) {
        const Font* read = v->array().at(i).as<Font>();
        ASSERT_NE(read, nullptr) << i;
        EXPECT_EQ(read->fontName(), fonts.at(i).as<Font>()->fontName()) << i;
        EXPECT_EQ(read->pointSize(), fonts.at(i).as<Font>()->pointSize()) << i;
    }
}

}  // namespace

namespace {

// The value archived by our archiver and read back; Null when either fails.
Value readBack(const Value& value)
{
    // A failure is reported here, but the caller goes on with a Null value, so callers check the
    // size of what they get before using its elements.
    const auto bytes = KeyedArchiver::archivedData(value, QStringLiteral("root"));
    EXPECT_TRUE(bytes);
    QString error;
    const auto v = bytes ? KeyedUnarchiver::unarchivedObject(*bytes, QStringLiteral("root"), &error) : std::nullopt;
    EXPECT_TRUE(v) << error.toStdString();
    return v.value_or(Value());
}

// Compares the colour space and the components as they are held, so a colour that came back
// converted to another space does not pass. A value that is no colour gives false.
bool sameColour(const Value& read, const Value& written)
{
    const Color* r = read.as<Color>();
    const Color* w = written.as<Color>();
    return r && w && r->colorSpace() == w->colorSpace() && r->components() == w->components();
}

TEST(KeyedRichTextReading, ColoursMetAgainReadAsWritten)
{
    // Colours of the same archived fields are read once; the same bytes in
    // another space are another colour, also past the colours kept for that.
    Array colours{Color::colorWithCalibratedWhite(0, 1), Color::colorWithDeviceWhite(0, 1),
                  Color::colorWithCalibratedWhite(0, 1), Color::colorWithCalibratedRed(1, 0, 0, 1),
                  Color::colorWithDeviceRed(1, 0, 0, 1),   Color::colorWithSRGBRed(1, 0, 0, 1),
                  Color::colorWithSRGBRed(1, 0, 0, 0.5),   Color::colorWithCalibratedRed(1, 0, 0, 1)};
    // Forty different greys from 0 to 0.975, twice. Grey 0 equals the first colour of the array,
    // so that one is met again after the others as well.
    for (int round = 0; round < 2; ++round)
        for (int grey = 0; grey < 40; ++grey)
            colours.append(Color::colorWithCalibratedWhite(grey / 40.0, 1));
    const Value read = readBack(Value(colours));
    ASSERT_EQ(read.array().size(), colours.size());
    for (qsizetype i = 0; i < colours.size(); ++i)
        EXPECT_TRUE(sameColour(read.array().at(i), colours.at(i)))
            << i << " " << read.array().at(i).description().toStdString();
    // Identity, not equality: elements 0 and 2 were archived with the same fields and have to
    // share one object. Elements 0 and 1, and 3 and 4, have equal components in different spaces
    // and must stay apart.
    EXPECT_EQ(read.array().at(0).object(), read.array().at(2).object());
    EXPECT_NE(read.array().at(0).object(), read.array().at(1).object());
    EXPECT_NE(read.array().at(3).object(), read.array().at(4).object());
}

TEST(KeyedRichTextReading, RepeatedAttributesReadAsWritten)
{
    // Texts styled alike over and over, and neighbours that differ from them
    // only in order, kind of number, mutability or one value.
    const Value font = Font::fontWithName(QStringLiteral("Helvetica Neue"), 14);
    const Value black = Color::blackColor();
    const Value red = Color::colorWithCalibratedRed(1, 0, 0, 1);
    const Dictionary style{{NSFontAttributeName, font}, {NSForegroundColorAttributeName, black}};
    // Equal in content to the first style and different in mutability alone. The last entry
    // repeats the first style after all these neighbours, so a reader that keeps just the latest
    // match is tested too.
    Value mutableStyle = Value(style);
    mutableStyle.setMutable(true);
    // The second entry swaps the two keys of the first. The three kern values are the integer 1,
    // the real 1 and the string "1", which must not stand in for each other.
    const std::vector<Value> attributes{
        Value(style),
        Value(Dictionary{{NSForegroundColorAttributeName, black}, {NSFontAttributeName, font}}),
        Value(Dictionary{{NSFontAttributeName, font}, {NSForegroundColorAttributeName, red}}),
        Value(Dictionary{{NSFontAttributeName, font}, {NSKernAttributeName, Value::int64(1)}}),
        Value(Dictionary{{NSFontAttributeName, font}, {NSKernAttributeName, Value::float64(1)}}),
        Value(Dictionary{{NSFontAttributeName, font}, {NSKernAttributeName, "1"}}),
        mutableStyle,
        Value(style),
    };
    Array texts;
    // Within a round all texts have the same characters and differ in their attributes alone;
    // across rounds the attributes repeat under another text. That makes 24 texts from 8 sets of
    // attributes.
    for (int round = 0; round < 3; ++round)
        for (const Value& a : attributes)
            texts.append(Value(AttributedString(QStringLiteral("Item %1: a line of an outline with a few words").arg(round),
                                                a.dictionary())));
    const Value all = readBack(Value(texts));
    ASSERT_EQ(all.array().size(), texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const auto* read = all.array().at(i).as<AttributedString>();
        const auto* written = texts.at(i).as<AttributedString>();
        ASSERT_TRUE(read) << i;
        EXPECT_EQ(*read, *written) << i;
        // The attributes cover the whole text, so exactly one run is expected. front() below
        // relies on that.
        ASSERT_EQ(read->runs().size(), 1u) << i;
        const Dictionary& a = read->runs().front().attributes;
        const Dictionary& w = written->runs().front().attributes;
        // The order of the keys is checked apart from the values, since the first two styles
        // differ in nothing else.
        EXPECT_EQ(a.allKeys(), w.allKeys()) << i;
        // isIdenticalTo() is the stricter check here: it is meant to catch an integer 1 that came
        // back as the real 1, which a comparison by numeric value could let through.
        for (const auto& [key, value] : w)
            EXPECT_TRUE(a.value(key).isIdenticalTo(value)) << i << " " << key.toStdString();
    }
}

TEST(KeyedRichTextReading, TextsOfTheSameCharactersReadBackEach)
{
    // A plain text and its attributed form, one after the other, in ASCII
    // and UTF-16, between texts of the same length but other characters.
    const QString ascii = QStringLiteral("Item 1: a line of an outline with a few words");
    const QString other = QStringLiteral("Item 2: a line of an outline with a few words");
    // The accented letters and the curly apostrophe are outside ASCII, so these texts take the
    // UTF-16 form. Each pair differs in one digit at equal length, which a comparison by length or
    // by the first characters would miss.
    const QString wide = QStringLiteral("Élément 1 : une ligne d’un plan avec quelques mots");
    const QString wideOther = QStringLiteral("Élément 2 : une ligne d’un plan avec quelques mots");
    const Value black = Color::blackColor();
    Array values;
    // The order covers a text repeated at once, one that returns after a single other text, and
    // the ASCII text again after the UTF-16 ones.
    for (const QString& s : {ascii, ascii, other, wide, wideOther, wide, ascii}) {
        values.append(s);
        values.append(Value(AttributedString(s, Dictionary{{NSForegroundColorAttributeName, black}})));
    }
    values.append(QString());
    values.append(Value(AttributedString(QString())));
    const Value read = readBack(Value(values));
    EXPECT_EQ(read, Value(values));
    // Seven texts with two values each fill positions 0 to 13, so 14 is the plain empty text. It
    // must come back as a string and not as Null or as the attributed text that follows it.
    EXPECT_TRUE(read.array().at(14).isString());
    EXPECT_TRUE(read.array().at(14).string().isEmpty());
}

}  // namespace
