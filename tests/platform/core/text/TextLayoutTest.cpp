/*
 * Checks text layout and measuring against each other and against font metrics. A helper turns a
 * string, a font and an optional style into attributed text, which goes to TextLayout for lines
 * and rectangles or to TextMeasurer for sizes alone. Expected numbers come from the font's own
 * widths and line height instead of fixed pixels, so they follow whichever font is resolved. The
 * later tests vary paragraph styles, run measurements on several threads, and compare a one-run
 * text with the same text cut into runs.
 */
#include "platform/core/text/Color.h"
#include "platform/core/text/Font.h"
#include "platform/core/text/ParagraphStyle.h"
#include "platform/core/text/TextLayout.h"
#include "platform/core/text/TextMeasurer.h"

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <thread>

using namespace platform;

namespace platform {
// GoogleTest finds PrintTo by argument-dependent lookup, so these overloads have to live in the
// namespace of Size and Rect. An anonymous namespace here would hide them from the failure
// messages.
inline void PrintTo(const Size& s, std::ostream* os)
{
    *os << "{" << s.width << ", " << s.height << "}";
}
inline void PrintTo(const Rect& r, std::ostream* os)
{
    *os << r.description().toStdString();
}
}  // namespace platform

namespace {

// Space left on both sides of a line's text and counted in its used rectangle. A used width is
// therefore the text width plus twice this value, while a caret sits one padding to the right of
// the rectangle's left edge.
constexpr double kPadding = TextLayout::DefaultLineFragmentPadding;
constexpr double kUnbounded = TextLayout::UnboundedSize;

Font helvetica(double size)
{
    return Font::fontWithName(QStringLiteral("Helvetica Neue"), size);
}

// With a null style the paragraph attribute is left out altogether, so the layout falls back on
// its own defaults instead of being handed a default style.
AttributedString text(const QString& s, const Font& font = helvetica(14), const ParagraphStyle* style = nullptr)
{
    Dictionary attrs{{NSFontAttributeName, Value(font)}};
    if (style)
        attrs.setObject(NSParagraphStyleAttributeName, Value(*style));
    return AttributedString(s, attrs);
}

const QString kSentence = QStringLiteral("The quick brown fox jumps over the lazy dog near the river bank");

TEST(TextLayout, UnboundedIsTheLargestFiniteFloat)
{
    // Exact comparison is fine here, since every float converts to double without rounding.
    EXPECT_EQ(kUnbounded, static_cast<double>(FLT_MAX));
    EXPECT_EQ(TextMeasurer::UnboundedSize, static_cast<double>(FLT_MAX));
}

TEST(TextLayout, EmptyTextMeasuresZeroButHasAnExtraLine)
{
    EXPECT_EQ(TextMeasurer::sizeInBox(AttributedString(), Size{100, 100}), (Size{0, 0}));
    EXPECT_EQ(TextMeasurer::size(AttributedString()), (Size{0, 0}));
    EXPECT_EQ(TextMeasurer::heightForWidth(AttributedString(), 100), 0);

    // Braces are needed: with parentheses, the line would declare a function taking a function
    // that returns an AttributedString.
    const TextLayout layout{AttributedString()};
    EXPECT_EQ(layout.numberOfLines(), 0);
    // With no line fragments, the caret line still takes one line of the default font, and it
    // makes up the whole used height. The measurer above reports zero for the same text.
    EXPECT_DOUBLE_EQ(layout.extraLineFragmentRect().height(), Font::defaultFont().defaultLineHeightForFont());
    EXPECT_DOUBLE_EQ(layout.usedRect().height(), layout.extraLineFragmentRect().height());
}

TEST(TextLayout, OneLineIsTheTextWidthPlusPaddingAndOneLineHigh)
{
    const Font font = helvetica(14);
    const AttributedString t = text(QStringLiteral("Hello world"), font);
    const TextLayout layout(t);
    EXPECT_EQ(layout.numberOfLines(), 1);
    EXPECT_EQ(layout.extraLineFragmentRect(), Rect());
    // The width may differ by 0.05 because the layout and the font's string measurement arrive at
    // it separately. The height below is compared as a double.
    EXPECT_NEAR(layout.usedRect().width(), font.widthOfString(QStringLiteral("Hello world")) + 2 * kPadding, 0.05);
    EXPECT_DOUBLE_EQ(layout.usedRect().height(), font.defaultLineHeightForFont());
    EXPECT_EQ(layout.lineFragments()[0].characterRange, (Range{0, 11}));

    // Measuring in a box keeps the padding and must match the layout's used rectangle exactly, as
    // must the height.
    const Size measured = TextMeasurer::sizeInBox(t, Size{kUnbounded, kUnbounded});
    EXPECT_EQ(measured.width, layout.usedRect().width());
    EXPECT_EQ(measured.height, layout.usedRect().height());
    // The plain size has no padding.
    EXPECT_NEAR(TextMeasurer::size(t).width, measured.width - 2 * kPadding, 1e-9);
}

TEST(TextLayout, AFinalLineBreakIsNotCountedInTheHeight)
{
    const AttributedString one = text(QStringLiteral("abc"));
    const AttributedString broken = text(QStringLiteral("abc\n"));
    // The layout and the measurer part ways here. The layout has one real line plus an extra one
    // after the break, so its used height is two lines, while the measurer gives "abc\n" the same
    // size as "abc".
    const TextLayout layout(broken);
    EXPECT_EQ(layout.numberOfLines(), 1);
    EXPECT_GT(layout.extraLineFragmentRect().height(), 0);
    EXPECT_DOUBLE_EQ(layout.usedRect().height(), 2 * helvetica(14).defaultLineHeightForFont());
    EXPECT_EQ(TextMeasurer::sizeInBox(broken, Size{200, kUnbounded}), TextMeasurer::sizeInBox(one, Size{200, kUnbounded}));
    // A blank line in the middle does count.
    EXPECT_DOUBLE_EQ(TextMeasurer::heightForWidth(text(QStringLiteral("a\n\nb")), 200),
                     3 * helvetica(14).defaultLineHeightForFont());
    // The pair \r\n counts as one break and U+2029 as another, which gives three lines. Counting
    // \r and \n apart would give four.
    EXPECT_DOUBLE_EQ(TextMeasurer::heightForWidth(text(QStringLiteral("a\r\nb\u2029c")), 200),
                     3 * helvetica(14).defaultLineHeightForFont());
}

TEST(TextLayout, WrapsAtTheContainerWidth)
{
    const AttributedString t = text(kSentence);
    const double lineHeight = helvetica(14).defaultLineHeightForFont();
    int previousLines = 0;
    // The widths must run from widest to narrowest, because the check below relies on the line
    // count never falling from one round to the next.
    for (const double width : {kUnbounded, 400.0, 200.0, 120.0, 60.0}) {
        const TextLayout layout(t, Size{width, kUnbounded});
        SCOPED_TRACE(width);
        EXPECT_GE(layout.numberOfLines(), previousLines);
        EXPECT_LE(layout.usedRect().width(), width);
        EXPECT_DOUBLE_EQ(layout.usedRect().height(), layout.numberOfLines() * lineHeight);
        // Measuring by width has to agree with a full layout at the same width.
        EXPECT_DOUBLE_EQ(TextMeasurer::heightForWidth(t, width), layout.numberOfLines() * lineHeight);
        // Every character is on exactly one line, in order.
        qint64 next = 0;
        for (const LineFragment& f : layout.lineFragments()) {
            // A line must start where the previous one ended. Together with the check on the text
            // length after the loop, this rules out gaps, overlaps and lost characters.
            EXPECT_EQ(f.characterRange.location, next);
            EXPECT_LE(f.usedRect.maxX(), width);
            next = f.characterRange.max();
        }
        EXPECT_EQ(next, t.length());
        previousLines = layout.numberOfLines();
    }
    // Without a size the container is unbounded, so even the long sentence stays on one line.
    EXPECT_EQ(TextLayout(t).numberOfLines(), 1);
    // This is the count left by the last and narrowest width, 60. It keeps the loop from passing
    // with a layout that never wraps.
    EXPECT_GE(previousLines, 6);
    // Words are kept whole: the second line starts at a word.
    const TextLayout narrow(t, Size{120, kUnbounded});
    // The character just before the second line is a space, so the space at the break belongs to
    // the end of the first line.
    EXPECT_EQ(t.string().at(narrow.lineFragments()[1].characterRange.location - 1), QLatin1Char(' '));
}

TEST(TextLayout, GrowsWithTheFontSize)
{
    // Starting from zero means that the smallest font must already give a positive size.
    Size previous{0, 0};
    for (const double size : {9.0, 12.0, 14.0, 18.0, 24.0, 36.0}) {
        SCOPED_TRACE(size);
        const Size s = TextMeasurer::sizeInBox(text(QStringLiteral("Outline item"), helvetica(size)),
                                               Size{kUnbounded, kUnbounded});
        EXPECT_GT(s.width, previous.width);
        EXPECT_GT(s.height, previous.height);
        // The line height scales with the font size: at 24 points it must be within 0.1 of 27.576.
        EXPECT_NEAR(s.height, size * 1.149, 0.1);  // Liberation Sans: 0.905 + 0.212 + 0.033 em
        previous = s;
    }
    // At a fixed width a bigger font needs more lines.
    EXPECT_LT(TextLayout(text(kSentence, helvetica(12)), Size{200, kUnbounded}).numberOfLines(),
              TextLayout(text(kSentence, helvetica(24)), Size{200, kUnbounded}).numberOfLines());
}

TEST(TextLayout, MixedFontsTakeTheTallestOnTheLine)
{
    AttributedString t = text(QStringLiteral("small BIG small"), helvetica(12));
    // Characters 6 to 8 are the word BIG, so the line holds two font sizes and has to take the
    // height of the 30-point one.
    t.addAttribute(NSFontAttributeName, Value(helvetica(30)), Range{6, 3});
    EXPECT_NEAR(TextMeasurer::heightForWidth(t, 1000), helvetica(30).defaultLineHeightForFont(), 0.05);
    // Text without a font attribute is Helvetica 12.
    EXPECT_EQ(TextMeasurer::sizeInBox(AttributedString(QStringLiteral("x y")), Size{500, 500}),
              TextMeasurer::sizeInBox(text(QStringLiteral("x y"), helvetica(12).fontWithSize(12)), Size{500, 500}));
}

TEST(TextLayout, LaysOutOnlyTheLinesThatFitInTheHeight)
{
    const AttributedString t = text(kSentence);
    const double lineHeight = helvetica(14).defaultLineHeightForFont();
    // Room for two and a half lines. The third would cross the bottom edge, so it is dropped whole
    // instead of being cut, and the range laid out stops short of the text's end.
    const TextLayout layout(t, Size{120, lineHeight * 2.5});
    EXPECT_EQ(layout.numberOfLines(), 2);
    EXPECT_LT(layout.characterRangeLaidOut().length, t.length());
    EXPECT_DOUBLE_EQ(layout.usedRect().height(), 2 * lineHeight);
    // Half a line of height cannot hold even the first line, so the size is zero in both
    // directions, not just in height.
    EXPECT_EQ(TextMeasurer::sizeInBox(t, Size{120, lineHeight / 2}), (Size{0, 0}));
    // The width the text needs on one line at a given height.
    EXPECT_DOUBLE_EQ(TextMeasurer::widthForHeight(t, lineHeight),
                     TextMeasurer::sizeInBox(t, Size{kUnbounded, kUnbounded}).width);
}

TEST(TextLayout, RectOfACharacterRange)
{
    const Font font = helvetica(14);
    const AttributedString t = text(QStringLiteral("Hello world"), font);
    const TextLayout layout(t);
    const Rect world = layout.boundingRectForCharacterRange(Range{6, 5});
    // The rectangle of a range covers the glyphs alone: it starts after the left padding and the
    // width of "Hello ", and has no padding of its own.
    EXPECT_NEAR(world.minX(), kPadding + font.widthOfString(QStringLiteral("Hello ")), 0.05);
    EXPECT_NEAR(world.width(), font.widthOfString(QStringLiteral("world")), 0.05);
    EXPECT_EQ(world.minY(), 0);
    EXPECT_DOUBLE_EQ(world.height(), font.defaultLineHeightForFont());
    // "world" takes characters 6 to 10, so index 8 is its middle letter. The point is moved one
    // unit to the right of the centre.
    EXPECT_EQ(layout.characterIndexForPoint(Point{world.midX() + 1, world.midY()}), 8);
    // A point to the left of the text gives the first character instead of a negative or missing
    // index.
    EXPECT_EQ(layout.characterIndexForPoint(Point{-50, 5}), 0);

    // Over a line break the rect spans both lines.
    const TextLayout wrapped(text(kSentence), Size{120, kUnbounded});
    const Range second = wrapped.lineFragments()[1].characterRange;
    // Four characters starting two before the break: two on the first line and two on the second,
    // so the rectangle is two lines high.
    const Rect across = wrapped.boundingRectForCharacterRange(Range{second.location - 2, 4});
    EXPECT_DOUBLE_EQ(across.height(), 2 * font.defaultLineHeightForFont());
    // The sentence has 63 characters, so a range from 500 lies wholly past the end and gives an
    // empty rectangle.
    EXPECT_EQ(wrapped.boundingRectForCharacterRange(Range{500, 3}), Rect());
}

TEST(TextLayout, ParagraphStylesShapeTheLines)
{
    const Font font = helvetica(14);
    const double textWidth = font.widthOfString(QStringLiteral("centre"));
    ParagraphStyle centred;
    centred.alignment = TextAlignment::Center;
    const TextLayout c(text(QStringLiteral("centre"), font, &centred), Size{200, kUnbounded});
    // The 190 is the container width of 200 less a padding of 5 on both sides. If the text were 40
    // wide, the used rectangle would start at (190 - 40) / 2 = 75.
    EXPECT_NEAR(c.lineFragments()[0].usedRect.minX(), (190 - textWidth) / 2, 0.05);

    ParagraphStyle right;
    right.alignment = TextAlignment::Right;
    const TextLayout r(text(QStringLiteral("centre"), font, &right), Size{200, kUnbounded});
    // The right padding is part of the used rectangle, so its edge reaches the container's full
    // width although the text ends earlier.
    EXPECT_NEAR(r.lineFragments()[0].usedRect.maxX(), 200, 0.05);

    ParagraphStyle indented;
    indented.firstLineHeadIndent = 20;
    const TextLayout i(text(QStringLiteral("indent"), font, &indented), Size{200, kUnbounded});
    // The indent is added to the padding and does not replace it, so the first character stands at
    // 25.
    EXPECT_NEAR(i.boundingRectForCharacterRange(Range{0, 1}).minX(), kPadding + 20, 0.05);

    ParagraphStyle spaced;
    spaced.paragraphSpacing = 6;
    // Two paragraphs give one gap: the spacing of 6 is counted between them and not after the
    // last.
    EXPECT_DOUBLE_EQ(TextMeasurer::heightForWidth(text(QStringLiteral("a\nb"), font, &spaced), 200),
                     2 * font.defaultLineHeightForFont() + 6);

    ParagraphStyle tall;
    tall.minimumLineHeight = 40;
    // A 14-point line is far lower than 40, so the minimum decides the height.
    EXPECT_DOUBLE_EQ(TextMeasurer::heightForWidth(text(QStringLiteral("a"), font, &tall), 200), 40);

    ParagraphStyle clipped;
    clipped.lineBreakMode = LineBreakMode::TruncatingTail;
    // The height is unbounded, so it is the truncating mode alone that holds the sentence to one
    // line. In the same width, word wrapping gives several.
    const TextLayout t(text(kSentence, font, &clipped), Size{120, kUnbounded});
    EXPECT_EQ(t.numberOfLines(), 1);
    EXPECT_LE(t.usedRect().width(), 120);
}

TEST(TextLayout, MeasuresTheSameOnSeveralThreadsAtOnce)
{
    const std::vector<AttributedString> texts{text(kSentence), text(QStringLiteral("Outline\nitem\n"), helvetica(18)),
                                              text(kSentence, Font::fontWithName(QStringLiteral("Times-Roman"), 11))};
    // Measured on this thread before the others start, so the expected sizes come from calls that
    // ran alone.
    std::vector<Size> expected;
    for (const auto& t : texts)
        expected.push_back(TextMeasurer::sizeInBox(t, Size{150, kUnbounded}));

    // Sized before the threads start, so a thread appends only to its own inner vector and the
    // outer one never moves. That is why no lock is needed.
    std::vector<std::vector<Size>> results(4);
    std::vector<std::thread> threads;
    for (int n = 0; n < 4; ++n) {
        // The thread number is captured by value because the loop goes on changing n. The rest is
        // captured by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, n] {
            for (int round = 0; round < 10; ++round) {
                for (const auto& t : texts) {
                    const Size s = TextMeasurer::sizeInBox(t, Size{150, kUnbounded});
                    // Ten rounds make overlapping calls likely, but only the last is kept, so a
                    // thread's list has the same three entries as the expected one.
                    if (round == 9)
                        results[n].push_back(s);
                }
            }
        });
    }
    // Joining has to come before the results are read, since it is what makes the other threads'
    // writes visible here.
    for (auto& t : threads)
        t.join();
    for (const auto& r : results)
        EXPECT_EQ(r, expected);
}

// A paragraph in one run is laid out without format ranges, and the start of
// every line is read while the layout is being made: a table of texts and
// styles where the same text cut into two runs of the same font (the second
// run differs in colour only) must lay out alike, and where each line's used
// rectangle starts where a caret at its first character stands.
TEST(TextLayout, OneRunAndSplitRunsLayOutAlikeAndLinesStartAtTheirCaret)
{
    const QString texts[] = {
        kSentence,
        QStringLiteral("  spaces before and after  "),
        QStringLiteral("tab\there\tand there"),
        QStringLiteral("First paragraph of two\nsecond one that is longer than the first\n"),
        // The second run is cut in Latin letters only: a run boundary inside
        // Hebrew letters changes how Qt shapes them.
        QString::fromUtf8("Some English words then \u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd"),
        QString::fromUtf8("\u05e9\u05dc\u05d5\u05dd"),
        QString::fromUtf8("English then \u05e2\u05d1\u05e8\u05d9\u05ea then English again, long enough to wrap"),
        QStringLiteral("averyveryveryverylongwordwithoutanyspacesthatbreaksanywhere"),
    };
    const TextAlignment alignments[] = {TextAlignment::Natural, TextAlignment::Left, TextAlignment::Right,
                                        TextAlignment::Center, TextAlignment::Justified};
    const WritingDirection directions[] = {WritingDirection::Natural, WritingDirection::RightToLeft};
    // Eight texts, five alignments, two directions and four widths make 320 combinations.
    const double widths[] = {60, 150, 400, kUnbounded};
    for (const QString& s : texts)
        for (TextAlignment alignment : alignments)
            for (WritingDirection direction : directions)
                for (double width : widths) {
                    ParagraphStyle style;
                    style.alignment = alignment;
                    style.baseWritingDirection = direction;
                    // The two indents differ, so a layout that used the first line's indent for
                    // later lines, or the other way round, would put the caret in the wrong place.
                    style.firstLineHeadIndent = 6;
                    style.headIndent = 2;
                    const AttributedString whole = text(s, helvetica(14), &style);
                    AttributedString split = whole;
                    // The colour covers characters 3 to 7, so a text needs more than eight
                    // characters to leave a third run behind it. The four-letter Hebrew word is
                    // not cut, and its two layouts come from the same single run.
                    if (s.size() > 8) {
                        split.addAttribute(NSForegroundColorAttributeName, Value(Color::redColor()), Range{3, 5});
                        ASSERT_EQ(split.runs().size(), 3u);
                    }
                    const TextLayout a(whole, Size{width, kUnbounded});
                    const TextLayout b(split, Size{width, kUnbounded});
                    SCOPED_TRACE(s.toStdString() + " alignment " + std::to_string(int(alignment)) + " direction " +
                                 std::to_string(int(direction)) + " width " + std::to_string(width));
                    // Asserted so that indexing b's lines by a's count below stays in range.
                    ASSERT_EQ(a.numberOfLines(), b.numberOfLines());
                    EXPECT_EQ(a.usedRect(), b.usedRect());
                    EXPECT_EQ(a.extraLineFragmentRect(), b.extraLineFragmentRect());
                    for (int i = 0; i < a.numberOfLines(); ++i) {
                        const LineFragment& fa = a.lineFragments()[size_t(i)];
                        const LineFragment& fb = b.lineFragments()[size_t(i)];
                        EXPECT_EQ(fa.rect, fb.rect) << i;
                        EXPECT_EQ(fa.usedRect, fb.usedRect) << i;
                        EXPECT_EQ(fa.characterRange, fb.characterRange) << i;
                        EXPECT_EQ(fa.baseline, fb.baseline) << i;
                        // Justified lines are compared between the two layouts above but are left
                        // out of the caret check.
                        if (alignment == TextAlignment::Justified)
                            continue;
                        // A zero-length range stands for the caret before that character. The used
                        // rectangle starts one padding further left, hence the addition.
                        const Rect caret = a.boundingRectForCharacterRange(Range{fa.characterRange.location, 0});
                        EXPECT_NEAR(fa.usedRect.minX() + kPadding, caret.minX(), 1e-9) << i;
                    }
                    for (qint64 i = 0; i < s.size(); ++i)
                        EXPECT_EQ(a.boundingRectForCharacterRange(Range{i, 1}),
                                  b.boundingRectForCharacterRange(Range{i, 1}))
                            << i;
                }
}

}  // namespace
