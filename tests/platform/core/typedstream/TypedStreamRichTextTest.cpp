/*
 * Checks that attributed strings, fonts, colours and paragraph styles pass through the typedstream
 * format correctly in both directions. Input comes either from sample files, compared by bytes or
 * by decoded value, or from streams built by hand with TypedStreamWriter for paragraph styles,
 * which the archiver leaves out, and for unreadable or broken content. Values made in code go
 * through the archiver and straight back through the unarchiver, and the result is compared with
 * what went in. Files that cannot be read as one document are parsed into a table of entries, and
 * objects of a single class are decoded from it. In the hand-built streams the order of writer
 * calls is the format itself: a group names its types, then the values follow in that order.
 */
#include "platform/core/text/AttributedString.h"
#include "platform/core/text/Color.h"
#include "platform/core/text/Font.h"
#include "platform/core/text/ParagraphStyle.h"
#include "platform/core/text/TextAttributes.h"
#include "platform/core/typedstream/TypedStreamArchiver.h"
#include "platform/core/typedstream/TypedStreamDecoder.h"
#include "platform/core/typedstream/TypedStreamParser.h"
#include "platform/core/typedstream/TypedStreamUnarchiver.h"
#include "platform/core/typedstream/TypedStreamWriter.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::typedstream;

namespace {

// Reads a whole sample into memory. A file that cannot be opened is recorded as a failure without
// stopping the test, and the caller then goes on with empty bytes.
QByteArray sample(const QString& name)
{
    // KQ_SAMPLES_DIR is joined to the text next to it by the preprocessor, so the build has to
    // define it as a quoted string literal, not as a bare path.
    QFile f(QStringLiteral(KQ_SAMPLES_DIR "/typedstream/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

// Gives the attributed string inside a decoded value. The result is a reference to what the value
// holds, so callers keep the optional in a named local for as long as they use the string or its
// runs.
const AttributedString& attributed(const std::optional<Value>& v)
{
    // Static, so that the reference returned after a failed check still refers to a living object.
    // The caller then sees an empty string next to the recorded failure.
    static const AttributedString none;
    EXPECT_TRUE(v && v->as<AttributedString>());
    return v && v->as<AttributedString>() ? *v->as<AttributedString>() : none;
}

// Archives a value and reads the bytes back. An empty result can come from either half, and the
// error text tells which: when archiving fails the reader is not run, so it cannot overwrite the
// archiver's message.
std::optional<Value> roundTrip(const Value& v, QString* error = nullptr)
{
    const std::optional<QByteArray> bytes = TypedStreamArchiver::archivedDataWithRootObject(v, error);
    if (!bytes)
        return std::nullopt;
    return TypedStreamUnarchiver::unarchiveObjectWithData(*bytes, error);
}

// The values of every object of a class in a stream that may hold several
// top-level values.
std::vector<Value> objectsOfClass(const QByteArray& data, const QByteArray& className)
{
    QString error;
    std::optional<StreamContents> contents = TypedStreamParser::parse(data, &error, true);
    EXPECT_TRUE(contents) << error.toStdString();
    std::vector<Value> out;
    if (!contents)
        return out;
    // One decoder serves the whole loop, so the objects asked for are decoded against the same
    // parsed table.
    TypedStreamDecoder decoder(*contents, data.size());
    for (size_t i = 0; i < contents->entries.size(); ++i) {
        const StreamEntry& e = contents->entries[i];
        // Classes sit in the same table as objects, and objectClass is an index into it. The kind
        // test has to come first, because the index is looked up only for entries that are
        // objects. The name must match exactly: an object of a subclass is not collected.
        if (e.kind != StreamEntry::Kind::Object || contents->entries[static_cast<size_t>(e.objectClass)].name != className)
            continue;
        // An entry that fails to decode is reported and left out, and the loop carries on. The
        // vector then comes back shorter, which also shows up in the tests that check its size.
        std::optional<Value> v = decoder.decodeEntry(static_cast<int>(i), &error);
        EXPECT_TRUE(v) << error.toStdString();
        if (v)
            out.push_back(*v);
    }
    return out;
}

TEST(TypedStreamRichText, FoundationAttributedStringsArchiveToTheSameBytes)
{
    const Value plain{AttributedString(QStringLiteral("Hello, world"))};
    std::optional<QByteArray> bytes = TypedStreamArchiver::archivedDataWithRootObject(plain);
    ASSERT_TRUE(bytes);
    // Both sides are turned into spaced hex so that a mismatch prints as readable text and the
    // differing byte can be found by eye.
    EXPECT_EQ(bytes->toHex(' ').toStdString(), sample(QStringLiteral("foundation/NSAttributedString")).toHex(' ').toStdString());

    // The same kind of object one level down, inside an array, where it is no longer the root of
    // the stream.
    const Value nested{Array{AttributedString(QStringLiteral("styled"))}};
    bytes = TypedStreamArchiver::archivedDataWithRootObject(nested);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->toHex(' ').toStdString(), sample(QStringLiteral("foundation/NestedAttributed")).toHex(' ').toStdString());

    for (const char* file : {"foundation/NSAttributedString", "foundation/NestedAttributed"}) {
        const std::optional<Value> v = TypedStreamUnarchiver::unarchiveObjectWithData(sample(QString::fromUtf8(file)));
        ASSERT_TRUE(v) << file;
        EXPECT_TRUE(*v == plain || *v == nested) << file;
    }
}

TEST(TypedStreamRichText, MessageBodiesDecodeWithTheirRuns)
{
    QString error;
    const std::optional<Value> styles = TypedStreamUnarchiver::unarchiveObjectWithData(sample(QStringLiteral("messages/TextStyles")), &error);
    ASSERT_TRUE(styles) << error.toStdString();
    const AttributedString& s = attributed(styles);
    EXPECT_EQ(s.string(), QStringLiteral("Bold underline italic strikethrough all four"));
    // Run lengths in text order, adding up to the 44 characters of the string: "Bold" 4, space 1,
    // "underline" 9, space 1, "italic" 6, space 1, "strikethrough" 13, " all " 5 with both of its
    // spaces, "four" 4. The size is asserted before the loop indexes the runs.
    const std::vector<qint64> lengths{4, 1, 9, 1, 6, 1, 13, 5, 4};
    ASSERT_EQ(s.runs().size(), lengths.size());
    for (size_t i = 0; i < lengths.size(); ++i)
        EXPECT_EQ(s.runs()[i].length, lengths[i]) << i;
    // The spaces reuse one dictionary; the last run carries all four styles.
    EXPECT_EQ(s.runs()[1].attributes, s.runs()[5].attributes);
    // Four styles and one further entry, which makes five.
    EXPECT_EQ(s.runs()[8].attributes.size(), 5);
    EXPECT_EQ(s.runs()[0].attributes.value(QStringLiteral("__kIMTextBoldAttributeName")).intValue(), 1);

    const std::optional<Value> emoji = TypedStreamUnarchiver::unarchiveObjectWithData(sample(QStringLiteral("messages/EmojiBoldUnderline")));
    EXPECT_EQ(attributed(emoji).string(), QString::fromUtf8("🅱️Bold_Underline"));
    // The emoji is a surrogate pair, two units, followed by a variation selector, one unit.
    // Counting characters as a reader sees them would give 1 and shift the runs after it.
    EXPECT_EQ(attributed(emoji).runs().front().length, 3);  // UTF-16 units

    const std::optional<Value> arabic = TypedStreamUnarchiver::unarchiveObjectWithData(sample(QStringLiteral("messages/Arabic")));
    // Fatal on a mismatch, so front() below is not called on an empty list of runs.
    ASSERT_EQ(attributed(arabic).runs().size(), 1u);
    EXPECT_EQ(attributed(arabic).runs().front().length, 13);
    // U+0623 is an Arabic letter. Checking the first character in memory shows that the text is
    // kept in logical order, whichever way it is displayed.
    EXPECT_TRUE(attributed(arabic).string().startsWith(QChar(0x0623)));

    const std::optional<Value> mutableBody =
        TypedStreamUnarchiver::unarchiveObjectWithData(sample(QStringLiteral("messages/AttributedBodyTextOnly")));
    EXPECT_EQ(attributed(mutableBody).string(), QStringLiteral("Noter test"));
    // Mutability is part of the decoded value, not just of the class name in the stream.
    EXPECT_TRUE(attributed(mutableBody).isMutable());

    const std::optional<Value> blank = TypedStreamUnarchiver::unarchiveObjectWithData(sample(QStringLiteral("messages/Blank")));
    EXPECT_TRUE(attributed(blank).string().isEmpty());
    // Empty text has no runs at all, rather than a single run of length zero.
    EXPECT_TRUE(attributed(blank).runs().empty());

    const std::optional<Value> link = TypedStreamUnarchiver::unarchiveObjectWithData(sample(QStringLiteral("messages/StyledLink")));
    const Dictionary& attributes = attributed(link).runs().front().attributes;
    // Asserted first because the next check dereferences the result.
    ASSERT_TRUE(attributes.value(QStringLiteral("__kIMLinkAttributeName")).url());
    EXPECT_EQ(attributes.value(QStringLiteral("__kIMLinkAttributeName")).url()->absoluteString(),
              attributed(link).string());
    // "bplist00" is the signature at the start of a binary property list. The attribute stays as
    // raw data and is not unpacked into the values inside it.
    EXPECT_TRUE(attributes.value(QStringLiteral("__kIMDataDetectedAttributeName")).data().startsWith("bplist00"));
    // A negative number, so this also shows that the sign survives decoding.
    EXPECT_EQ(attributes.value(QStringLiteral("__kIMBaseWritingDirectionAttributeName")).intValue(), -1);
}

TEST(TypedStreamRichText, RunDictionariesAreNumberedAndReusedAsThePlatformDoes)
{
    const std::optional<Value> styles = TypedStreamUnarchiver::unarchiveObjectWithData(sample(QStringLiteral("messages/TextStyles")));
    ASSERT_TRUE(styles);
    // The sample is decoded and archived again, so the numbers compared below are ones the
    // archiver chose for itself.
    const std::optional<QByteArray> ours = TypedStreamArchiver::archivedDataWithRootObject(*styles);
    ASSERT_TRUE(ours);
    // Collects a pair for each "iI" group of the root object: the number of the run's attribute
    // dictionary, then the run's length. Comparing these pairs shows whether a repeated dictionary
    // gets its earlier number again, as the spaces in this sample do, without requiring the rest
    // of the bytes to agree.
    auto runNumbers = [](const QByteArray& data) {
        std::vector<std::pair<qint64, quint64>> runs;
        std::optional<StreamContents> c = TypedStreamParser::parse(data, nullptr);
        for (const StreamGroup& g : c->groupsOf(c->entries[0])) {
            if (c->typesOf(g) == "iI")
                runs.emplace_back(c->valuesOf(g)[0].integer, c->valuesOf(g)[1].unsignedInteger);
        }
        return runs;
    };
    EXPECT_EQ(runNumbers(*ours), runNumbers(sample(QStringLiteral("messages/TextStyles"))));
    // Equal numbers say nothing about what the dictionaries hold, so the contents are compared as
    // well.
    EXPECT_EQ(*TypedStreamUnarchiver::unarchiveObjectWithData(*ours), *styles);
}

TEST(TypedStreamRichText, ColourListColoursAreCalibratedRGB)
{
    const std::vector<Value> colours = objectsOfClass(sample(QStringLiteral("appkit/Emacs.clr")), "NSColor");
    // The count is of colour objects, not names. An object that several names refer to has one
    // entry in the table and is collected once, hence 742 for 752 names.
    ASSERT_EQ(colours.size(), 742u);  // 752 names, some sharing one colour object
    for (const Value& v : colours) {
        ASSERT_TRUE(v.as<Color>());
        EXPECT_EQ(v.as<Color>()->colorSpace(), Color::Space::CalibratedRGB);
        EXPECT_EQ(v.as<Color>()->alphaComponent(), 1.0);  // written as the integer 1
    }
    // The first is "LightGreen", 144 238 144.
    const Color& lightGreen = *colours.front().as<Color>();
    // The expected values are byte levels divided by 255, for example 144 / 255, about 0.565,
    // which has no exact binary form. Both sides are therefore compared as floats with a small
    // tolerance, while the alpha of 1 above can be compared exactly.
    EXPECT_FLOAT_EQ(static_cast<float>(lightGreen.redComponent()), 144.0f / 255);
    EXPECT_FLOAT_EQ(static_cast<float>(lightGreen.greenComponent()), 238.0f / 255);
    EXPECT_FLOAT_EQ(static_cast<float>(lightGreen.blueComponent()), 144.0f / 255);
}

TEST(TypedStreamRichText, ApplicationFileFontsAndColoursDecode)
{
    const QByteArray grapher = sample(QStringLiteral("appkit/Empty2D-macOS-13.gcx"));
    // Fonts and colours are picked out by class because the file cannot be unarchived as one
    // document, as the end of this test shows.
    const std::vector<Value> fonts = objectsOfClass(grapher, "NSFont");
    ASSERT_EQ(fonts.size(), 2u);
    EXPECT_EQ(*fonts[0].as<Font>(), Font::fontWithName(QStringLiteral("Times-Roman"), 18));
    EXPECT_EQ(*fonts[1].as<Font>(), Font::fontWithName(QStringLiteral("Helvetica"), 12));

    const std::vector<Value> colours = objectsOfClass(grapher, "NSColor");
    ASSERT_FALSE(colours.empty());
    EXPECT_EQ(*colours[0].as<Color>(), Color::colorWithCalibratedWhite(0.5, 1));
    // The checks inside the loop run only for catalog colours. Without this flag a decoder that
    // never produced one would pass with nothing checked.
    bool sawCatalog = false;
    for (const Value& v : colours) {
        const Color& c = *v.as<Color>();
        if (c.isCatalog()) {
            sawCatalog = true;
            EXPECT_EQ(c.catalogNameComponent(), QStringLiteral("System"));
            EXPECT_EQ(c.colorNameComponent(), QStringLiteral("textColor"));
            // A catalog colour is known by a catalog name and a colour name, and resolved()
            // supplies a concrete colour for it, here black as white level 0 with alpha 1.
            EXPECT_EQ(c.resolved(), Color::colorWithCalibratedWhite(0, 1));
        }
    }
    EXPECT_TRUE(sawCatalog);

    // The file as a whole holds NSValue structs, which documents never do.
    QString error;
    EXPECT_FALSE(TypedStreamUnarchiver::unarchiveObjectWithData(grapher, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("NSValue"))) << error.toStdString();
}

TEST(TypedStreamRichText, FontsArchiveAsThePlatformWritesThem)
{
    // Header, root group, NSFont version 30, the name as a UTF-16 property
    // list, the size as an integer, four flags.
    const QByteArray grapher = sample(QStringLiteral("appkit/Empty2D-macOS-13.gcx"));
    // Adding 5 steps over the characters of "[32c]" itself, so the position is that of the first
    // of the 32 bytes the type announces.
    const qsizetype at = grapher.indexOf("[32c]") + 5;
    const QByteArray nameList = grapher.mid(at, 32);
    // Built in pieces so that the parts named above stay visible: 1e is version 30, 20 is the 32
    // bytes of the name list, and 12 is the size 18. The name list is copied from the sample, so
    // the archiver has to encode the name exactly as that file does.
    QByteArray expected = QByteArray::fromHex("040b") + "streamtyped" + QByteArray::fromHex("81e803 840140 84 8484 06") +
                          "NSFont" + QByteArray::fromHex("1e 8484 08") + "NSObject" +
                          QByteArray::fromHex("00 85 840169 20 84 05") + "[32c]" + nameList +
                          QByteArray::fromHex("840166 12 840163 00 9801 9800 9800 86");
    const std::optional<QByteArray> ours =
        TypedStreamArchiver::archivedDataWithRootObject(Font::fontWithName(QStringLiteral("Times-Roman"), 18));
    ASSERT_TRUE(ours);
    EXPECT_EQ(ours->toHex(' ').toStdString(), expected.toHex(' ').toStdString());
}

// One round-trip case. The name becomes the end of the test's name, so it has to be unique within
// the suite and made of letters and digits without spaces.
struct RichCase {
    const char* name;
    Value value;
};

AttributedString manyRuns()
{
    // Ranges below are a start and a length in UTF-16 units. The clef lies outside the basic plane
    // and takes two units, 11 and 12, so "big" starts at 14, "red" at 18, "link" at 22 and the
    // last letter at 27. Counting code points would put everything after the clef one place too
    // early.
    AttributedString s(QString::fromUtf8("Plain bold 𝄞 big red link é"));
    s.addAttribute(NSFontAttributeName, Font::fontWithName(QStringLiteral("Helvetica Neue Bold"), 14), Range{6, 4});
    // A size with a fraction, in contrast to the whole sizes around it, which can be written as
    // integers.
    s.addAttribute(NSFontAttributeName, Font::fontWithName(QStringLiteral("Times-Roman"), 30.5), Range{14, 3});
    s.addAttribute(NSForegroundColorAttributeName, Color::colorWithDeviceRed(1, 0, 0, 1), Range{18, 3});
    s.addAttribute(NSLinkAttributeName, *Url::URLWithString(QStringLiteral("https://example.com/")), Range{22, 4});
    // The same range as the link, so the two attributes share one run and one dictionary instead
    // of making a new run.
    s.addAttribute(NSUnderlineStyleAttributeName, 1, Range{22, 4});
    // Same font and size as "bold" at the start. An equal dictionary thus returns after different
    // ones have come between.
    s.addAttribute(NSFontAttributeName, Font::fontWithName(QStringLiteral("Helvetica Neue Bold"), 14), Range{27, 1});
    return s;
}

// Attributed strings whose run dictionaries hold the same font and colour
// objects but differ in a value, a key, the keys' order or one key more; each
// met more than once.
Value attributeDictionariesAlike()
{
    const Value font = Font::fontWithName(QStringLiteral("Helvetica Neue"), 14);
    const Value black = Color::blackColor();
    const Value red = Color::colorWithDeviceRed(1, 0, 0, 1);
    // Each entry is a near miss of the first. A writer that compared dictionaries by size, by keys
    // alone or by the objects they hold would give two of them the same number, and the wrong
    // attributes would come back.
    const std::vector<Dictionary> dictionaries = {
        Dictionary{{NSFontAttributeName, font}, {NSForegroundColorAttributeName, black}},
        Dictionary{{NSFontAttributeName, font}, {NSForegroundColorAttributeName, red}},
        Dictionary{{NSForegroundColorAttributeName, black}, {NSFontAttributeName, font}},
        Dictionary{{NSFontAttributeName, font}, {NSBackgroundColorAttributeName, black}},
        Dictionary{{NSFontAttributeName, font}, {NSForegroundColorAttributeName, black}, {NSUnderlineStyleAttributeName, 1}},
        Dictionary{{NSFontAttributeName, font}, {NSForegroundColorAttributeName, black}, {NSUnderlineStyleAttributeName, 2}},
        Dictionary{{NSFontAttributeName, font}},
        Dictionary{{NSFontAttributeName, Font::fontWithName(QStringLiteral("Helvetica Neue"), 15)},
                   {NSForegroundColorAttributeName, black}},
    };
    Array a;
    // Eight single-run strings and one with two runs per round make 27 strings. From the second
    // round on, each dictionary has been met before and has to be matched with its own earlier
    // copy.
    for (int round = 0; round < 3; ++round) {
        for (const Dictionary& d : dictionaries)
            a.append(AttributedString(QStringLiteral("text %1").arg(round), d));
        AttributedString twoRuns(QStringLiteral("one two"), dictionaries[0]);
        // Replaces the attributes of "two", units 4 to 6, so one string holds the first two
        // dictionaries side by side: "one " keeps the first and "two" gets the second.
        twoRuns.setAttributes(dictionaries[1], Range{4, 3});
        a.append(twoRuns);
    }
    return Value(a);
}

// Runs the test below once for each RichCase in the list further down.
class RichRoundTrips : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichRoundTrips, ReadBackEqual)
{
    QString error;
    const std::optional<Value> back = roundTrip(GetParam().value, &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_EQ(*back, GetParam().value) << back->description().toStdString();
    // Checked apart from equality, so a value that compares equal but came back as another kind
    // still fails.
    EXPECT_EQ(back->kind(), GetParam().value.kind());
}

// The function at the end takes each test's name from its case, so a failure is reported under
// that name instead of an index.
INSTANTIATE_TEST_SUITE_P(
    TypedStream, RichRoundTrips,
    ::testing::Values(
        RichCase{"emptyAttributedString", AttributedString()},
        RichCase{"oneRun", AttributedString(QStringLiteral("item"),
                                            Dictionary{{NSFontAttributeName, Font::fontWithName(QStringLiteral("Helvetica Neue"), 14)},
                                                       {NSForegroundColorAttributeName, Color::blackColor()}})},
        RichCase{"manyRuns", manyRuns()},
        RichCase{"attributeDictionariesAlike", attributeDictionariesAlike()},
        RichCase{"moreAttributeDictionariesThanAreKept", [] {
                     // Fifty different dictionaries, then the same fifty again in the same order,
                     // so each one returns only after 49 others. The result has to be right
                     // whether or not the earlier copy is still remembered. The shades are i / 64,
                     // which binary floating point holds exactly, so rounding cannot make the
                     // comparison fail.
                     Array a;
                     for (int round = 0; round < 2; ++round)
                         for (int i = 1; i <= 50; ++i)
                             a.append(AttributedString(QStringLiteral("shade"),
                                                       Dictionary{{NSForegroundColorAttributeName, Color::colorWithDeviceWhite(i / 64.0, 1)}}));
                     return Value(a);
                 }()},
        RichCase{"mutable", manyRuns().mutableCopy()},
        RichCase{"colours", Value(Array{Color::colorWithDeviceRed(0.25, 0.5, 0.75, 1),
                                        Color::colorWithCalibratedRed(1, 0.5, 0, 0.5),
                                        Color::colorWithDeviceWhite(0.5, 1), Color::colorWithCalibratedWhite(1, 0),
                                        Color::windowFrameColor(), Color::textColor(), Color::blackColor()})},
        RichCase{"fonts", Value(Array{Font::fontWithName(QStringLiteral("Helvetica Neue"), 14),
                                      Font::fontWithName(QStringLiteral("Avenir"), 12.5),
                                      Font::systemFontOfSize(13), Font::fontWithName(QStringLiteral("Ünïcode"), 9)})},
        // Older documents hold plain strings where newer ones hold attributed strings.
        RichCase{"documentOfBothAges",
                 Value(Dictionary{{"title", "Old"},
                                  {"outlineContent",
                                   Array{Dictionary{{"itemText", "plain"}, {"itemTextAttributed", "plain"}},
                                         Dictionary{{"itemText", "rich"},
                                                    {"itemTextAttributed", AttributedString(QStringLiteral("rich"))},
                                                    {"notesTextAttributed", AttributedString()}}}}})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TypedStreamRichText, EmptyAttributedStringsKeepTheirOwnMutability)
{
    const Value immutable{AttributedString()};
    const Value mutableOne{AttributedString().mutableCopy()};
    // Alternating the two puts strings with equal text and no runs next to each other. If they
    // were treated as one shared object, the later ones would take on the mutability of the first.
    const std::optional<Value> back = roundTrip(Value(Array{immutable, mutableOne, immutable, mutableOne}));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->array().size(), 4);
    for (qsizetype i = 0; i < 4; ++i) {
        const AttributedString* s = back->array().at(i).as<AttributedString>();
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->string().isEmpty());
        // Positions 1 and 3 hold the mutable string, 0 and 2 the immutable one.
        EXPECT_EQ(s->isMutable(), i % 2 == 1) << i;
    }
}

TEST(TypedStreamRichText, ColoursWithoutAKindOfTheirOwnReadBackAsCalibratedRGB)
{
    // Both colours come back under another colour space with their component numbers unchanged:
    // the numbers are relabelled, not converted. The values used are exact in binary, so they can
    // be compared without a tolerance.
    for (const Color& c : {Color::colorWithSRGBRed(0.25, 0.5, 1, 1), Color::colorWithGenericRed(0.25, 0.5, 1, 1)}) {
        const std::optional<Value> back = roundTrip(Value(c));
        ASSERT_TRUE(back && back->as<Color>());
        EXPECT_EQ(back->as<Color>()->colorSpace(), Color::Space::CalibratedRGB);
        EXPECT_EQ(back->as<Color>()->components(), c.components());
    }
}

TEST(TypedStreamRichText, ParagraphStylesAreNotWritten)
{
    ParagraphStyle centred;
    centred.alignment = TextAlignment::Center;
    AttributedString s(QStringLiteral("centred text"));
    // Covers just "centred", 7 of the 12 characters, while the font covers them all. The string
    // therefore has two runs before archiving, which differ only in the paragraph style.
    s.addAttribute(NSParagraphStyleAttributeName, centred, Range{0, 7});
    s.addAttribute(NSFontAttributeName, Font::fontWithName(QStringLiteral("Helvetica"), 12), Range{0, 12});

    QString error;
    const std::optional<Value> back = roundTrip(Value(s), &error);
    ASSERT_TRUE(back) << error.toStdString();
    const AttributedString& read = attributed(back);
    EXPECT_EQ(read.string(), s.string());
    ASSERT_EQ(read.runs().size(), 1u);  // the runs merge once the style is gone
    EXPECT_FALSE(read.runs().front().attributes.contains(NSParagraphStyleAttributeName));
    EXPECT_TRUE(read.runs().front().attributes.contains(NSFontAttributeName));

    // Inside a string the style can be dropped and the rest kept. As the root there would be
    // nothing left to write, so archiving fails and gives an error.
    EXPECT_FALSE(TypedStreamArchiver::archivedDataWithRootObject(Value(centred), &error));
    EXPECT_FALSE(error.isEmpty());
}

// Writes "Hi" with one attribute dictionary whose values the callback writes.
QByteArray attributedStreamWith(const std::function<void(TypedStreamWriter&)>& writeAttributes, int count)
{
    TypedStreamWriter w;
    // Writes a string object into a slot that is already open, so a "@" group has to be begun
    // before each call.
    auto string = [&](const char* s) {
        w.beginObject({{"NSString", 1}, {"NSObject", 0}});
        w.beginGroup("+");
        w.writeUnsharedBytes(s);
        w.endObject();
    };
    w.beginGroup("@");
    w.beginObject({{"NSAttributedString", 0}, {"NSObject", 0}});
    w.beginGroup("@");
    string("Hi");
    w.beginGroup("iI");
    // The run refers to dictionary 1, the first in the stream, and covers both characters of "Hi".
    // The dictionary itself follows at once, since this is its first use.
    w.writeSignedInteger(1);
    w.writeUnsignedInteger(2, 'I');
    w.beginGroup("@");
    w.beginObject({{"NSDictionary", 0}, {"NSObject", 0}});
    w.beginGroup("i");
    // One more than the callback's entries, for the underline written just below. count has to
    // equal the number of key and value pairs the callback writes, or the dictionary's size would
    // disagree with its contents.
    w.writeSignedInteger(count + 1);
    w.beginGroup("@");
    // A plain entry that the tests look for afterwards, to show that reading was not thrown off by
    // whatever the callback wrote after it.
    string("NSUnderline");
    w.beginGroup("@");
    w.beginObject({{"NSNumber", 0}, {"NSValue", 0}, {"NSObject", 0}});
    // A number carries its own type: first the type code as a C string, here "i", then the value
    // in a group of that type.
    w.beginGroup("*");
    w.writeCString("i");
    w.beginGroup("i");
    w.writeSignedInteger(1);
    w.endObject();
    // Called with the dictionary still open. The callback has to close the objects it begins,
    // because the two calls after it close the dictionary and then the attributed string.
    writeAttributes(w);
    w.endObject();
    w.endObject();
    return w.data();
}

// Writes a dictionary key and then opens the group for its value. The caller has to write exactly
// one object or nil next, without beginning another "@" group for it.
void writeKey(TypedStreamWriter& w, const char* key)
{
    w.beginGroup("@");
    w.beginObject({{"NSString", 1}, {"NSObject", 0}});
    w.beginGroup("+");
    w.writeUnsharedBytes(key);
    w.endObject();
    w.beginGroup("@");
}

TEST(TypedStreamRichText, ParagraphStylesReadInTheKnownLayout)
{
    const QByteArray data = attributedStreamWith(
        [](TypedStreamWriter& w) {
            writeKey(w, "NSParagraphStyle");
            w.beginObject({{"NSMutableParagraphStyle", 0}, {"NSParagraphStyle", 0}, {"NSObject", 0}});
            // Four fields in this order: alignment, line break mode, the array of tab stops, and a
            // word of flags. The array is written in full in its place before the flags, although
            // it contains groups of its own.
            w.beginGroup("CC@S");
            w.writeRawByte(2);  // centre
            w.writeRawByte(4);  // truncate tail
            w.beginObject({{"NSArray", 0}, {"NSObject", 0}});
            w.beginGroup("i");
            w.writeSignedInteger(2);
            // Tab types 1 and 3 with their locations. The checks below expect both to read as
            // right-aligned, the second being a decimal tab.
            for (auto [type, location] : {std::pair{1, 56.0}, std::pair{3, 100.5}}) {
                w.beginGroup("@");
                w.beginObject({{"NSTextTab", 0}, {"NSObject", 0}});
                w.beginGroup("Cf");
                w.writeRawByte(static_cast<quint8>(type));
                w.writeReal(location, 'f');
                w.endObject();
            }
            w.endObject();
            // Three bits are set, and three floats follow to match. By the checks below they are
            // line spacing 3, head indent 10 and spacing before the paragraph 2.5. Spacing after
            // the paragraph has no float here, so it has to keep its value of 0.
            w.writeUnsignedInteger(0x0001 | 0x0004 | 0x0100, 'S');
            w.beginGroup("[3f]");
            w.writeReal(3, 'f');
            w.writeReal(10, 'f');
            w.writeReal(2.5, 'f');
            w.endObject();
        },
        1);
    QString error;
    const std::optional<Value> v = TypedStreamUnarchiver::unarchiveObjectWithData(data, &error);
    ASSERT_TRUE(v) << error.toStdString();
    const Dictionary& attributes = attributed(v).runs().front().attributes;
    ASSERT_TRUE(attributes.value(NSParagraphStyleAttributeName).as<ParagraphStyle>()) << v->description().toStdString();
    const ParagraphStyle& style = *attributes.value(NSParagraphStyleAttributeName).as<ParagraphStyle>();
    EXPECT_EQ(style.alignment, TextAlignment::Center);
    EXPECT_EQ(style.lineBreakMode, LineBreakMode::TruncatingTail);
    EXPECT_EQ(style.lineSpacing, 3);
    EXPECT_EQ(style.headIndent, 10);
    EXPECT_EQ(style.paragraphSpacingBefore, 2.5);
    EXPECT_EQ(style.paragraphSpacing, 0);
    ASSERT_EQ(style.tabStops.size(), 2u);
    EXPECT_EQ(style.tabStops[0], (TextTab{TextAlignment::Right, 56}));
    EXPECT_EQ(style.tabStops[1], (TextTab{TextAlignment::Right, 100.5}));  // decimal
    // Follows from the class written above, NSMutableParagraphStyle.
    EXPECT_TRUE(style.isMutable());
    EXPECT_EQ(attributes.value(NSUnderlineStyleAttributeName).intValue(), 1);
}

TEST(TypedStreamRichText, UnreadableAttributesAreSkippedNotTheDocument)
{
    // Each callback writes one key with a value the reader cannot turn into an attribute, which is
    // why a count of 1 is passed for them below.
    struct Case {
        const char* name;
        std::function<void(TypedStreamWriter&)> write;
    };
    const Case cases[] = {
        {"attachment",
         [](TypedStreamWriter& w) {
             writeKey(w, "NSAttachment");
             w.beginObject({{"NSTextAttachment", 0}, {"NSObject", 0}});
             w.beginGroup("@");
             w.writeNil();
             w.endObject();
         }},
        {"paragraphStyleOfAnotherLayout",
         [](TypedStreamWriter& w) {
             writeKey(w, "NSParagraphStyle");
             w.beginObject({{"NSParagraphStyle", 0}, {"NSObject", 0}});
             // Two integers where the layout in the previous test has two bytes, an object and a
             // flag word.
             w.beginGroup("ii");
             w.writeSignedInteger(1);
             w.writeSignedInteger(2);
             w.endObject();
         }},
        {"paragraphStyleWithUnknownFields",
         [](TypedStreamWriter& w) {
             writeKey(w, "NSParagraphStyle");
             w.beginObject({{"NSParagraphStyle", 0}, {"NSObject", 0}});
             w.beginGroup("CC@S");
             w.writeRawByte(0);
             w.writeRawByte(0);
             w.writeNil();
             // The field types are the known ones here, but the flag differs from those in the
             // previous test, and one float follows it.
             w.writeUnsignedInteger(0x4000, 'S');
             w.beginGroup("[1f]");
             w.writeReal(1, 'f');
             w.endObject();
         }},
    };
    for (const Case& c : cases) {
        QString error;
        const std::optional<Value> v = TypedStreamUnarchiver::unarchiveObjectWithData(attributedStreamWith(c.write, 1), &error);
        ASSERT_TRUE(v) << c.name << ": " << error.toStdString();
        const Dictionary& attributes = attributed(v).runs().front().attributes;
        // The unreadable entry disappears together with its key, leaving no null value behind, and
        // the underline written before it is still there.
        EXPECT_EQ(attributes.size(), 1) << c.name;
        EXPECT_EQ(attributes.value(NSUnderlineStyleAttributeName).intValue(), 1) << c.name;
    }

    // Outside an attributed string the same object makes the read fail.
    TypedStreamWriter w;
    // The object is now the root, so there is no attribute to leave out, and the error has to name
    // the class.
    w.beginGroup("@");
    w.beginObject({{"NSTextAttachment", 0}, {"NSObject", 0}});
    w.endObject();
    QString error;
    EXPECT_FALSE(TypedStreamUnarchiver::unarchiveObjectWithData(w.data(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("NSTextAttachment"))) << error.toStdString();
}

TEST(TypedStreamRichText, BrokenRunsFailCleanly)
{
    struct Case {
        const char* name;
        qint64 number;
        quint64 length;
        const char* errorPart;
    };
    // "Hi" is two units long. A run of 5 goes past the end, and a run of 0 is refused with the
    // same message although it lies within the text. In the remaining case the length of 2 is
    // right, but dictionary 3 is named when none has been read yet and the next would be 1.
    for (const Case& c : {Case{"runPastTheText", 1, 5, "does not fit"}, Case{"unknownDictionary", 3, 2, "refers to dictionary"},
                          Case{"emptyRun", 1, 0, "does not fit"}}) {
        TypedStreamWriter w;
        w.beginGroup("@");
        w.beginObject({{"NSAttributedString", 0}, {"NSObject", 0}});
        w.beginGroup("@");
        w.beginObject({{"NSString", 1}, {"NSObject", 0}});
        w.beginGroup("+");
        w.writeUnsharedBytes("Hi");
        w.endObject();
        w.beginGroup("iI");
        w.writeSignedInteger(c.number);
        w.writeUnsignedInteger(c.length, 'I');
        // The same empty dictionary follows the run in all three cases, so the number and the
        // length are all that differ between them.
        w.beginGroup("@");
        w.beginObject({{"NSDictionary", 0}, {"NSObject", 0}});
        w.beginGroup("i");
        w.writeSignedInteger(0);
        w.endObject();
        w.endObject();
        QString error;
        EXPECT_FALSE(TypedStreamUnarchiver::unarchiveObjectWithData(w.data(), &error)) << c.name;
        // Matching part of the message shows that the read failed for the intended reason and not
        // for some other mistake in the hand-built stream.
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.errorPart))) << c.name << ": " << error.toStdString();
    }
}

}  // namespace
