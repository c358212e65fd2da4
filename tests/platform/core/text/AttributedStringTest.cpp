/*
 * Checks that an attributed string keeps its text and its attribute runs in step, whichever way it
 * is edited, queried or rebuilt. The table-driven edits start from one two-run string, apply a
 * lambda, and compare a flattened text form of the runs before checking the run invariants
 * directly. The later tests cover lookups with effective ranges, enumeration, equality, and
 * decoding from a run list. A closing stress test replays pseudo-random edits on both the string
 * and a plain per-character model and compares the two after each step.
 */
#include "platform/core/text/AttributedString.h"
#include "platform/core/text/Color.h"
#include "platform/core/text/Font.h"
#include "platform/core/text/ParagraphStyle.h"

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

#include <functional>

using namespace platform;

namespace platform {
// gtest finds PrintTo through the namespace of the argument's type, so these overloads have to sit
// in platform; from the anonymous namespace below they would not be picked up.
inline void PrintTo(const Range& r, std::ostream* os)
{
    *os << r.description().toStdString();
}
inline void PrintTo(const AttributedString& s, std::ostream* os)
{
    *os << s.description().toStdString();
}
}  // namespace platform

namespace {

// The expected strings below spell these keys by value, as NSUnderline, NSLink and NSFont.
const QString U = NSUnderlineStyleAttributeName;
const QString L = NSLinkAttributeName;
const QString F = NSFontAttributeName;

// "text:key=value,key=value" per run, keys sorted, runs separated by " | ".
QString runsOf(const AttributedString& s)
{
    // Stays empty for a string without text, so the join at the end gives an empty result; the
    // deleteEverything case relies on that.
    QStringList parts;
    s.enumerateAttributes(Range{0, s.length()}, [&](const Dictionary& attrs, Range r, bool*) {
        QStringList pairs;
        for (const auto& [key, value] : attrs) {
            // Fonts are shown by name alone, so two fonts that differ just in size look alike
            // here. The run checks in the test body compare the real attribute values instead.
            const QString shown = value.as<Font>()  ? value.as<Font>()->fontName()
                                  : value.isNumber() ? QString::number(value.intValue())
                                  : value.isString() ? value.string()
                                                     : value.description();
            pairs << key + QLatin1Char('=') + shown;
        }
        // Sorting makes the text independent of the order in which the dictionary yields its keys.
        pairs.sort();
        // A run without attributes still gets its colon, so plain text reads as "Hello :" with
        // nothing after it.
        parts << s.string().mid(r.location, r.length) + QLatin1Char(':') + pairs.join(QLatin1Char(','));
    });
    return parts.join(QStringLiteral(" | "));
}

// The starting point of the edit cases: units 0 to 5, "Hello " with its space, are plain, and
// units 6 to 10, "world", are underlined. That makes two runs of lengths 6 and 5.
AttributedString underlinedWorld()
{
    AttributedString s(QStringLiteral("Hello world"));
    // A Range is a location and a length, not a start and an end, so this covers units 6 to 10.
    s.addAttribute(U, Value(1), Range{6, 5});
    return s;
}

// Holds a font and nothing else, so passing it to setAttributes also shows whether an underline
// already there is dropped.
Dictionary bold()
{
    return Dictionary{{F, Value(Font::fontWithName(QStringLiteral("Helvetica Neue Bold"), 14))}};
}

// One row of the edit table. The edit changes the string in place, runs is the expected UTF-8
// output of runsOf, and name becomes part of the gtest name, so it must be unique and made of
// letters, digits or underscores.
struct EditCase {
    const char* name;
    std::function<void(AttributedString&)> edit;
    const char* runs;
};

class AttributedStringEdits : public ::testing::TestWithParam<EditCase> {};

TEST_P(AttributedStringEdits, LeaveMergedRuns)
{
    AttributedString s = underlinedWorld();
    GetParam().edit(s);
    EXPECT_EQ(runsOf(s), QString::fromUtf8(GetParam().runs));

    // The invariants every edit keeps: runs cover the text, none is empty,
    // neighbours differ.
    qint64 total = 0;
    // Looks at the stored runs rather than the enumerated ones, since enumeration might hide an
    // empty or unmerged run.
    for (size_t i = 0; i < s.runs().size(); ++i) {
        EXPECT_GT(s.runs()[i].length, 0);
        if (i > 0) {
            // Equal neighbours would mean an edit forgot to merge, and two strings with the same
            // content could then hold different run lists.
            EXPECT_FALSE(s.runs()[i - 1].attributes == s.runs()[i].attributes);
        }
        total += s.runs()[i].length;
    }
    // Catches a run list that has drifted from the text, for example an insertion that lengthened
    // the text but no run.
    EXPECT_EQ(total, s.length());
}

// Offsets refer to "Hello world", plain up to unit 5 and underlined from unit 6. In addInsideARun,
// Range{7, 2} is "or", so "world" falls into "w", "or" and "ld". In rangePastTheEndIsCut, Range{9,
// 100} is cut to units 9 and 10, which is "ld". Lambdas take the string by reference, and the last
// argument of the macro turns the row's name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    AttributedString, AttributedStringEdits,
    ::testing::Values(
        EditCase{"unchanged", [](AttributedString&) {}, "Hello : | world:NSUnderline=1"},
        EditCase{"addInsideARun", [](AttributedString& s) { s.addAttribute(L, Value("x"), Range{7, 2}); },
                 "Hello : | w:NSUnderline=1 | or:NSLink=x,NSUnderline=1 | ld:NSUnderline=1"},
        EditCase{"addAcrossRuns", [](AttributedString& s) { s.addAttribute(U, Value(1), Range{3, 4}); },
                 "Hel: | lo world:NSUnderline=1"},
        EditCase{"addEqualValueMerges", [](AttributedString& s) { s.addAttribute(U, Value(1), Range{0, 6}); },
                 "Hello world:NSUnderline=1"},
        EditCase{"equalByValueMerges",
                 [](AttributedString& s) {
                     // The two fonts are built separately, so they can match by value but not by
                     // being one object. The boundary at unit 6 stays because the second half is
                     // also underlined.
                     s.addAttribute(F, Value(Font::fontWithName(QStringLiteral("Helvetica"), 12)), Range{0, 6});
                     s.addAttribute(F, Value(Font::fontWithName(QStringLiteral("Helvetica"), 12)), Range{6, 5});
                 },
                 "Hello :NSFont=Helvetica | world:NSFont=Helvetica,NSUnderline=1"},
        EditCase{"removeSplits", [](AttributedString& s) { s.removeAttribute(U, Range{8, 1}); },
                 "Hello : | wo:NSUnderline=1 | r: | ld:NSUnderline=1"},
        EditCase{"removeAllMergesBack", [](AttributedString& s) { s.removeAttribute(U, Range{0, 11}); },
                 "Hello world:"},
        EditCase{"nullValueRemoves", [](AttributedString& s) { s.addAttribute(U, Value(), Range{6, 5}); },
                 "Hello world:"},
        EditCase{"setReplacesEverything", [](AttributedString& s) { s.setAttributes(bold(), Range{4, 4}); },
                 "Hell: | o wo:NSFont=Helvetica Neue Bold | rld:NSUnderline=1"},
        EditCase{"rangePastTheEndIsCut", [](AttributedString& s) { s.addAttribute(L, Value("x"), Range{9, 100}); },
                 "Hello : | wor:NSUnderline=1 | ld:NSLink=x,NSUnderline=1"},
        EditCase{"emptyRangeChangesNothing", [](AttributedString& s) { s.addAttribute(L, Value("x"), Range{3, 0}); },
                 "Hello : | world:NSUnderline=1"},
        EditCase{"replaceTakesFirstReplacedAttributes",
                 [](AttributedString& s) { s.replaceCharactersInRange(Range{6, 5}, QStringLiteral("there")); },
                 "Hello : | there:NSUnderline=1"},
        EditCase{"insertTakesPrecedingAttributes",
                 [](AttributedString& s) { s.replaceCharactersInRange(Range{6, 0}, QStringLiteral("big ")); },
                 "Hello big : | world:NSUnderline=1"},
        EditCase{"insertAtStartTakesFollowing",
                 [](AttributedString& s) {
                     // Gives "H" attributes of its own, so that the insertion below has something
                     // recognisable to take over.
                     s.setAttributes(bold(), Range{0, 1});
                     // Nothing precedes location 0, so the new text takes the attributes of the
                     // character that follows. ">" and "H" then match and form one run of length
                     // 2.
                     s.replaceCharactersInRange(Range{0, 0}, QStringLiteral(">"));
                 },
                 ">H:NSFont=Helvetica Neue Bold | ello : | world:NSUnderline=1"},
        EditCase{"replaceWithAttributed",
                 [](AttributedString& s) {
                     // Range{2, 6} is "llo wo", which straddles both runs. What remains is "He"
                     // from the plain run and "rld" from the underlined one, and the new text
                     // keeps its own attributes.
                     s.replaceCharactersInRange(Range{2, 6}, AttributedString(QStringLiteral("y, w"), bold()));
                 },
                 "He: | y, w:NSFont=Helvetica Neue Bold | rld:NSUnderline=1"},
        EditCase{"deleteJoinsEqualNeighbours",
                 [](AttributedString& s) {
                     // Underlines "He", leaving the plain "llo " as the sole separator from
                     // "world".
                     s.addAttribute(U, Value(1), Range{0, 2});
                     // Removes that separator, so two underlined runs become neighbours and must
                     // merge into one of length 7.
                     s.deleteCharactersInRange(Range{2, 4});
                 },
                 "Heworld:NSUnderline=1"},
        EditCase{"appendPlain", [](AttributedString& s) { s.appendAttributedString(AttributedString(QStringLiteral("!"))); },
                 "Hello : | world:NSUnderline=1 | !:"},
        EditCase{"appendItself", [](AttributedString& s) { s.appendAttributedString(s); },
                 "Hello : | world:NSUnderline=1 | Hello : | world:NSUnderline=1"},
        EditCase{"insertInsideARun",
                 [](AttributedString& s) { s.insertAttributedString(AttributedString(QStringLiteral("__"), bold()), 8); },
                 "Hello : | wo:NSUnderline=1 | __:NSFont=Helvetica Neue Bold | rld:NSUnderline=1"},
        EditCase{"deleteEverything", [](AttributedString& s) { s.deleteCharactersInRange(Range{0, 11}); }, ""},
        EditCase{"setAttributedString",
                 [](AttributedString& s) { s.setAttributedString(AttributedString(QStringLiteral("new"), bold())); },
                 "new:NSFont=Helvetica Neue Bold"}),
    [](const auto& info) { return info.param.name; });

TEST(AttributedString, AttributesAtIndexAnswerTheirRun)
{
    const AttributedString s = underlinedWorld();
    // Receives the range over which the answer holds, so that a caller can jump from one run to
    // the next.
    Range effective;
    EXPECT_TRUE(s.attributesAtIndex(2, &effective).isEmpty());
    EXPECT_EQ(effective, (Range{0, 6}));
    EXPECT_EQ(s.attributesAtIndex(10, &effective).value(U).intValue(), 1);
    EXPECT_EQ(effective, (Range{6, 5}));
    // Past the text: nothing, and no crash.
    EXPECT_TRUE(s.attributesAtIndex(11, &effective).isEmpty());
    // Index 11 equals the length, so no character is there: the effective range is empty and sits
    // at the index asked for.
    EXPECT_EQ(effective, (Range{11, 0}));
    EXPECT_TRUE(s.attributesAtIndex(-1).isEmpty());

    AttributedString t = s;
    // Splits "world" into "wo", "r" and "ld". Lookup of one key must look beyond these runs, while
    // attributesAtIndex would stop at their edges.
    t.addAttribute(L, Value("x"), Range{8, 1});
    EXPECT_EQ(t.attributeAtIndex(U, 7, &effective).intValue(), 1);
    EXPECT_EQ(effective, (Range{6, 5}));  // spans the link run: the underline is the same
}

TEST(AttributedString, InitWithStringHasOneRunOrNone)
{
    EXPECT_EQ(AttributedString(QStringLiteral("plain")).runs().size(), 1u);
    EXPECT_TRUE(AttributedString(QStringLiteral("plain")).runs()[0].attributes.isEmpty());
    // An empty string has no run at all, not one run of length 0, which would break the rule that
    // no run is empty.
    EXPECT_TRUE(AttributedString().runs().empty());
    EXPECT_TRUE(AttributedString(QString()).runs().empty());
    EXPECT_EQ(AttributedString(QStringLiteral("x"), bold()).attributesAtIndex(0), bold());
}

TEST(AttributedString, RangesCountUTF16Units)
{
    // The emoji takes two UTF-16 units as a surrogate pair and its variation selector one more, so
    // with the four letters the length is 3 + 4 = 7.
    AttributedString s(QString::fromUtf8("🅱️Bold"));
    EXPECT_EQ(s.length(), 7);
    // Covers the emoji together with its selector; "Bold" therefore starts at unit 3, not at 1.
    s.addAttribute(U, Value(1), Range{0, 3});
    EXPECT_EQ(s.runs()[0].length, 3);
    EXPECT_EQ(s.attributedSubstringFromRange(Range{3, 4}).string(), QStringLiteral("Bold"));
}

TEST(AttributedString, SubstringKeepsAttributes)
{
    // Units 4 to 7 are "o wo". The cut crosses the run boundary at 6, so the piece has two runs of
    // length 2, counted from its own start.
    const AttributedString sub = underlinedWorld().attributedSubstringFromRange(Range{4, 4});
    EXPECT_EQ(runsOf(sub), QStringLiteral("o : | wo:NSUnderline=1"));
    // A range that begins past the end yields an empty string rather than an error.
    EXPECT_EQ(underlinedWorld().attributedSubstringFromRange(Range{20, 3}).length(), 0);
}

TEST(AttributedString, EnumerateAttributeVisitsStretchesOfOneValue)
{
    // "kq" occupies units 4 and 5 and "web" units 11 to 13 of 14.
    AttributedString s(QStringLiteral("see kq and web"));
    s.addAttribute(L, Value("kqcontentlink://1"), Range{4, 2});
    s.addAttribute(L, Value(*Url::URLWithString(QStringLiteral("https://example.org"))), Range{11, 3});
    // An underline over the whole text must not show up when the links are enumerated.
    s.addAttribute(U, Value(1), Range{0, 14});
    s.addAttribute(F, Value(Font()), Range{5, 1});  // splits the first link's run

    QStringList seen;
    // Stretches without a link are visited too, with a null value, so the four ranges cover the
    // text without a gap. The link on "kq" comes back as one stretch of 2 although a font splits
    // its run.
    s.enumerateAttribute(L, Range{0, 14}, [&](const Value& v, Range r, bool*) {
        // A link may be held as a string or as a Url, so both forms need handling; the null test
        // comes first because the last branch dereferences the Url.
        seen << QStringLiteral("%1+%2=%3").arg(r.location).arg(r.length).arg(v.isNull()     ? QStringLiteral("-")
                                                 : v.isString() ? v.string()
                                                                : v.url()->absoluteString());
    });
    EXPECT_EQ(seen, (QStringList{"0+4=-", "4+2=kqcontentlink://1", "6+5=-", "11+3=https://example.org"}));

    seen.clear();
    // Units 5 to 12 start inside the first link, so its stretch is clipped to 5+1. The callback
    // sets stop at the second stretch, which is why the clipped "web" link never appears.
    s.enumerateAttribute(L, Range{5, 8}, [&](const Value&, Range r, bool* stop) {
        seen << QStringLiteral("%1+%2").arg(r.location).arg(r.length);
        *stop = seen.size() == 2;
    });
    EXPECT_EQ(seen, (QStringList{"5+1", "6+5"}));
}

TEST(AttributedString, EqualityIsDeepAndIgnoresMutability)
{
    AttributedString a = underlinedWorld();
    AttributedString b(QStringLiteral("Hello world"));
    // Five edits of one character each, grouped between beginEditing and endEditing, must end in
    // the same single underlined run that one edit of length 5 gives.
    b.beginEditing();
    for (qint64 i = 6; i < 11; ++i)  // per character, as unifying does
        b.addAttribute(U, Value(1), Range{i, 1});
    b.endEditing();
    EXPECT_FALSE(b.isEditing());
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.mutableCopy(), a);
    // The mutable copy reports a different class name yet compares equal, both directly and
    // wrapped in a Value.
    EXPECT_EQ(a.mutableCopy().className(), QStringLiteral("NSMutableAttributedString"));
    EXPECT_EQ(a.className(), QStringLiteral("NSAttributedString"));
    EXPECT_EQ(Value(a), Value(b.mutableCopy()));

    b.addAttribute(NSForegroundColorAttributeName, Value(Color::blackColor()), Range{0, 1});
    EXPECT_NE(a, b);
    // The texts differ in the case of one letter, and the right-hand string has no underline
    // either.
    EXPECT_NE(a, AttributedString(QStringLiteral("Hello World")));
}

TEST(AttributedString, UnknownAttributesAndObjectValuesAreKept)
{
    ParagraphStyle centred;
    centred.alignment = TextAlignment::Center;
    AttributedString s(QStringLiteral("x"));
    // Mixes a key of the application's own with known keys whose values are an object, a string
    // and raw bytes. All four must come back, whether or not the string class has a use for them.
    s.addAttributes(Dictionary{{QStringLiteral("KQCustomKey"), Value(Array{Value(1), Value("two")})},
                               {NSParagraphStyleAttributeName, Value(centred)},
                               {NSCursorAttributeName, Value("IBeam")},
                               {NSAttachmentAttributeName, Value(QByteArray("png"))}},
                    Range{0, 1});
    const Dictionary attrs = s.attributesAtIndex(0);
    EXPECT_EQ(attrs.value(QStringLiteral("KQCustomKey")), Value(Array{Value(1), Value("two")}));
    // ASSERT rather than EXPECT, because the next line dereferences the pointer.
    ASSERT_NE(attrs.value(NSParagraphStyleAttributeName).as<ParagraphStyle>(), nullptr);
    EXPECT_EQ(attrs.value(NSParagraphStyleAttributeName).as<ParagraphStyle>()->alignment, TextAlignment::Center);
    EXPECT_EQ(attrs.size(), 4);
}

TEST(AttributedString, DecodersRebuildFromRunsOrFailWithAText)
{
    // The lengths 5 + 0 + 6 cover the 11 units of "firstsecond". Once the empty run is dropped,
    // the two underlined ones touch and have to merge into one.
    const std::vector<AttributeRun> runs{{5, Dictionary{{U, Value(1)}}}, {0, Dictionary()}, {6, Dictionary{{U, Value(1)}}}};
    const auto merged = AttributedString::withRuns(QStringLiteral("firstsecond"), runs);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->runs().size(), 1u);

    QString error;
    // The runs cover 11 units but the text has 5: too many is refused, as is too few in the next
    // case, where the text has 16.
    EXPECT_FALSE(AttributedString::withRuns(QStringLiteral("short"), runs, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(AttributedString::withRuns(QStringLiteral("firstsecondthird"), runs, &error));
    EXPECT_EQ(error, QStringLiteral("Attribute runs cover 11 of 16 characters"));
    // The lengths -1 and 3 add up to 2, exactly the length of "ab", so comparing totals would not
    // be enough; a negative length has to be refused by itself.
    EXPECT_FALSE(AttributedString::withRuns(QStringLiteral("ab"), {{-1, {}}, {3, {}}}, &error));
    // Empty text with no runs is a valid result, not a failure.
    EXPECT_TRUE(AttributedString::withRuns(QString(), {}));
}

TEST(AttributedString, DescriptionListsRuns)
{
    // Each run prints its text followed by its attributes in braces; a plain run still prints an
    // empty pair.
    EXPECT_EQ(underlinedWorld().description(), QStringLiteral("Hello {\n}world{\n    NSUnderline = 1;\n}"));
}

}  // namespace

namespace {

// Random edits against a model that keeps one attribute dictionary per
// character: whatever the order of edits, the runs must read back the same
// attributes and stay merged.
TEST(AttributedString, RandomEditsMatchAPerCharacterModel)
{
    // One dictionary per character, so the index in the model is the unit offset in the string;
    // both start with 20 plain characters.
    std::vector<Dictionary> model(20);
    QString text(20, QLatin1Char('a'));
    AttributedString s(text);
    // A fixed seed replays the same edits on each run, so a failing step number can be reproduced.
    quint32 seed = 12345;
    auto next = [&](int bound) {
        // A linear congruential generator on unsigned arithmetic, where overflow wraps by
        // definition. The upper half is used because the low bits of such a generator repeat after
        // short cycles. The bound must be above 0, and results run from 0 to bound - 1.
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<quint32>(bound));
    };
    const QStringList keys{U, L, F};
    for (int step = 0; step < 400; ++step) {
        const int len = static_cast<int>(model.size());
        // The location may equal the length, which tests insertion at the end. The count is then
        // limited to what is left: with 20 characters and location 15 it is 0 to 5, so the model's
        // loops and erases stay in bounds.
        const int loc = next(len + 1);
        const int count = next(len - loc + 1);
        const QString key = keys[next(3)];
        // Three small integers, so equal neighbours turn up often and merging gets exercised. None
        // is a null Value, which would remove the key instead.
        const Value value(next(3));
        switch (next(5)) {
        case 0:
            s.addAttribute(key, value, Range{loc, count});
            for (int i = loc; i < loc + count; ++i)
                model[i].setObject(key, value);
            break;
        case 1:
            s.removeAttribute(key, Range{loc, count});
            for (int i = loc; i < loc + count; ++i)
                model[i].removeObjectForKey(key);
            break;
        case 2: {
            const Dictionary d{{key, value}};
            // Replaces the whole dictionary, hence the plain assignment in the model instead of
            // setting one key.
            s.setAttributes(d, Range{loc, count});
            for (int i = loc; i < loc + count; ++i)
                model[i] = d;
            break;
        }
        case 3: {
            // May be 0, which turns the step into a pure deletion.
            const int inserted = next(4);
            const Dictionary d{{key, value}};
            s.replaceCharactersInRange(Range{loc, count}, AttributedString(QString(inserted, QLatin1Char('b')), d));
            model.erase(model.begin() + loc, model.begin() + loc + count);
            model.insert(model.begin() + loc, inserted, d);
            break;
        }
        default: {
            const int inserted = next(3) + 1;
            // Text inserted without attributes takes those of the first replaced character, else
            // of the character before it, else of the one after it at the very start, else none.
            // The model has to look this up before its erase below removes the source.
            Dictionary inherited;
            if (count > 0)
                inherited = model[loc];
            else if (loc > 0)
                inherited = model[loc - 1];
            else if (!model.empty())
                inherited = model[0];
            s.replaceCharactersInRange(Range{loc, count}, QString(inserted, QLatin1Char('c')));
            model.erase(model.begin() + loc, model.begin() + loc + count);
            model.insert(model.begin() + loc, inserted, inherited);
            break;
        }
        }
        // Checked first and fatally, because the loop below indexes the model with the string's
        // length.
        ASSERT_EQ(s.length(), static_cast<qint64>(model.size())) << step;
        for (qint64 i = 0; i < s.length(); ++i)
            ASSERT_EQ(s.attributesAtIndex(i), model[i]) << "step " << step << " index " << i;
        for (size_t r = 1; r < s.runs().size(); ++r)
            ASSERT_FALSE(s.runs()[r - 1].attributes == s.runs()[r].attributes) << step;
        // A step adds at most 3 characters, so the length is at most 63 here and removing 30 is
        // always possible. The string and the model are trimmed alike, and the next step's
        // comparison covers this deletion as well.
        if (model.size() > 60) {  // keep it small enough to stay interesting
            s.deleteCharactersInRange(Range{0, 30});
            model.erase(model.begin(), model.begin() + 30);
        }
    }
}

}  // namespace
