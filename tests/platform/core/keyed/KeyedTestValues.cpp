/*
 * Builds the sample values for the keyed archive tests, from single numbers up to attributed text
 * and a whole document. keyedRoundTripCases() pairs each value with a name and draws on the small
 * builders above it for styled text, paragraph styles and mutable variants. keyedRoundTripValues()
 * strips the names from that same list, and documentDictionary() makes a document of a chosen
 * size, which also serves as one of the cases. Nothing is cached or random, so repeated calls
 * build the same content.
 */
#include "KeyedTestValues.h"

#include "platform/core/text/AttributedString.h"
#include "platform/core/text/Color.h"
#include "platform/core/text/Font.h"
#include "platform/core/text/ParagraphStyle.h"

#include <limits>

using namespace platform;

namespace kqtest {

namespace {

// Takes its argument by value and flags that object, so a mutable case can be written as one
// expression inside the list below.
Value mutableValue(Value v)
{
    v.setMutable(true);
    return v;
}

AttributedString manyRuns()
{
    // Ranges count UTF-16 units, not bytes or characters: "Bold " fills 0 to 4, the character
    // outside the BMP takes 5 and 6, "underline" starts at 8, the three Cyrillic letters at 18 and
    // "link" at 22, which makes n 26. Changing the text means recomputing the fixed ranges below.
    AttributedString s(QString::fromUtf8("Bold \xf0\x9f\x85\xb1 underline \xd0\x9f\xd1\x80\xd0\xb8 link"));
    const qint64 n = s.length();
    s.addAttribute(NSFontAttributeName, Value(Font::fontWithName(QStringLiteral("Helvetica Neue"), 14)), Range{0, n});
    // Must follow the font set on the full range: added first, it would be overwritten there. The
    // attributes end up cutting the text at 4, 5, 7, 8, 17, 18, 21 and 22, which gives nine runs.
    s.addAttribute(NSFontAttributeName, Value(Font::fontWithName(QStringLiteral("Helvetica Neue Bold"), 14)),
                   Range{0, 4});
    s.addAttribute(NSForegroundColorAttributeName, Value(Color::windowFrameColor()), Range{5, 2});  // the surrogate pair
    s.addAttribute(NSUnderlineStyleAttributeName, Value(NSUnderlineStyleSingle), Range{8, 9});
    // Covers the full text, so it joins every run without adding a boundary.
    s.addAttribute(NSBackgroundColorAttributeName, Value(Color::colorWithCalibratedWhite(1, 0)), Range{0, n});
    // Counted back from the end, so the last run finishes exactly at the end of the string.
    s.addAttribute(NSLinkAttributeName, Value(*Url::URLWithString(QStringLiteral("https://example.com/"))),
                   Range{n - 4, 4});
    s.addAttribute(NSKernAttributeName, Value::float32(0.5f), Range{18, 3});
    return s;
}

// Gives the fields non-default-looking, mostly different numbers, so that two fields swapped or
// one left out in the archive would show up in a comparison.
ParagraphStyle centredTruncating()
{
    ParagraphStyle p;
    p.alignment = TextAlignment::Center;
    p.lineBreakMode = LineBreakMode::TruncatingTail;
    p.headIndent = 10.5;
    p.firstLineHeadIndent = 4;
    p.tailIndent = -8;
    p.lineSpacing = 2;
    p.paragraphSpacing = 6;
    p.paragraphSpacingBefore = 3;
    p.minimumLineHeight = 12;
    p.maximumLineHeight = 30;
    p.lineHeightMultiple = 1.2;
    p.defaultTabInterval = 36;
    p.hyphenationFactor = 0.5f;
    p.tighteningFactorForTruncation = 0.1f;
    p.allowsDefaultTighteningForTruncation = true;
    // Neither sorted by position (20, 200.25, 120) nor alike in alignment, so both the order of
    // the list and the pairing of each alignment with its position matter.
    p.tabStops = {TextTab{TextAlignment::Left, 20}, TextTab{TextAlignment::Right, 200.25},
                  TextTab{TextAlignment::Center, 120}};
    return p;
}

ParagraphStyle withoutTabs()
{
    ParagraphStyle p;
    p.alignment = TextAlignment::Right;
    // An explicitly empty list, which a decoder has to keep apart from a list that was simply
    // never set.
    p.tabStops.clear();
    return p;
}

}  // namespace

// Each name is used once and so identifies its case. Mutable attributed strings and paragraph
// styles go through mutableCopy() as well as the flag on the Value, while strings, data and
// containers take the flag alone.
std::vector<KeyedCase> keyedRoundTripCases()
{
    // Numbers sit where a wrong width shows: -128 is the lowest 8-bit value, -300 no longer fits 8
    // bits, and the uint64 maximum does not fit a signed 64-bit integer. 0.1f and 0.1 are
    // different numbers once widened to double, so mixing up the two float sizes is visible. The
    // bytes in "data" start with zero, hence the explicit length of 3; without it the constructor
    // would stop at once and give an empty array. The date carries half a second, which
    // whole-second storage would lose.
    std::vector<KeyedCase> cases{
        KeyedCase{"boolean", Value::boolean(true)},
        KeyedCase{"int8", Value::int8(-128)},
        KeyedCase{"int16", Value::int16(-300)},
        KeyedCase{"int32", Value::int32(std::numeric_limits<qint32>::min())},
        KeyedCase{"int64", Value::int64(std::numeric_limits<qint64>::min())},
        KeyedCase{"uint32", Value::uint32(std::numeric_limits<quint32>::max())},
        KeyedCase{"uint64Max", Value::uint64(std::numeric_limits<quint64>::max())},
        KeyedCase{"float", Value::float32(0.1f)},
        KeyedCase{"double", Value::float64(0.1)},
        KeyedCase{"emptyString", Value("")},
        KeyedCase{"string", Value("Hello")},
        KeyedCase{"nonAsciiString", Value(QStringLiteral("\u041f\u0440\u0438\u0432\u0435\u0442 \u00e9"))},
        KeyedCase{"nonBmpString", Value(QString::fromUtf8("a\xf0\x9f\x98\x80z"))},
        KeyedCase{"mutableString", mutableValue(Value("edit me"))},
        KeyedCase{"emptyData", Value(QByteArray())},
        KeyedCase{"data", Value(QByteArray("\x00\xff\x10", 3))},
        KeyedCase{"mutableData", mutableValue(Value(QByteArray(40, 'z')))},
        KeyedCase{"date", Value(Date::fromTimeIntervalSinceReferenceDate(788918400.5))},
        KeyedCase{"url", Value(*Url::URLWithString(QStringLiteral("https://example.com/a%20b?q=1#f")))},
        KeyedCase{"fileUrl", Value(Url::fileURLWithPath(QStringLiteral("/tmp/x y.kq2doc")))},
        KeyedCase{"emptyArray", Value(Array{})},
        KeyedCase{"nestedArrays", Value(Array{Array{Array{1, "two"}, Array{}}, 3.5})},
        KeyedCase{"mutableArray", mutableValue(Value(Array{1, 2}))},
        KeyedCase{"arrayWithNull", Value(Array{Value(), "x", Value()})},
        KeyedCase{"emptyDictionary", Value(Dictionary{})},
        KeyedCase{"nestedDictionaries",
                      Value(Dictionary{{"a", Dictionary{{"b", Dictionary{{"c", Array{Dictionary{}}}}}}},
                                       {"$class", "keys starting with $ are plain keys here"}})},
        KeyedCase{"mutableDictionary", mutableValue(Value(Dictionary{{"k", Value::float32(2.5f)}}))},
        KeyedCase{"nullRoot", Value()},
        KeyedCase{"documentDictionary", documentDictionary(3)},
        KeyedCase{"colorCalibratedRGB", Value(Color::colorWithCalibratedRed(0.2431372553, 0.5, 1, 1))},
        KeyedCase{"colorCalibratedRGBWithAlpha", Value(Color::colorWithCalibratedRed(0.1, 0.2, 0.3, 0.7))},
        KeyedCase{"colorHexComponentsExactly", Value(Color::colorWithDeviceRed(62 / 255.0, 1 / 3.0, 200 / 255.0, 1))},
        KeyedCase{"colorDeviceRGB", Value(Color::colorWithDeviceRed(1, 0, 0, 0.25))},
        KeyedCase{"colorGenericRGB", Value(Color::colorWithGenericRed(0, 0.5, 0, 1))},
        KeyedCase{"colorSRGB", Value(Color::colorWithSRGBRed(1, 0, 0, 1))},
        KeyedCase{"colorSRGBWithAlpha", Value(Color::colorWithSRGBRed(0.25, 0.5, 0.75, 0.5))},
        KeyedCase{"colorCalibratedWhite", Value(Color::colorWithCalibratedWhite(0.6666666667, 1))},
        KeyedCase{"colorClearWhite", Value(Color::colorWithCalibratedWhite(1, 0))},
        KeyedCase{"colorDeviceWhite", Value(Color::colorWithDeviceWhite(0.3, 1))},
        KeyedCase{"colorBlack", Value(Color::blackColor())},
        KeyedCase{"colorCatalogWindowFrame", Value(Color::windowFrameColor())},
        KeyedCase{"colorCatalogControlText", Value(Color::controlTextColor())},
        KeyedCase{"colorCatalogUnknownName",
                  Value(Color::colorWithCatalogName(QStringLiteral("Custom"), QStringLiteral("mine"),
                                                    Color::colorWithDeviceRed(0.5, 0.25, 0, 1)))},
        KeyedCase{"font", Value(Font::fontWithName(QStringLiteral("Helvetica Neue"), 14))},
        KeyedCase{"fontFractionalSize", Value(Font::fontWithName(QStringLiteral("Menlo-Regular"), 12.5))},
        KeyedCase{"systemFont", Value(Font::systemFontOfSize(13))},
        KeyedCase{"paragraphStyleDefault", Value(ParagraphStyle())},
        KeyedCase{"paragraphStyleEveryWrittenKey", Value(centredTruncating())},
        KeyedCase{"paragraphStyleWithoutTabs", Value(withoutTabs())},
        KeyedCase{"paragraphStyleMutable", mutableValue(Value(centredTruncating().mutableCopy()))},
        KeyedCase{"attributedEmpty", Value(AttributedString())},
        KeyedCase{"attributedEmptyMutable", mutableValue(Value(AttributedString().mutableCopy()))},
        KeyedCase{"attributedPlain", Value(AttributedString(QStringLiteral("no attributes")))},
        KeyedCase{"attributedOneRun",
                  Value(AttributedString(QStringLiteral("one run"),
                                         Dictionary{{NSFontAttributeName, Value(Font::fontWithName(QStringLiteral("Avenir"), 18))},
                                                    {NSForegroundColorAttributeName, Value(Color::blackColor())}}))},
        KeyedCase{"attributedOneRunNonBmp",
                  Value(AttributedString(QString::fromUtf8("\xf0\x9f\x98\x80"),
                                         Dictionary{{NSParagraphStyleAttributeName, Value(withoutTabs())}}))},
        KeyedCase{"attributedManyRuns", Value(manyRuns())},
        KeyedCase{"attributedManyRunsMutable", mutableValue(Value(manyRuns().mutableCopy()))},
        KeyedCase{"attributedInDictionaries",
                  Value(Dictionary{{"itemTextAttributed", Value(manyRuns())},
                                   {"notesTextAttributed", Value(AttributedString())},
                                   {"categoryColors", Array{Value(Color::redColor()), Value(Color::windowFrameColor()),
                                                            Value(Color::colorWithSRGBRed(0, 0, 1, 1))}}})},
    };
    return cases;
}

// Keeps the order of keyedRoundTripCases(), so an index into this list finds the name of the same
// case there.
std::vector<Value> keyedRoundTripValues()
{
    std::vector<Value> values;
    for (const KeyedCase& c : keyedRoundTripCases())
        values.push_back(c.value);
    return values;
}

// Only outlineContent depends on items; zero or a negative count leaves it empty and the other
// entries unchanged.
Value documentDictionary(int items)
{
    Array content;
    for (int i = 0; i < items; ++i) {
        const QString text = QStringLiteral("Item %1 \u2013 some words to read").arg(i);
        // The remainders vary the members in step with i. Item 7 gets layer 3, category 1, no note
        // and no check mark; item 0 gets layer 0, category -1, a note and a check mark. The cycles
        // of 4, 3, 5 and 2 line up again after 60 items, though index and itemText stay unique.
        // Every item has all eleven keys, even where the note is a null QString.
        content.append(Dictionary{{"index", Value::int32(i)},
                                  {"layer", Value::int32(i % 4)},
                                  {"itemText", text},
                                  {"notesText", i % 3 == 0 ? QStringLiteral("A note") : QString()},
                                  {"category", Value::int32(i % 5 - 1)},
                                  {"isChecked", Value::boolean(i % 2 == 0)},
                                  {"subitemsHidden", Value::boolean(false)},
                                  {"itemGroupLocked", Value::boolean(false)},
                                  {"imageAttachments", Array{}},
                                  {"imageAttachmentTypes", Array{}},
                                  {"imageAttachmentScales", Array{}}});
    }
    // Numbers are wrapped with an explicit width instead of being left to a literal's type, since
    // the archive tests compare typed values. 600.5 is exact in a 32-bit float, so widening it
    // changes nothing.
    return Value(Dictionary{
        {"createdWithVersion", Value::uint32(300)},
        {"containsAttributedStrings", Value::boolean(true)},
        {"title", "Plans"},
        {"outlineContent", content},
        {"quickStats", Array{"items", "words"}},
        {"quickStatsData", Dictionary{{"time", Value::int32(12)}}},
        {"showCheckboxes", Value::boolean(true)},
        {"enableGuidelines", Value::boolean(false)},
        {"docWindowAttributes", Dictionary{{"width", Value::float32(800)},
                                           {"height", Value::float32(600.5f)},
                                           {"posX", Value::float32(10)},
                                           {"posY", Value::float32(-20)},
                                           {"windowFloats", Value::boolean(false)}}},
        {"theme", Value::uint32(1)},
        {"opmlExportAttributes", Dictionary{{"path", ""},
                                            {"noteOption", Value::int8(0)},
                                            {"includeCategories", Value::boolean(false)},
                                            {"includeCheckboxes", Value::boolean(false)}}},
        {"pdfExportAttributes", Dictionary{{"path", ""}, {"includeFolded", Value::boolean(false)}}},
    });
}

}  // namespace kqtest
