/*
 * Checks that a font keeps the name and size it was asked for while drawing with an installed
 * family that stands in for it. A table maps requested names to family, substitute and traits, and
 * asks Qt which face it really picked, so the Liberation and TeX Gyre families named there must be
 * installed. Further tests cover the fallbacks for bad sizes and names, metrics, and use from
 * several threads. The last test compares kept fonts and metrics with ones built afresh, in
 * different orders and on another thread.
 */
#include "platform/core/text/Font.h"

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetricsF>

#include <cmath>
#include <thread>

using namespace platform;

namespace {

// One requested name with the family read from it, the installed family that draws it, and its
// trait bits, which are combined with a bitwise or.
struct SubstitutionCase {
    const char* name;
    const char* family;
    const char* drawnWith;
    unsigned traits;
};

class FontSubstitution : public ::testing::TestWithParam<SubstitutionCase> {};

TEST_P(FontSubstitution, KeepsTheNameAndDrawsWithAnInstalledFamily)
{
    const SubstitutionCase& c = GetParam();
    const Font font = Font::fontWithName(QString::fromUtf8(c.name), 14);
    EXPECT_EQ(font.fontName(), QString::fromUtf8(c.name));
    EXPECT_EQ(font.familyName(), QString::fromUtf8(c.family));
    EXPECT_EQ(font.resolvedFamily(), QString::fromUtf8(c.drawnWith));
    EXPECT_EQ(font.symbolicTraits(), c.traits);
    // Substitution must not touch the size either.
    EXPECT_EQ(font.pointSize(), 14);

    // The face Qt really uses is the substitute, in the face the name asks for.
    const QFontInfo info(font.qFont());
    EXPECT_EQ(info.family(), QString::fromUtf8(c.drawnWith));
    // QFontInfo describes the face Qt matched, whereas QFont would merely repeat the request. A
    // missing bold or italic face can therefore show up here even if the traits above are right.
    EXPECT_EQ(info.bold(), (c.traits & Font::BoldTrait) != 0);
    EXPECT_EQ(info.italic(), (c.traits & Font::ItalicTrait) != 0);
}

// Both spellings of a name lead to the same parts: "Helvetica Neue Bold" and "HelveticaNeue-Bold"
// give the family "Helvetica Neue" with the bold trait. Medium sets no trait. An installed family
// draws itself, and a name nobody knows keeps its name and draws with Liberation Sans.
INSTANTIATE_TEST_SUITE_P(
    Font, FontSubstitution,
    ::testing::Values(
        SubstitutionCase{"Helvetica Neue", "Helvetica Neue", "Liberation Sans", 0},
        SubstitutionCase{"Helvetica Neue Bold", "Helvetica Neue", "Liberation Sans", Font::BoldTrait},
        SubstitutionCase{"Helvetica Neue Italic", "Helvetica Neue", "Liberation Sans", Font::ItalicTrait},
        SubstitutionCase{"Helvetica", "Helvetica", "Liberation Sans", 0},
        SubstitutionCase{"Helvetica-BoldOblique", "Helvetica", "Liberation Sans", Font::BoldTrait | Font::ItalicTrait},
        SubstitutionCase{"HelveticaNeue-Bold", "Helvetica Neue", "Liberation Sans", Font::BoldTrait},
        SubstitutionCase{"HelveticaNeue-Medium", "Helvetica Neue", "Liberation Sans", 0},
        SubstitutionCase{"Avenir", "Avenir", "Liberation Sans", 0},
        SubstitutionCase{"Times-Roman", "Times", "Liberation Serif", 0},
        SubstitutionCase{"TimesNewRomanPS-ItalicMT", "Times New Roman", "Liberation Serif", Font::ItalicTrait},
        SubstitutionCase{"Menlo-Regular", "Menlo", "Liberation Mono", 0},
        SubstitutionCase{"Palatino", "Palatino", "TeX Gyre Pagella", 0},
        SubstitutionCase{"Liberation Serif Italic", "Liberation Serif", "Liberation Serif", Font::ItalicTrait},
        SubstitutionCase{"TeX Gyre Heros Bold", "TeX Gyre Heros", "TeX Gyre Heros", Font::BoldTrait},
        SubstitutionCase{"TeXGyreHeros-Italic", "TeX Gyre Heros", "TeX Gyre Heros", Font::ItalicTrait},
        SubstitutionCase{"Liberation Sans Narrow Bold", "Liberation Sans Narrow", "Liberation Sans Narrow",
                         Font::BoldTrait},
        SubstitutionCase{"No Such Face", "No Such Face", "Liberation Sans", 0}),
    [](const auto& info) {
        // gtest names may not contain spaces or hyphens and must be unique. Dropping spaces but
        // turning hyphens into underscores keeps "Helvetica Neue Bold" (HelveticaNeueBold) apart
        // from "HelveticaNeue-Bold" (HelveticaNeue_Bold).
        QString n = QString::fromUtf8(info.param.name);
        n.remove(QLatin1Char(' ')).replace(QLatin1Char('-'), QLatin1Char('_'));
        return n.toStdString();
    });

TEST(Font, SystemFontsCarryTheirWeightInTheName)
{
    EXPECT_EQ(Font::systemFontOfSize(18).pointSize(), 18);
    EXPECT_TRUE(Font::systemFontOfSize(18).isSystemFont());
    EXPECT_EQ(Font::systemFontOfSize(18).symbolicTraits(), 0u);
    EXPECT_EQ(Font::boldSystemFontOfSize(12).symbolicTraits(), unsigned(Font::BoldTrait));
    EXPECT_EQ(Font::boldSystemFontOfSize(12).resolvedFamily(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(Font::systemFontOfSize(14, Font::WeightMedium).symbolicTraits(), 0u);
    // Medium and regular have the same traits, so the name has to tell them apart; without that, a
    // medium system font would compare equal to a regular one.
    EXPECT_NE(Font::systemFontOfSize(14, Font::WeightMedium), Font::systemFontOfSize(14));
    EXPECT_EQ(Font::systemFontOfSize(14, Font::WeightBold), Font::boldSystemFontOfSize(14));
    EXPECT_EQ(Font::systemFontOfSize(14).familyName(), Font::boldSystemFontOfSize(14).familyName());
}

TEST(Font, EqualityIsNameAndSize)
{
    const Font a = Font::fontWithName(QStringLiteral("Helvetica Neue"), 14);
    EXPECT_EQ(a, Font::fontWithName(QStringLiteral("Helvetica Neue"), 14));
    EXPECT_NE(a, Font::fontWithName(QStringLiteral("Helvetica Neue"), 12));
    // Same face on screen, different fonts for archives and comparisons.
    EXPECT_NE(a, Font::fontWithName(QStringLiteral("Helvetica"), 14));
    // Changing the size gives a font equal to one created at that size, since no trace of its
    // origin takes part in the comparison.
    EXPECT_EQ(a.fontWithSize(12), Font::fontWithName(QStringLiteral("Helvetica Neue"), 12));
    EXPECT_EQ(Value(a), Value(Font::fontWithName(QStringLiteral("Helvetica Neue"), 14)));
    EXPECT_EQ(Value(a).object()->className(), QStringLiteral("NSFont"));
    EXPECT_EQ(a.description(), QStringLiteral("\"Helvetica Neue\" 14pt"));
}

TEST(Font, UnusableSizesAndNamesFallBackToTheDefault)
{
    // Zero, negative and NaN sizes become 12. NaN needs care in code that checks this, as each
    // ordered comparison with it is false.
    EXPECT_EQ(Font::fontWithName(QStringLiteral("Helvetica"), 0).pointSize(), 12);
    EXPECT_EQ(Font::fontWithName(QStringLiteral("Helvetica"), -3).pointSize(), 12);
    EXPECT_EQ(Font::fontWithName(QStringLiteral("Helvetica"), std::nan("")).pointSize(), 12);
    EXPECT_EQ(Font::fontWithName(QString(), 10).fontName(), QStringLiteral("Helvetica"));
    EXPECT_EQ(Font(), Font::fontWithName(QStringLiteral("Helvetica"), 12));
    // An absurd size from a file keeps its number but draws at a size Qt can lay out.
    const Font huge = Font::fontWithName(QStringLiteral("Helvetica"), 1e30);
    EXPECT_EQ(huge.pointSize(), 1e30);
    // The expected ascent belongs to a size of 10000, about 9050, so the drawn size is capped
    // while pointSize still reports 1e30.
    EXPECT_NEAR(huge.ascender(), 0.905 * 10000, 5);
}

TEST(Font, OnePointIsOnePixelAndMetricsGrowWithSize)
{
    const Font small = Font::fontWithName(QStringLiteral("Helvetica Neue"), 12);
    const Font large = Font::fontWithName(QStringLiteral("Helvetica Neue"), 24);
    // Sizes are compared in pixels, so a result that depended on the screen's resolution would
    // fail here.
    EXPECT_EQ(QFontInfo(small.qFont()).pixelSize(), 12);
    EXPECT_EQ(QFontInfo(large.qFont()).pixelSize(), 24);
    // Liberation Sans: ascent 0.905 em, descent 0.212 em.
    EXPECT_NEAR(small.ascender(), 0.905 * 12, 0.05);
    // The descender is negative because it lies below the baseline: -0.212 * 12 is about -2.54.
    EXPECT_NEAR(small.descender(), -0.212 * 12, 0.05);
    // Twice the size must give twice the width, apart from a small tolerance; widths rounded to
    // whole pixels per glyph could miss this.
    EXPECT_NEAR(large.widthOfString(QStringLiteral("Outline")), 2 * small.widthOfString(QStringLiteral("Outline")),
                0.1);
    EXPECT_GT(large.defaultLineHeightForFont(), small.defaultLineHeightForFont());
    EXPECT_GT(Font::fontWithName(QStringLiteral("Helvetica Neue Bold"), 12).widthOfString(QStringLiteral("Outline")),
              small.widthOfString(QStringLiteral("Outline")));
}

TEST(Font, CanBeUsedFromSeveralThreadsAtOnce)
{
    const QStringList names{QStringLiteral("Helvetica Neue"), QStringLiteral("Times-Bold"),
                            QStringLiteral("Menlo-Regular"), QStringLiteral("Fresh Unknown Face")};
    // Measured on this thread before any other starts, as the reference for all of them.
    std::vector<double> expected;
    for (const QString& n : names)
        expected.push_back(Font::fontWithName(n, 13).widthOfString(QStringLiteral("The quick brown fox")));

    // Sized before the threads start, so the outer vector never reallocates. Each thread appends
    // to its own element alone and needs no lock.
    std::vector<std::vector<double>> results(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The index is captured by value because the loop changes it while threads are running.
        // The rest is captured by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            // The suffix t * 100 + round is unique as long as there are at most 100 rounds: thread
            // 2 in round 7 uses 207. New names keep arriving while other threads look up the
            // shared ones.
            for (int round = 0; round < 20; ++round) {
                for (const QString& n : names) {
                    // A name no other thread asks for exercises the shared caches.
                    Font::fontWithName(n + QString::number(t * 100 + round), 13).symbolicTraits();
                    const double w = Font::fontWithName(n, 13).widthOfString(QStringLiteral("The quick brown fox"));
                    // Keeps the widths of the first round, four per thread, so the result has the
                    // same length as the expected list.
                    if (round == 0)
                        results[t].push_back(w);
                }
            }
        });
    }
    // Joining first makes the results complete and visible to this thread before they are read.
    for (auto& th : threads)
        th.join();
    for (const auto& r : results)
        EXPECT_EQ(r, expected);
}

// What a font measures, read from a QFont made afresh with the same face and
// size as the one the font draws with: the kept fonts and metrics must answer
// for the font asked about, never for one asked before it.
struct Measures {
    double ascender, descender, leading, lineHeight, width;
    int pixelSize, weight;
    bool italic;
    QString family;
    // Compares all members, the doubles exactly. Both functions below therefore have to reach
    // bit-identical numbers, not just close ones.
    friend bool operator==(const Measures&, const Measures&) = default;
};

// Reads what the font itself reports, along with the properties of the QFont it draws with. The
// values must follow the order of the struct's members, as the braces fill them by position.
Measures measuresOf(const Font& font)
{
    const QFont drawn = font.qFont();
    return Measures{font.ascender(),          font.descender(),
                    font.leading(),           font.defaultLineHeightForFont(),
                    font.widthOfString(QStringLiteral("Outline 12")), QFontInfo(drawn).pixelSize(),
                    drawn.weight(),           drawn.italic(),
                    drawn.family()};
}

Measures freshMeasuresOf(const Font& font)
{
    // Supplies face and size only; the metrics come from a new object, so a wrongly kept metric
    // cannot confirm itself.
    const QFont kept = font.qFont();
    QFont fresh(kept.family());
    fresh.setPointSizeF(kept.pointSizeF());
    fresh.setWeight(kept.weight());
    fresh.setItalic(kept.italic());
    // Hinting, style strategy and kerning affect advances and heights, so they have to match the
    // settings of the drawing font or the exact comparison fails.
    fresh.setHintingPreference(QFont::PreferNoHinting);
    fresh.setStyleStrategy(QFont::PreferOutline);
    fresh.setKerning(true);
    const QFontMetricsF m(fresh);
    // Qt gives the descent as a positive number while the font reports it as negative, hence the
    // sign. The fourth value is the line height, put together from ascent, descent and leading.
    return Measures{m.ascent(),          -m.descent(),
                    m.leading(),         m.ascent() + m.descent() + m.leading(),
                    m.horizontalAdvance(QStringLiteral("Outline 12")), QFontInfo(fresh).pixelSize(),
                    fresh.weight(),      fresh.italic(),
                    fresh.family()};
}

TEST(Font, KeptFontsAndMetricsAnswerForTheFontAsked)
{
    // Names alike but for the face, sizes alike but for a fraction, and the
    // same name and size reached by different calls.
    const std::vector<Font> fonts{
        Font::fontWithName(QStringLiteral("Helvetica Neue"), 14),
        Font::fontWithName(QStringLiteral("Helvetica Neue"), 14.5),
        Font::fontWithName(QStringLiteral("Helvetica Neue"), 28),
        Font::fontWithName(QStringLiteral("Helvetica Neue Bold"), 14),
        Font::fontWithName(QStringLiteral("Helvetica Neue Italic"), 14),
        Font::fontWithName(QStringLiteral("HelveticaNeue-BoldItalic"), 14),
        Font::fontWithName(QStringLiteral("Times-Roman"), 14),
        Font::fontWithName(QStringLiteral("Courier"), 14),
        Font::fontWithName(QStringLiteral("Courier"), 9),
        Font::systemFontOfSize(14),
        Font::boldSystemFontOfSize(14),
        Font::fontWithName(QStringLiteral("Helvetica"), 12),
        Font(),
        Font::fontWithName(QStringLiteral("Helvetica Neue"), 14).fontWithSize(28),
    };
    std::vector<Measures> first;
    for (const Font& font : fonts) {
        first.push_back(measuresOf(font));
        // Checked right after each font is first measured, when the previous entry, often very
        // similar, is the likeliest to be returned by mistake.
        EXPECT_EQ(first.back(), freshMeasuresOf(font)) << font.description().toStdString();
    }
    // Different fonts differ where they should.
    EXPECT_NE(first[0].lineHeight, first[1].lineHeight);
    // Regular against bold at the same size. The pairs below compare with the italic face, then
    // with Times; an answer kept under too coarse a key would make one of them equal.
    EXPECT_NE(first[0].width, first[3].width);
    EXPECT_NE(first[0].italic, first[4].italic);
    EXPECT_NE(first[0].family, first[6].family);
    // Size 28 asked for directly and reached through fontWithSize; the next pair is Helvetica 12
    // and the default font. Equal fonts must measure the same whichever call made them.
    EXPECT_EQ(first[2], first[13]);
    EXPECT_EQ(first[11], first[12]);

    // Asked again in the other order, after many other sizes have refilled
    // what is kept, and on another thread: the same answers.
    for (size_t i = fonts.size(); i-- > 0;)
        EXPECT_EQ(measuresOf(fonts[i]), first[i]) << i;
    // Asks for 400 sizes from 100.25 to 200 in quarter steps. None of them occurs in the list
    // above, so they compete with its entries for room in whatever is kept.
    for (int size = 1; size <= 400; ++size)
        Font::fontWithName(QStringLiteral("Helvetica Neue"), 100 + size / 4.0).defaultLineHeightForFont();
    for (size_t i = 0; i < fonts.size(); ++i)
        EXPECT_EQ(measuresOf(fonts[i]), first[i]) << i;
    std::vector<Measures> elsewhere;
    // Joined within the same statement, so the vector is filled before it is compared and no two
    // threads touch it at once. A new thread also starts without anything kept per thread.
    std::thread([&] {
        for (const Font& font : fonts)
            elsewhere.push_back(measuresOf(font));
    }).join();
    EXPECT_EQ(elsewhere, first);
}

}  // namespace
