/*
 * Checks the string functions and the character sets they consult, mostly with tables whose rows
 * are named in the failure message. Literals are UTF-8 and become UTF-16 QStrings on the way in,
 * so positions and lengths count UTF-16 units while set membership is asked per code point. Many
 * rows sit where the two differ: a character beyond U+FFFF takes two units but has to be judged,
 * moved and changed as one. The parsing rows cover the other main concern, what happens on empty,
 * malformed or overflowing input.
 */
#include "platform/core/base/CharacterSet.h"
#include "platform/core/base/Strings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace platform;
namespace s = platform::strings;

namespace {

QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

// Builds a string from one code point. Those beyond U+FFFF need a surrogate pair, for example
// U+2000B becomes D840 DC0B; casting them to char16_t would cut off the upper bits.
QString fromScalar(char32_t c)
{
    if (QChar::requiresSurrogates(c))
        return QString(QChar(QChar::highSurrogate(c))) + QChar(QChar::lowSurrogate(c));
    return QString(QChar(static_cast<char16_t>(c)));
}

TEST(CharacterSet, WhitespaceAndNewlineMembershipIsExact)
{
    struct Case {
        char32_t c;
        bool whitespace;
        bool newline;
    };
    // No character is in both sets, so trimming whitespace alone stops at a line break. Lookalikes
    // such as the zero width space belong to neither.
    const Case cases[] = {
        {0x0009, true, false},   // tab
        {0x0020, true, false},   // space
        {0x000A, false, true},   // line feed
        {0x000B, false, true},   // vertical tab
        {0x000D, false, true},   // carriage return
        {0x0085, false, true},   // next line
        {0x00A0, true, false},   // no-break space (Zs)
        {0x1680, true, false},   // ogham space mark (Zs)
        {0x2028, false, true},   // line separator
        {0x2029, false, true},   // paragraph separator
        {0x3000, true, false},   // ideographic space (Zs)
        {0x200B, false, false},  // zero width space is a format character
        {0xFEFF, false, false},  // byte-order mark
        {0x001C, false, false},  // file separator: not a line break here
        {U'a', false, false},
    };
    for (const Case& c : cases) {
        // Printed as a hex number through unsigned, so that a failing row shows its code point.
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned>(c.c));
        EXPECT_EQ(CharacterSet::whitespace().contains(c.c), c.whitespace);
        EXPECT_EQ(CharacterSet::newline().contains(c.c), c.newline);
        // The combined set must be exactly the union of the other two, with nothing added.
        EXPECT_EQ(CharacterSet::whitespaceAndNewline().contains(c.c), c.whitespace || c.newline);
    }
}

TEST(CharacterSet, XmlAllowedStopsAtTheBmp)
{
    // Of the control characters only tab, line feed and carriage return pass. The surrogate range
    // is barred from D800 to DFFF, and from U+10000 on everything tested is refused although XML
    // itself permits it, so filtering by this set drops emoji.
    const std::pair<char32_t, bool> cases[] = {
        {0x0000, false}, {0x0008, false}, {0x0009, true},  {0x000A, true},   {0x000C, false},
        {0x000D, true},  {0x0020, true},  {0xD7FF, true},  {0xD800, false},  {0xDFFF, false},
        {0xE000, true},  {0xFFFD, true},  {0xFFFE, false}, {0x1F600, false}, {0x10000, false},
    };
    for (const auto& [c, allowed] : cases) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned>(c));
        EXPECT_EQ(CharacterSet::xmlAllowed().contains(c), allowed);
    }
}

TEST(CharacterSet, UnicodeCategoriesAreReadPerScalarIncludingAstralPlanes)
{
    struct Case {
        char32_t c;
        bool letter;
        bool digit;
        bool alphanumeric;
    };
    // Combining marks count as letters, so a decomposed accent stays with its word. The ½ row
    // shows that alphanumeric is more than letters plus decimal digits. 0x110000 lies past the
    // last code point and is simply in no set.
    const Case cases[] = {
        {U'a', true, false, true},
        {U'7', false, true, true},
        {0x00E9, true, false, true},   // é
        {0x0301, true, false, true},   // combining acute accent (Mn)
        {0x0663, false, true, true},   // Arabic-Indic digit three
        {0x00BD, false, false, true},  // ½ (No)
        {0x65E5, true, false, true},   // 日
        {0x1D400, true, false, true},  // mathematical bold capital A
        {0x1D7CE, false, true, true},  // mathematical bold digit zero
        {0x20000, true, false, true},  // CJK extension B ideograph
        {0x1F600, false, false, false},
        {U'-', false, false, false},
        {0x110000, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned>(c.c));
        EXPECT_EQ(CharacterSet::letters().contains(c.c), c.letter);
        EXPECT_EQ(CharacterSet::decimalDigits().contains(c.c), c.digit);
        EXPECT_EQ(CharacterSet::alphanumeric().contains(c.c), c.alphanumeric);
    }
}

TEST(CharacterSet, UrlSetsAreAsciiOnly)
{
    EXPECT_TRUE(CharacterSet::urlPathAllowed().contains(U'/'));
    EXPECT_TRUE(CharacterSet::urlPathAllowed().contains(U'@'));
    EXPECT_FALSE(CharacterSet::urlPathAllowed().contains(U'?'));
    EXPECT_FALSE(CharacterSet::urlPathAllowed().contains(U'#'));
    // The percent sign is left out so that encoding escapes it; otherwise a literal "%20" in a
    // path would decode to a space.
    EXPECT_FALSE(CharacterSet::urlPathAllowed().contains(U'%'));
    EXPECT_FALSE(CharacterSet::urlPathAllowed().contains(U' '));
    EXPECT_FALSE(CharacterSet::urlPathAllowed().contains(0x00E9));
    EXPECT_TRUE(CharacterSet::urlQueryAllowed().contains(U'?'));
    // Square brackets enclose IPv6 addresses in a host, so they have to pass there although the
    // path encoding escapes them.
    EXPECT_TRUE(CharacterSet::urlHostAllowed().contains(U'['));
    EXPECT_FALSE(CharacterSet::urlHostAllowed().contains(U'/'));
    EXPECT_FALSE(CharacterSet::urlHostAllowed().contains(U'@'));
    EXPECT_FALSE(CharacterSet::asciiAlphanumeric().contains(0x00E9));
    EXPECT_FALSE(CharacterSet::asciiAlphanumeric().contains(U'_'));
}

TEST(CharacterSet, CustomSetsCombine)
{
    const CharacterSet set = CharacterSet::withCharactersInString(u8("ab😀"));
    EXPECT_TRUE(set.contains(U'a'));
    // Members are whole code points: the emoji takes two UTF-16 units in the string but is one
    // member.
    EXPECT_TRUE(set.contains(0x1F600));
    EXPECT_FALSE(set.contains(U'c'));
    EXPECT_FALSE(set.contains(0xD83D));  // half of the emoji is not a member
    EXPECT_TRUE(set.inverted().contains(U'c'));
    // Inverting swaps every answer, so a former member is now outside.
    EXPECT_FALSE(set.inverted().contains(U'b'));
    const CharacterSet both = set.unionWith(CharacterSet::decimalDigits());
    EXPECT_TRUE(both.contains(U'5'));
    EXPECT_TRUE(both.contains(U'b'));
}

TEST(Strings, TrimmingUsesTheExactSets)
{
    struct Case {
        const char* input;
        const char* whitespaceAndNewlines;
        const char* whitespaceOnly;
    };
    // The same input is trimmed with both sets. In the "line" row the whitespace set meets a line
    // feed first and stops, which also keeps the tab behind it. Inner spaces stay in either case.
    const Case cases[] = {
        {"", "", ""},
        {"   ", "", ""},
        {"  a b  ", "a b", "a b"},
        {"\n\tline\r\n", "line", "\n\tline\r\n"},
        {"\u00A0x\u3000", "x", "x"},
        {"\u2028x\u0085", "x", "\u2028x\u0085"},
        {"\u200Bx\u200B", "\u200Bx\u200B", "\u200Bx\u200B"},
        {"\xF0\x9F\x98\x80 ", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(s::trimmingWhitespaceAndNewlines(u8(c.input)), u8(c.whitespaceAndNewlines));
        EXPECT_EQ(s::trimming(u8(c.input), CharacterSet::whitespace()), u8(c.whitespaceOnly));
    }
}

TEST(Strings, TrimmingAndRemovalTreatSurrogatePairsAsOneCharacter)
{
    // U+2000B is an ideograph (a letter); its halves must not be judged apart.
    const QString ideograph = fromScalar(0x2000B);
    // The inverted set trims all that is not a letter: the hyphens go, and the ideograph stays
    // because it is looked up as one code point.
    EXPECT_EQ(s::trimming(ideograph + u8("--"), CharacterSet::letters().inverted()), ideograph);
    EXPECT_EQ(s::removingCharacters(u8("a") + ideograph + u8("1"), CharacterSet::letters()), u8("1"));
    EXPECT_TRUE(s::consistsOfCharacters(ideograph, CharacterSet::letters()));
    // An empty string has no character outside the set, so the answer is true; callers that need
    // text must test for emptiness themselves.
    EXPECT_TRUE(s::consistsOfCharacters(QString(), CharacterSet::letters()));
    EXPECT_FALSE(s::consistsOfCharacters(u8("ab1"), CharacterSet::letters()));
}

TEST(Strings, SplittingKeepsEmptyPiecesAndSplitsAtEachBreakCharacter)
{
    const QStringList lines = s::componentsSeparatedByCharacters(u8("a\r\nb\n\nc\u2029"), CharacterSet::newline());
    // Carriage return and line feed split separately, which leaves an empty piece between them,
    // and the separator at the end leaves an empty last piece.
    EXPECT_EQ(lines, (QStringList{"a", "", "b", "", "c", ""}));
    // Empty input gives one empty piece, not an empty list.
    EXPECT_EQ(s::componentsSeparatedByCharacters(QString(), CharacterSet::newline()), QStringList{""});
    // In ",, " only the second comma is followed by a space, so the first stays with "b".
    EXPECT_EQ(s::componentsSeparatedByString(u8("a, b,, c"), u8(", ")), (QStringList{"a", "b,", "c"}));
    // An empty separator splits nothing, and the text comes back whole.
    EXPECT_EQ(s::componentsSeparatedByString(u8("abc"), QString()), QStringList{"abc"});
    EXPECT_EQ(s::removingCharacters(u8("a\nb\r\nc"), CharacterSet::newline()), u8("abc"));
}

TEST(Strings, SearchHonoursOptionsAndRange)
{
    // The three words start at 0, 6 and 12, and the text is 17 units long; the expected ranges
    // below follow from this.
    const QString text = u8("Hello hello HELLO");
    struct Case {
        const char* needle;
        // Options are bits and can be combined with |.
        unsigned options;
        Range range;
        Range expected;
    };
    const Range all{0, text.size()};
    // Ranges are location and length. {1, 16} misses the first letter, so the next match is at 6;
    // {0, 16} ends one unit short of the last word, so the backward search falls back to 6 too.
    // Anchored accepts a match only at the start of the range, or at its end together with
    // Backwards. An empty needle is not found.
    const Case cases[] = {
        {"hello", s::Literal, all, {6, 5}},
        {"hello", s::CaseInsensitive, all, {0, 5}},
        {"hello", s::CaseInsensitive, {1, 16}, {6, 5}},
        {"hello", s::CaseInsensitive, {7, 10}, {12, 5}},
        {"hello", s::CaseInsensitive | s::Backwards, all, {12, 5}},
        {"hello", s::CaseInsensitive | s::Backwards, {0, 16}, {6, 5}},
        {"hello", s::Literal | s::Anchored, all, Range::notFound()},
        {"Hello", s::Anchored, all, {0, 5}},
        {"hello", s::CaseInsensitive | s::Anchored | s::Backwards, all, {12, 5}},
        {"hello", s::Literal, {7, 10}, Range::notFound()},
        {"HELLO", s::Literal, {12, 4}, Range::notFound()},  // the range cuts the match
        {"", s::Literal, all, Range::notFound()},
        {"world", s::CaseInsensitive, all, Range::notFound()},
        {"o", s::Literal, {100, 5}, Range::notFound()},  // a range past the end is clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.needle << " options " << c.options << " from " << c.range.location);
        EXPECT_EQ(s::rangeOfString(text, u8(c.needle), c.options, c.range), c.expected);
    }
    // Without further arguments the whole text is searched and case matters, so the two earlier
    // spellings are passed over.
    EXPECT_EQ(s::rangeOfString(text, u8("HELLO")), (Range{12, 5}));
    // Ranges count UTF-16 units: the emoji before the match takes two.
    EXPECT_EQ(s::rangeOfString(u8("😀ab"), u8("b")), (Range{3, 1}));
}

TEST(Strings, CharacterSetSearchReportsWholeScalars)
{
    const QString text = u8("ab 😀 cd");
    // The emoji fills units 3 and 4, which puts the two spaces at 2 and 5.
    EXPECT_EQ(s::rangeOfCharacterFromSet(text, CharacterSet::whitespace()), (Range{2, 1}));
    EXPECT_EQ(s::rangeOfCharacterFromSet(text, CharacterSet::whitespace(), s::Backwards), (Range{5, 1}));
    // The length is 2 because the whole pair is reported; a range of 1 would cut the character in
    // half when used on the string.
    EXPECT_EQ(s::rangeOfCharacterFromSet(text, CharacterSet::withCharactersInString(u8("😀"))), (Range{3, 2}));
    EXPECT_EQ(s::rangeOfCharacterFromSet(text, CharacterSet::decimalDigits()), Range::notFound());
    // Anchored looks at the first character alone, and "a" is not a space.
    EXPECT_EQ(s::rangeOfCharacterFromSet(text, CharacterSet::whitespace(), s::Anchored), Range::notFound());
}

TEST(Strings, ReplacingIsLiteralLeftToRightAndNonOverlapping)
{
    EXPECT_EQ(s::replacingOccurrences(u8("aaaa"), u8("aa"), u8("b")), u8("bb"));
    // The scan goes from the left and resumes after each match: the first two letters become "b"
    // and the third is left over, so the result is not "ab".
    EXPECT_EQ(s::replacingOccurrences(u8("aaa"), u8("aa"), u8("b")), u8("ba"));
    EXPECT_EQ(s::replacingOccurrences(u8("A&a&"), u8("&"), u8("%26")), u8("A%26a%26"));
    EXPECT_EQ(s::replacingOccurrences(u8("Tab\tTab"), u8("tab"), u8(" ")), u8("Tab\tTab"));
    EXPECT_EQ(s::replacingOccurrences(u8("a//b//"), u8("//"), QString()), u8("ab"));
    // An empty search text matches nothing, so the input comes back unchanged.
    EXPECT_EQ(s::replacingOccurrences(u8("abc"), QString(), u8("x")), u8("abc"));
}

TEST(Strings, WordCountsSkipSpaceAndPunctuation)
{
    struct Case {
        const char* text;
        int words;
    };
    // An apostrophe inside a word and the point or comma inside a number do not split, while a
    // hyphen does. Ideographs count one by one, a run of katakana counts as one word, and an emoji
    // is no word at all.
    const Case cases[] = {
        {"", 0},
        {"   ", 0},
        {"hello", 1},
        {"hello, world", 2},
        {"  hello,   world!  ", 2},
        {"can't stop", 2},
        {"e-mail", 2},
        {"3.14 and 1,000", 3},
        {"2024", 1},
        {"...!? -- ;", 0},
        {"naïve café", 2},
        {"日本語", 3},  // each ideograph is a word of its own
        {"テキスト", 1},
        {"Hi 😀", 1},
        {"line one\nline two", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(s::numberOfWords(u8(c.text)), c.words);
    }
}

TEST(Strings, EnumeratedWordsAreUtf16Ranges)
{
    std::vector<Range> ranges;
    // The emoji takes units 0 and 1 and the space unit 2, so "hello" starts at 3; comma and space
    // then put "w" at 10.
    s::enumerateWords(u8("😀 hello, w"), [&ranges](Range r) { ranges.push_back(r); });
    EXPECT_EQ(ranges, (std::vector<Range>{{3, 5}, {10, 1}}));
}

TEST(Strings, IntValueReadsTheLeadingInteger)
{
    struct Case {
        const char* text;
        int value;
        qint64 longValue;
    };
    // Leading white space and one sign are accepted, the digits must follow directly, and reading
    // stops at the first other character. Values too large are clamped to the limits of the result
    // type: 2147483648 is one too many for int and gives its maximum, while the 64-bit result is
    // still exact. Zero stands for both "0" and unreadable text; scanInt() tells them apart.
    const Case cases[] = {
        {"", 0, 0},
        {"abc", 0, 0},
        {"42", 42, 42},
        {"  -12x", -12, -12},
        {"\n\t+7", 7, 7},
        {"3/7", 3, 3},
        {"12.9", 12, 12},
        {"- 5", 0, 0},
        {"--5", 0, 0},
        {"\u00A05", 5, 5},
        {"\u0663", 0, 0},  // only ASCII digits count
        {"2147483647", std::numeric_limits<int>::max(), 2147483647LL},
        {"2147483648", std::numeric_limits<int>::max(), 2147483648LL},
        {"-2147483648", std::numeric_limits<int>::min(), -2147483648LL},
        {"-99999999999", std::numeric_limits<int>::min(), -99999999999LL},
        {"99999999999999999999", std::numeric_limits<int>::max(), std::numeric_limits<qint64>::max()},
        {"-99999999999999999999", std::numeric_limits<int>::min(), std::numeric_limits<qint64>::min()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(s::intValue(u8(c.text)), c.value);
        EXPECT_EQ(s::longLongValue(u8(c.text)), c.longValue);
    }
}

TEST(Strings, FloatingValuesReadCSyntaxWithADot)
{
    struct Case {
        const char* text;
        double value;
    };
    // Reading stops where the number ends: "2e" has no exponent digits and counts as 2, and "1,5"
    // stops at the comma. Hex and "inf", which C's strtod accepts, are not read: "0x10" yields its
    // leading 0.
    const Case cases[] = {
        {"", 0.0},       {"x1", 0.0},      {"1.5", 1.5},       {"  -0.25mm", -0.25}, {".5", 0.5},
        {"5.", 5.0},     {"1e3", 1000.0},  {"1E-2", 0.01},     {"2e", 2.0},          {"3e+x", 3.0},
        {"1,5", 1.0},    {"+8", 8.0},      {"-.", 0.0},        {"0x10", 0.0},        {"inf", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Allows a few units in the last place, so these rows do not demand bit-identical results.
        EXPECT_DOUBLE_EQ(s::doubleValue(u8(c.text)), c.value);
        EXPECT_FLOAT_EQ(s::floatValue(u8(c.text)), static_cast<float>(c.value));
    }
    // Overflow gives an infinity with the sign of the number, and underflow, below, gives zero;
    // neither is reported as an error.
    EXPECT_TRUE(std::isinf(s::doubleValue(u8("1e999"))));
    EXPECT_LT(s::doubleValue(u8("-1e999")), 0.0);
    // 1e39 is beyond the largest float, about 3.4e38, though a double holds it easily.
    EXPECT_TRUE(std::isinf(s::floatValue(u8("1e39"))));
    EXPECT_EQ(s::doubleValue(u8("1e-999")), 0.0);
    // Single precision is parsed directly, not through a double.
    EXPECT_EQ(s::floatValue(u8("0.1")), 0.1f);
}

TEST(Strings, BoolValueFollowsTheLeadingCharacter)
{
    // White space, a sign and leading zeros are skipped, then the next character decides: a digit
    // from 1 to 9 or a Y or T in either case means true. "0001" therefore reaches its 1, "00y" its
    // y, and "+0" runs out and is false.
    const std::pair<const char*, bool> cases[] = {
        {"", false},    {"YES", true},  {"yes", true},  {"true", true},  {"T", true},      {"no", false},
        {"0", false},   {"1", true},    {"0001", true}, {"-1", true},    {"+0", false},    {"  9", true},
        {"000", false}, {"false", false}, {"x", false}, {"00y", true},   {"\n y", true},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(s::boolValue(u8(text)), value);
    }
}

TEST(Strings, ScanIntNeedsADigitAndMovesPastIt)
{
    struct Case {
        const char* text;
        qsizetype from;
        // An empty optional means no number was read, which 0 could not express.
        std::optional<int> value;
        qsizetype position;  // after the call
    };
    // On success the position moves past all skipped white space, sign and digits: three blanks
    // and "-7" end at 5. On failure it stays put, even after a sign. An overflowing number is
    // clamped but its digits are still consumed, so 11 of them end at 11. A start beyond the text
    // fails without moving.
    const Case cases[] = {
        {"12a", 0, 12, 2},
        {"a.", 0, std::nullopt, 0},
        {"", 0, std::nullopt, 0},
        {"  \n-7 rest", 0, -7, 5},
        {"-", 0, std::nullopt, 0},
        {"+x", 0, std::nullopt, 0},
        {"1. item", 0, 1, 1},
        {"ab 34", 2, 34, 5},
        {"99999999999", 0, std::numeric_limits<int>::max(), 11},
        {"-99999999999", 0, std::numeric_limits<int>::min(), 12},
        {"12", 5, std::nullopt, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " from " << c.from);
        qsizetype position = c.from;
        EXPECT_EQ(s::scanInt(u8(c.text), &position), c.value);
        EXPECT_EQ(position, c.position);
    }
    // The position may be left out, in which case scanning starts at the beginning.
    EXPECT_EQ(s::scanInt(u8(" 5")), 5);
}

TEST(Strings, ScanHexIntReadsUpToTheFirstOtherCharacter)
{
    struct Case {
        const char* text;
        std::optional<unsigned int> value;
        qsizetype position;
    };
    // The 0x prefix is optional and counts towards the position, so "0x1A" ends at 4. Signs are
    // not accepted, unlike in scanInt().
    const Case cases[] = {
        {"FF", 0xFF, 2},
        {"ff8800", 0xFF8800, 6},
        {"0x1A", 0x1A, 4},
        {"0X1a;", 0x1A, 4},
        {" 7fz", 0x7F, 3},
        {"0xg", 0, 1},  // the bare "0" is the number
        {"zz", std::nullopt, 0},
        {"", std::nullopt, 0},
        {"-1", std::nullopt, 0},
        {"FFFFFFFF", 0xFFFFFFFFu, 8},
        {"123456789", 0xFFFFFFFFu, 9},  // overflow saturates
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        qsizetype position = 0;
        EXPECT_EQ(s::scanHexInt(u8(c.text), &position), c.value);
        EXPECT_EQ(position, c.position);
    }
}

TEST(Strings, CaseChangesUseFullMappingsAndCapitalizeLeavesTheRest)
{
    EXPECT_EQ(s::uppercase(u8("#ff00aa")), u8("#FF00AA"));
    // Upper case can be longer than the input, here 7 letters from 6, so positions found before
    // the change must not be used after it.
    EXPECT_EQ(s::uppercase(u8("straße")), u8("STRASSE"));
    EXPECT_EQ(s::lowercase(u8("ÉCOLE PDF")), u8("école pdf"));
    EXPECT_EQ(s::capitalizingFirstLetter(u8("items")), u8("Items"));
    EXPECT_EQ(s::capitalizingFirstLetter(u8("defaultStats")), u8("DefaultStats"));
    // The rest of the word is left alone, so an acronym keeps its capitals.
    EXPECT_EQ(s::capitalizingFirstLetter(u8("oPML")), u8("OPML"));
    EXPECT_EQ(s::capitalizingFirstLetter(QString()), QString());
    EXPECT_EQ(s::capitalizingFirstLetter(u8("1abc")), u8("1abc"));
    // U+10428 DESERET SMALL LETTER LONG I upper-cases to U+10400 across the pair.
    EXPECT_EQ(s::capitalizingFirstLetter(fromScalar(0x10428) + u8("x")), fromScalar(0x10400) + u8("x"));
}

TEST(Strings, CapitalizedStringUppersEachWordStartAndLowersTheRest)
{
    // The login-name greeting relies on the rest of each word going to lower
    // case; capitalizingFirstLetter is the one that keeps it.
    struct Case {
        const char* text;
        const char* capitalized;
        // The result of capitalizingFirstLetter() for the same input, to show where the two
        // functions part.
        const char* firstLetterOnly;
    };
    // A word starts after white space only, so the letters after an apostrophe or hyphen stay
    // small. In "1ABC" the digit takes the place of the first letter and the rest is lowered.
    // Where the text begins with a space, capitalizingFirstLetter() changes nothing, because it
    // looks at the very first character alone.
    const Case cases[] = {
        {"", "", ""},
        {"mary", "Mary", "Mary"},
        {"MARY", "Mary", "MARY"},
        {"mARY aNN", "Mary Ann", "MARY aNN"},
        {"defaultStats", "Defaultstats", "DefaultStats"},
        {"o'neil mc-donald", "O'neil Mc-donald", "O'neil mc-donald"},
        {"  two\tspaces\nand LINES ", "  Two\tSpaces\nAnd Lines ", "  two\tspaces\nand LINES "},
        {"1ABC x", "1abc X", "1ABC x"},
        {"éCOLE ÉTÉ", "École Été", "ÉCOLE ÉTÉ"},
        // "ß" has no single upper-case letter: the word starts "Ss".
        {"ßende", "Ssende", "SSende"},
        // "ǆ" has a title case of its own, distinct from upper case "Ǆ".
        {"ǆungla", "ǅungla", "Ǆungla"},
        // A no-break space (Zs) separates words too.
        {"a b", "A B", "A b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(s::capitalizedString(u8(c.text)), u8(c.capitalized));
        EXPECT_EQ(s::capitalizingFirstLetter(u8(c.text)), u8(c.firstLetterOnly));
    }
    // A letter outside the BMP is one character across its surrogate pair.
    EXPECT_EQ(s::capitalizedString(fromScalar(0x10428) + fromScalar(0x10400)), fromScalar(0x10400) + fromScalar(0x10428));
}

TEST(Strings, PercentEncodingRoundTripsUtf8Bytes)
{
    struct Case {
        const char* decoded;
        const char* encoded;
    };
    // Escapes stand for UTF-8 bytes, so é needs two and an emoji four. The percent sign is escaped
    // itself, which is what makes decoding return the original text.
    const Case cases[] = {
        {"", ""},
        {"/tmp/a b.kq2doc", "/tmp/a%20b.kq2doc"},
        {"/Users/é/x", "/Users/%C3%A9/x"},
        {"100% #1?", "100%25%20%231%3F"},
        {"😀", "%F0%9F%98%80"},
        {"a&b=c", "a&b=c"},
        {"[x]", "%5Bx%5D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decoded);
        EXPECT_EQ(s::percentEncoded(u8(c.decoded), CharacterSet::urlPathAllowed()), u8(c.encoded));
        EXPECT_EQ(s::percentDecoded(u8(c.encoded)), u8(c.decoded));
    }
    EXPECT_EQ(s::percentEncoded(u8("a b&c"), CharacterSet::urlHostAllowed()), u8("a%20b&c"));
    // The same brackets that the path set escapes pass in a host, whereas the slash, which would
    // end the host, is escaped.
    EXPECT_EQ(s::percentEncoded(u8("[::1]/"), CharacterSet::urlHostAllowed()), u8("[::1]%2F"));
    // A lone surrogate has no UTF-8 form and goes out as U+FFFD.
    EXPECT_EQ(s::percentEncoded(QString(QChar(0xD800)), CharacterSet::urlPathAllowed()), u8("%EF%BF%BD"));
}

TEST(Strings, PercentDecodingRejectsBrokenInput)
{
    // The first five are malformed escapes. The others are well formed, but their bytes are not
    // valid UTF-8: cut short, wrongly continued, an encoded surrogate or an overlong form. One bad
    // spot rejects the whole text; no partial result is returned.
    const char* broken[] = {"%", "%2", "abc%", "%zz", "%G1", "%C3", "%C3%28", "%FF", "%ED%A0%80", "%C0%AF"};
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        EXPECT_EQ(s::percentDecoded(u8(text)), std::nullopt);
    }
    // Escapes may be lower case; literal non-ASCII text passes through.
    EXPECT_EQ(s::percentDecoded(u8("%c3%a9t%C3%A9 é+")), u8("été é+"));
}

TEST(Strings, Utf8DecodingIsStrictAndKeepsTheBom)
{
    struct Case {
        QByteArray bytes;
        std::optional<QString> text;
    };
    // Empty input decodes to an empty string, which differs from the missing value that marks bad
    // bytes. The row with a NUL passes its length, since a plain literal would end at the NUL. A
    // leading byte-order mark is kept as U+FEFF, so callers that do not want it have to remove it.
    const Case cases[] = {
        {QByteArray(), QString()},
        {"plain", u8("plain")},
        {"\xEF\xBB\xBFline", QString(QChar(0xFEFF)) + u8("line")},
        {"caf\xC3\xA9", u8("café")},
        {"\xF0\x9F\x98\x80", u8("😀")},
        {QByteArray("a\0b", 3), QString::fromLatin1("a\0b", 3)},
        {"\xF4\x8F\xBF\xBF", fromScalar(0x10FFFF)},
        {"caf\xE9", std::nullopt},              // Latin-1
        {"\xC3", std::nullopt},                 // cut short
        {"\xE2\x82", std::nullopt},             // cut short
        {"\x80", std::nullopt},                 // stray continuation
        {"\xC0\x80", std::nullopt},             // overlong NUL
        {"\xE0\x80\xAF", std::nullopt},         // overlong slash
        {"\xED\xA0\x80", std::nullopt},         // encoded surrogate
        {"\xF4\x90\x80\x80", std::nullopt},     // beyond U+10FFFF
        {"\xF8\x88\x80\x80\x80", std::nullopt}, // five-byte form
        {"ok\xC3\x28", std::nullopt},           // bad continuation
    };
    for (const Case& c : cases) {
        // Shown as hex because many rows are not printable text.
        SCOPED_TRACE(c.bytes.toHex().constData());
        EXPECT_EQ(s::decodeUtf8(c.bytes), c.text);
    }
}

TEST(Strings, Base64UsesPaddingAndNoLineBreaks)
{
    EXPECT_EQ(s::base64Encoded(QByteArray()), QString());
    // One byte fills two characters and gets two padding signs, two bytes fill three and get one,
    // and three bytes need none.
    EXPECT_EQ(s::base64Encoded("f"), u8("Zg=="));
    EXPECT_EQ(s::base64Encoded("fo"), u8("Zm8="));
    EXPECT_EQ(s::base64Encoded("foo"), u8("Zm9v"));
    // The bits group as 62, 63 and 60, which shows that "+" and "/" are used and not the URL
    // variant of the alphabet.
    EXPECT_EQ(s::base64Encoded(QByteArray("\xFB\xFF", 2)), u8("+/8="));
    // 100 bytes encode to 136 characters, more than the 76 after which MIME encoders break the
    // line.
    EXPECT_FALSE(s::base64Encoded(QByteArray(100, 'x')).contains(u'\n'));
}

}  // namespace
