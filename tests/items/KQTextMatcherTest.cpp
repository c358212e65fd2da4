#include "items/KQTextMatcher.h"

#include <gtest/gtest.h>

#include <random>

using platform::Range;

namespace {

// What the search answered before the matcher: Qt's case-insensitive find,
// from the start, each match resuming after the one before.
std::vector<Range> qtMatches(const QString& text, const QString& query)
{
    std::vector<Range> ranges;
    if (query.isEmpty())
        return ranges;
    for (qsizetype at = text.indexOf(query, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(query, at + query.size(), Qt::CaseInsensitive))
        ranges.push_back(Range{at, query.size()});
    return ranges;
}

std::vector<Range> matches(const QString& text, const QString& query)
{
    std::vector<Range> ranges;
    const qint64 count = KQTextMatcher(query).appendMatches(text, ranges);
    EXPECT_EQ(count, qint64(ranges.size()));
    return ranges;
}

std::string shown(const std::vector<Range>& ranges)
{
    std::string out;
    for (const Range& r : ranges)
        out += "{" + std::to_string(r.location) + "," + std::to_string(r.length) + "}";
    return out;
}

}  // namespace

TEST(KQTextMatcherTest, FindsWhatQtFindsIgnoringCase)
{
    struct Case {
        const char16_t* text;
        const char16_t* query;
        std::vector<Range> expected;
    };
    const Case cases[] = {
        // Plain text.
        {u"abab", u"ab", {{0, 2}, {2, 2}}},
        {u"aaaa", u"aa", {{0, 2}, {2, 2}}},  // overlapping occurrences: the next starts after the last
        {u"aaa", u"aa", {{0, 2}}},
        {u"Hello HELLO hello", u"hElLo", {{0, 5}, {6, 5}, {12, 5}}},
        {u"ABC", u"abc", {{0, 3}}},
        {u"ab", u"abc", {}},  // the query is longer than the text
        {u"", u"a", {}},
        {u"text", u"", {}},
        {u"Item 7 of a generated outline", u"GENERATED", {{12, 9}}},
        // Characters one case bit apart that are not letters stay apart.
        {u"a@b @B `b", u"@b", {{1, 2}, {4, 2}}},
        {u"{x [x", u"[X", {{3, 2}}},
        {u"^_~", u"~", {{2, 1}}},
        // Where eight-character blocks meet, and at the very end.
        {u"xxxxxxxGenerated", u"generated", {{7, 9}}},
        {u"xxxxxxxxgenerated", u"generated", {{8, 9}}},
        {u"0123456789abcdefgh", u"GH", {{16, 2}}},
        {u"abcdefgh", u"h", {{7, 1}}},
        {u"gxgxgxgxgxgxgxgxg", u"g", {{0, 1}, {2, 1}, {4, 1}, {6, 1}, {8, 1}, {10, 1}, {12, 1}, {14, 1}, {16, 1}}},
        // Letters beyond ASCII, in the text, the query or both.
        {u"ÄÖÜ äöü", u"äöü", {{0, 3}, {4, 3}}},
        {u"café generated", u"GENERATED", {{5, 9}}},
        {u"Straße STRASSE", u"straße", {{0, 6}}},
        {u"kelvin", u"\u212Aelvin", {{0, 6}}},    // the Kelvin sign folds onto k
        {u"\u212A and k", u"K", {{0, 1}, {6, 1}}},  // and a plain query finds it
        {u"x\U00010428y", u"\U00010400", {{1, 2}}},  // a letter outside the basic plane
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const QString query = QString::fromUtf16(c.query);
        const auto found = matches(text, query);
        EXPECT_EQ(shown(found), shown(c.expected)) << text.toStdString() << " / " << query.toStdString();
        EXPECT_EQ(shown(found), shown(qtMatches(text, query))) << text.toStdString() << " / " << query.toStdString();
    }
}

TEST(KQTextMatcherTest, AgreesWithQtOnTextsMixingEveryFoldingTrap)
{
    // Case pairs and neighbours one case bit apart; then letters that fold
    // onto ASCII (Kelvin sign, long s), a non-ASCII pair and the halves of
    // surrogate pairs.
    const std::u16string plain = u"aAbBsSkK@`[{ ";
    const std::u16string traps = plain + u"\u212A\u017F\u00E4\u00C4\U00010400\U00010428";
    std::mt19937 random(24);
    const auto pick = [&](const std::u16string& alphabet, int length) {
        QString s;
        for (int i = 0; i < length; ++i)
            s.append(QChar(alphabet[random() % alphabet.size()]));
        return s;
    };
    for (int round = 0; round < 4000; ++round) {
        const QString text = pick(round % 2 ? traps : plain, int(random() % 40));
        const QString query = pick(round % 3 ? plain : traps, 1 + int(random() % 4));
        ASSERT_EQ(shown(matches(text, query)), shown(qtMatches(text, query)))
            << text.toStdString() << " / " << query.toStdString();
    }
}

TEST(KQTextMatcherTest, LongTextsAgreeWithQt)
{
    // Qt searches long texts another way; the answer must not change.
    QString text;
    for (int i = 0; i < 60; ++i)
        text += QStringLiteral("Item %1 of a GENERATED outline; ").arg(i);
    EXPECT_EQ(matches(text, QStringLiteral("generated")).size(), 60u);
    EXPECT_EQ(shown(matches(text, QStringLiteral("generated"))), shown(qtMatches(text, QStringLiteral("generated"))));
    text += QStringLiteral("é");
    EXPECT_EQ(shown(matches(text, QStringLiteral("outline; item"))),
              shown(qtMatches(text, QStringLiteral("outline; item"))));
}

TEST(KQTextMatcherTest, AppendsAfterWhatTheListHolds)
{
    const KQTextMatcher matcher(QStringLiteral("a"));
    std::vector<Range> ranges{{9, 9}};
    EXPECT_EQ(matcher.appendMatches(QStringLiteral("banana"), ranges), 3);
    EXPECT_EQ(shown(ranges), "{9,9}{1,1}{3,1}{5,1}");
    EXPECT_EQ(matcher.appendMatches(QStringLiteral("xyz"), ranges), 0);
    EXPECT_EQ(ranges.size(), 4u);
}
