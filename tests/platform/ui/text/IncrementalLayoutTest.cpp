// The layout manager lays out again only the paragraphs an edit touched.
// Whatever it keeps, every answer must be the one a layout of the whole
// text from scratch gives, to the bit.

#include "platform/core/text/Font.h"
#include "platform/core/text/ParagraphStyle.h"
#include "platform/core/text/TextAttributes.h"
#include "platform/core/text/TextLayout.h"
#include "platform/ui/text/LayoutManager.h"
#include "platform/ui/text/TextContainer.h"
#include "platform/ui/text/TextStorage.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace platform;

namespace {

// A storage, a manager and a container wired together. The tests edit the storage and question the
// manager, which learns of the edits because it was added to the storage. The padding is set
// before the container joins, so the first layout already uses it.
struct Network {
    Network(const AttributedString& text, Size size, double padding)
        : storage(std::make_shared<TextStorage>(text)),
          manager(std::make_shared<LayoutManager>()),
          container(std::make_shared<TextContainer>(size))
    {
        container->setLineFragmentPadding(padding);
        manager->addTextContainer(container);
        storage->addLayoutManager(manager);
    }
    std::shared_ptr<TextStorage> storage;
    std::shared_ptr<LayoutManager> manager;
    std::shared_ptr<TextContainer> container;
};

std::string describe(const Rect& r)
{
    return r.description().toStdString();
}

std::string describe(Range r)
{
    return r.description().toStdString();
}

std::string escaped(const QString& s)
{
    std::string out;
    for (QChar c : s) {
        if (c == u'\n')
            out += "\\n";
        else if (c == u'\r')
            out += "\\r";
        else if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            out += "\\u" + std::to_string(c.unicode());
        else
            out += char(c.unicode());
    }
    return out;
}

// Every answer of the manager against a fresh layout of the same text, and
// the answers derived from the line fragments against a fresh manager.
::testing::AssertionResult sameAsFreshLayout(Network& n)
{
    // The manager under test is compared with two references: a TextLayout made directly from the
    // text, and a second manager that has never seen an edit. The first mismatch ends the
    // comparison, and its message carries the whole text.
    LayoutManager& lm = *n.manager;
    const TextContainer* container = n.container.get();
    const AttributedString& text = n.storage->attributedString();
    const qint64 length = text.length();
    const TextLayout fresh(text, container->size(), container->lineFragmentPadding());
    // Built with the same size and padding as the network under test; any difference there would
    // show up as a false mismatch.
    Network freshNetwork(text, container->size(), container->lineFragmentPadding());
    LayoutManager& other = *freshNetwork.manager;
    auto failure = [&](const std::string& what, const std::string& got, const std::string& want) {
        return ::testing::AssertionFailure() << what << ": " << got << " instead of " << want << " in \""
                                             << escaped(text.string()) << "\"";
    };

    // One glyph stands for each UTF-16 unit of the text, so glyph and character indexes can be
    // used for each other throughout this function.
    if (lm.numberOfGlyphs() != length)
        return failure("glyph count", std::to_string(lm.numberOfGlyphs()), std::to_string(length));
    // Rectangles and baselines are compared exactly, without a tolerance. A kept paragraph that
    // was moved by adding up rounded offsets would fail here.
    if (lm.usedRectForTextContainer(container) != fresh.usedRect())
        return failure("used rect", describe(lm.usedRectForTextContainer(container)), describe(fresh.usedRect()));
    if (lm.extraLineFragmentRect() != fresh.extraLineFragmentRect())
        return failure("extra line fragment", describe(lm.extraLineFragmentRect()),
                       describe(fresh.extraLineFragmentRect()));
    if (lm.extraLineFragmentUsedRect() != fresh.extraLineFragmentUsedRect())
        return failure("extra line fragment used rect", describe(lm.extraLineFragmentUsedRect()),
                       describe(fresh.extraLineFragmentUsedRect()));
    // A default Rect stands for no extra line, and the manager must name a container exactly when
    // there is one.
    if ((lm.extraLineFragmentTextContainer() != nullptr) != (fresh.extraLineFragmentRect() != Rect()))
        return failure("extra line fragment container", "", "");
    if (lm.glyphRangeForTextContainer(container) != fresh.characterRangeLaidOut())
        return failure("glyph range", describe(lm.glyphRangeForTextContainer(container)),
                       describe(fresh.characterRangeLaidOut()));

    const auto& lines = lm.lineFragments();
    const auto& want = fresh.lineFragments();
    // The counts must agree before the loop, which uses one index for both lists.
    if (lines.size() != want.size())
        return failure("line count", std::to_string(lines.size()), std::to_string(want.size()));
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string line = "line " + std::to_string(i);
        if (lines[i].rect != want[i].rect)
            return failure(line + " rect", describe(lines[i].rect), describe(want[i].rect));
        if (lines[i].usedRect != want[i].usedRect)
            return failure(line + " used rect", describe(lines[i].usedRect), describe(want[i].usedRect));
        if (lines[i].characterRange != want[i].characterRange)
            return failure(line + " characters", describe(lines[i].characterRange), describe(want[i].characterRange));
        if (lines[i].baseline != want[i].baseline)
            return failure(line + " baseline", std::to_string(lines[i].baseline), std::to_string(want[i].baseline));
    }

    // Runs one past the last character, so that the position after the text, and index 0 of an
    // empty text, are asked about too.
    for (qint64 i = 0; i <= length; ++i) {
        const std::string at = " at " + std::to_string(i);
        Range got, expected;
        const Rect r = lm.lineFragmentRectForGlyphAtIndex(i, &got);
        // The left side of || is evaluated first and fills expected, so the comparison of the
        // ranges on the right sees the value for this index.
        if (r != other.lineFragmentRectForGlyphAtIndex(i, &expected) || got != expected)
            return failure("line fragment" + at, describe(r) + describe(got), describe(expected));
        const Rect u = lm.lineFragmentUsedRectForGlyphAtIndex(i, &got);
        if (u != other.lineFragmentUsedRectForGlyphAtIndex(i, &expected) || got != expected)
            return failure("line fragment used rect" + at, describe(u) + describe(got), describe(expected));
        // A range of length zero asks for the caret in front of the character at i.
        const Rect caret = lm.boundingRectForGlyphRange_inTextContainer(Range{i, 0}, container);
        if (caret != fresh.boundingRectForCharacterRange(Range{i, 0}))
            return failure("caret" + at, describe(caret), describe(fresh.boundingRectForCharacterRange(Range{i, 0})));
    }
    // Ranges within a line, across line and paragraph ends, and the whole text.
    for (qint64 from = 0; from < length; from += 7) {
        for (qint64 span : {qint64(1), qint64(3), qint64(40), length}) {
            // Cuts the span at the end of the text: with a length of 10, from = 7 and span = 40
            // give {7, 3}. The span equal to length gives the whole text when from is 0 and the
            // rest of it otherwise.
            const Range range{from, std::min(span, length - from)};
            const Rect r = lm.boundingRectForGlyphRange_inTextContainer(range, container);
            if (r != fresh.boundingRectForCharacterRange(range))
                return failure("bounding rect of " + describe(range), describe(r),
                               describe(fresh.boundingRectForCharacterRange(range)));
        }
    }

    // Hit testing on a grid, and on every line's edges.
    std::vector<double> ys;
    for (double y = -4; y < fresh.usedRect().maxY() + 20; y += 3.7)
        ys.push_back(y);
    // Besides the middle of a line, this tries its exact top and bottom and a point half a unit
    // above it, where a choice between neighbouring lines is decided.
    for (const LineFragment& f : want)
        ys.insert(ys.end(), {f.rect.origin.y - 0.5, f.rect.minY(), f.rect.maxY(), f.rect.midY()});
    // The cap keeps the points taken from the width at ordinary coordinates even for a container
    // of unbounded width. With a width of 0 the last two become -1 and 10.
    const double width = std::min(container->size().width, 2000.0);
    for (double y : ys) {
        for (double x : {-5.0, 0.0, 3.0, 17.5, 61.0, width / 2, width - 1, width + 10}) {
            const qint64 got = lm.characterIndexForPoint_inTextContainer(Point{x, y}, container);
            const qint64 expected = fresh.characterIndexForPoint(Point{x, y});
            if (got != expected)
                return failure("hit at (" + std::to_string(x) + ", " + std::to_string(y) + ")", std::to_string(got),
                               std::to_string(expected));
        }
    }
    return ::testing::AssertionSuccess();
}

// Turns a default style and a few assignments into one expression, so that the styles can be
// written inside the initializers of the palette.
ParagraphStyle styleWith(const std::function<void(ParagraphStyle&)>& change)
{
    ParagraphStyle style;
    change(style);
    return style;
}

// What random edits draw from: text with every kind of break, and attributes
// that change line heights, spacing, indents and breaking.
struct Palette {
    // Adjacent snippets can combine: a lone "\r" followed by a "\n" becomes one separator, and a
    // later edit can split it again. Edits count UTF-16 units, so they can also cut the surrogate
    // pair in half. The long word has no space to break at, which forces a break inside it in a
    // narrow container.
    std::vector<QString> snippets{
        QStringLiteral("a"),       QStringLiteral("word "),      QStringLiteral(" "),
        QStringLiteral("\n"),      QStringLiteral("\r"),         QStringLiteral("\r\n"),
        QString(QChar(0x2029)),    QString(QChar(0x2028)),       QStringLiteral("\t"),
        QStringLiteral("\n\n"),    QString::fromUtf8("\xF0\x9F\x98\x80"),  // a surrogate pair
        QStringLiteral("Donaudampfschifffahrtsgesellschaftskapitaen"),
        QStringLiteral("The quick brown fox jumps over the lazy dog. "),
        QString::fromUtf8("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D "),  // right-to-left
    };
    // The order matters. The first three entries are fonts, and the editor picks from them with
    // pick(2) and pick(3); an entry inserted before them or among them changes what those calls
    // draw.
    std::vector<Dictionary> attributes{
        Dictionary{{NSFontAttributeName, Font::fontWithName("Helvetica", 12)}},
        Dictionary{{NSFontAttributeName, Font::fontWithName("Helvetica", 21)}},
        Dictionary{{NSFontAttributeName, Font::fontWithName("Times", 9.5)}},
        Dictionary{{NSParagraphStyleAttributeName, styleWith([](ParagraphStyle& s) {
                        s.paragraphSpacingBefore = 4.3;
                        s.paragraphSpacing = 2.1;
                    })}},
        Dictionary{{NSParagraphStyleAttributeName, styleWith([](ParagraphStyle& s) {
                        s.alignment = TextAlignment::Center;
                        s.lineSpacing = 1.7;
                    })}},
        Dictionary{{NSParagraphStyleAttributeName, styleWith([](ParagraphStyle& s) {
                        s.alignment = TextAlignment::Justified;
                        s.firstLineHeadIndent = 12;
                        s.headIndent = 5;
                        s.tailIndent = -9;
                    })}},
        Dictionary{{NSParagraphStyleAttributeName, styleWith([](ParagraphStyle& s) {
                        s.alignment = TextAlignment::Right;
                        s.lineHeightMultiple = 1.37;
                        s.lineBreakMode = LineBreakMode::CharWrapping;
                    })}},
        Dictionary{{NSParagraphStyleAttributeName, styleWith([](ParagraphStyle& s) {
                        s.minimumLineHeight = 19;
                        s.paragraphSpacingBefore = -3.3;
                    })}},
    };
    // Lines that take no room: the manager must still answer as a whole layout.
    Dictionary flat{{NSParagraphStyleAttributeName, styleWith([](ParagraphStyle& s) {
                         // Kept out of the attributes list because that list is drawn from in all
                         // cases, while this style is meant for the ones that ask for flat lines.
                         // The negative spacing cancels the height of a line.
                         s.lineSpacing = -40;
                         s.paragraphSpacingBefore = 6;
                     })}};
};

// Produces a sequence of edits that follows from the seed alone, so a failure comes back with the
// same case and step. Each random draw advances the same generator, so adding or removing one
// changes all edits after it. The standard leaves the algorithm of the distributions open, so
// another standard library may give other edits for the same seed.
class RandomEditor {
public:
    RandomEditor(unsigned seed, bool withFlatLines) : random_(seed), flat_(withFlatLines) {}

    AttributedString initialText()
    {
        AttributedString text;
        for (int i = 0; i < 12; ++i)
            text.appendAttributedString(AttributedString(snippet(), palette_.attributes[pick(2)]));
        return text;
    }

    // One change of the storage: an edit, or a batch of them.
    void edit(TextStorage& storage)
    {
        // About one change in seven is a bracket of two to four edits, which the manager hears of
        // as one.
        if (chance(15)) {
            storage.beginEditing();
            const int edits = 2 + pick(3);
            for (int i = 0; i < edits; ++i)
                oneEdit(storage);
            storage.endEditing();
            return;
        }
        oneEdit(storage);
    }

    // True for percent of the 100 equally likely values: chance(15) holds for 0 to 14. It is
    // public because the test draws from the same sequence for its second edits.
    bool chance(int percent) { return pick(100) < percent; }

private:
    // Gives 0 to n - 1. n must be at least 1, since the distribution needs a lower bound that is
    // not above the upper one.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    // The length itself is a possible result, so insertions at the very end occur, also in an
    // empty text.
    qint64 position(const TextStorage& storage)
    {
        return std::uniform_int_distribution<qint64>(0, storage.length())(random_);
    }
    Range range(const TextStorage& storage)
    {
        const qint64 from = chance(10) ? 0 : position(storage);
        // Most ranges are at most 12 long, and one in five may reach to the end of the text. With
        // a length of 100 and from = 95 the limit is min(12, 5) = 5, so a range never leaves the
        // text. It may be empty, which turns a replacement into an insertion.
        const qint64 longest = chance(20) ? storage.length() - from : std::min<qint64>(12, storage.length() - from);
        return Range{from, std::uniform_int_distribution<qint64>(0, longest)(random_)};
    }
    QString snippet() { return palette_.snippets[pick(int(palette_.snippets.size()))]; }

    // Makes one edit and then trims a text of more than 700 units by 300. Halving the position
    // keeps that cut inside the text: at a length of 702 it starts at 351 at the latest and ends
    // at 651. Within a bracket the cut belongs to the same batch.
    void oneEdit(TextStorage& storage)
    {
        // The value 6 can be drawn only with flat lines enabled. Insertion has two of the cases,
        // so it is twice as likely as any other kind of edit.
        switch (pick(flat_ ? 7 : 6)) {
        case 0:
        case 1:
            storage.replaceCharactersInRange(Range{position(storage), 0}, snippet());
            break;
        case 2:
            storage.deleteCharactersInRange(range(storage));
            break;
        case 3:
            storage.replaceCharactersInRange(range(storage),
                                             AttributedString(snippet(), palette_.attributes[pick(3)]));
            break;
        case 4:
            // Adds to the attributes already there, so a font from one edit and a paragraph style
            // from another can meet on the same text. setAttributes in case 5 replaces them all
            // instead.
            storage.addAttributes(palette_.attributes[pick(int(palette_.attributes.size()))], range(storage));
            break;
        case 5:
            if (chance(50))
                storage.removeAttribute(NSParagraphStyleAttributeName, range(storage));
            else
                storage.setAttributes(palette_.attributes[pick(3)], range(storage));
            break;
        case 6:
            storage.addAttributes(palette_.flat, range(storage));
            break;
        }
        // Keep the text to a size the comparison can check whole.
        if (storage.length() > 700)
            storage.deleteCharactersInRange(Range{position(storage) / 2, 300});
    }

    std::mt19937 random_;
    bool flat_;
    Palette palette_;
};

struct RandomCase {
    const char* name;
    unsigned seed;
    Size container;
    double padding;
    bool flatLines;
};

TEST(IncrementalLayoutTest, EveryAnswerAfterRandomEditsIsThatOfAFreshLayout)
{
    const double unbounded = TextContainer::UnboundedSize;
    // Each case has its own seed and so its own edits. The bounded height can leave part of the
    // text without room, and the width of 0 gives no line any space; both must still match the
    // fresh layout.
    const RandomCase cases[] = {
        {"narrow", 1, Size{120, unbounded}, 5, false},
        {"wide", 2, Size{330, unbounded}, 5, false},
        {"no padding", 3, Size{200, unbounded}, 0, false},
        {"lines without height", 4, Size{160, unbounded}, 5, true},
        {"bounded height", 5, Size{180, 150}, 5, false},
        {"no width", 6, Size{0, unbounded}, 5, false},
    };
    constexpr int kSteps = 250;
    for (const RandomCase& c : cases) {
        SCOPED_TRACE(c.name);
        RandomEditor editor(c.seed, c.flatLines);
        Network n(editor.initialText(), c.container, c.padding);
        // Checks the starting point and also makes the manager lay out the text, so the first edit
        // already meets a layout it can keep parts of.
        ASSERT_TRUE(sameAsFreshLayout(n));
        for (int step = 0; step < kSteps; ++step) {
            editor.edit(*n.storage);
            // Now and then a second edit before anyone asks: the manager
            // must gather what both touched.
            if (editor.chance(20))
                editor.edit(*n.storage);
            // The comparison also brings the layout up to date for the next step. A failure stops
            // the test, because later steps would build on a state already known to differ.
            ASSERT_TRUE(sameAsFreshLayout(n)) << "after step " << step;
        }
    }
}

// The range counts UTF-16 units in the text before the edit. Both strings are read as UTF-8, which
// the two Unicode separators need.
struct CraftedEdit {
    const char* name;
    const char* before;
    Range range;
    const char* replacement;
};

// Edits at the places where paragraphs meet, each against a fresh layout
// after text that was laid out before the edit.
TEST(IncrementalLayoutTest, EditsWherePartsOfASeparatorMeetAreLaidOutAsAWholeText)
{
    // For "one\rtwo" the newline goes in at 4, right after the return, and the two become one
    // separator. The replacement across paragraphs removes "e\ntwo\nthr" and leaves
    // "onX\nYee\nfour", so four paragraphs become three.
    const CraftedEdit edits[] = {
        {"a newline after a lone return joins it", "one\rtwo", Range{4, 0}, "\n"},
        {"a return before a newline joins it", "one\ntwo", Range{3, 0}, "\r"},
        {"splitting a return-newline pair", "one\r\ntwo", Range{4, 0}, "x"},
        {"removing the return of a pair", "one\r\ntwo", Range{3, 1}, ""},
        {"removing the newline of a pair", "one\r\ntwo\r\n", Range{9, 1}, ""},
        {"joining two paragraphs", "one\ntwo\nthree", Range{3, 1}, ""},
        {"typing at a paragraph's start", "one\ntwo\nthree", Range{4, 0}, "x"},
        {"typing at the end", "one\ntwo", Range{7, 0}, "s"},
        {"a break at the end", "one\ntwo", Range{7, 0}, "\n"},
        {"typing after a final break", "one\ntwo\n", Range{8, 0}, "x"},
        {"removing the final break", "one\ntwo\n", Range{7, 1}, ""},
        {"emptying the text", "one\ntwo", Range{0, 7}, ""},
        {"typing into an empty text", "", Range{0, 0}, "x"},
        {"replacing across paragraphs", "one\ntwo\nthree\nfour", Range{2, 9}, "X\nY"},
        {"a break inside a word", "paragraph", Range{4, 0}, "\n"},
        {"a paragraph separator", "one two", Range{3, 1}, "\xE2\x80\xA9"},
        {"a line separator", "one two", Range{3, 1}, "\xE2\x80\xA8"},
    };
    for (const CraftedEdit& e : edits) {
        SCOPED_TRACE(e.name);
        Network n(AttributedString(QString::fromUtf8(e.before)), Size{90, TextContainer::UnboundedSize}, 5);
        // Layout is made on demand. Without this call the edit would find no earlier layout, and
        // the test would compare one full layout with another.
        n.manager->ensureLayoutForTextContainer(n.container.get());
        n.storage->replaceCharactersInRange(e.range, QString::fromUtf8(e.replacement));
        EXPECT_TRUE(sameAsFreshLayout(n));
    }
}

TEST(IncrementalLayoutTest, AnEditLaysOutOnlyTheParagraphsItTouched)
{
    QString text;
    for (int i = 0; i < 40; ++i)
        text += QStringLiteral("Paragraph %1 has a few words that wrap.\n").arg(i);
    // Each paragraph ends in a newline, so the text ends with an empty extra line. That line is
    // not counted as a paragraph layout, hence 40 below and not 41.
    Network n(AttributedString(text), Size{150, TextContainer::UnboundedSize}, 5);
    n.manager->ensureLayoutForTextContainer(n.container.get());
    EXPECT_EQ(n.manager->paragraphLayoutCount(), 40);

    struct Step {
        const char* name;
        std::function<void(TextStorage&)> edit;
        int paragraphs;  // laid out again
    };
    // The space after the 3 keeps the search from matching "Paragraph 30". Adding 5 puts the
    // position inside the word, after "Parag", so an edit there touches no paragraph boundary.
    const qint64 third = text.indexOf(QStringLiteral("Paragraph 3 ")) + 5;
    // The steps build on each other and must keep their order: the third deletes the break that
    // the second put at the same position. The last still hits paragraph 3, although the "z" of
    // the batch has moved the text by one.
    const Step steps[] = {
        {"typing", [&](TextStorage& s) { s.replaceCharactersInRange(Range{third, 0}, QStringLiteral("x")); }, 1},
        {"a break splits one paragraph in two",
         [&](TextStorage& s) { s.replaceCharactersInRange(Range{third, 0}, QStringLiteral("\n")); }, 2},
        {"deleting the break joins them again", [&](TextStorage& s) { s.deleteCharactersInRange(Range{third, 1}); },
         1},
        {"a batch in two paragraphs",
         [&](TextStorage& s) {
             s.beginEditing();
             // The later position is edited first, so the insertion at 2 cannot shift it.
             s.replaceCharactersInRange(Range{third, 0}, QStringLiteral("y"));
             s.replaceCharactersInRange(Range{2, 0}, QStringLiteral("z"));
             s.endEditing();
         },
         4},  // the union of the two edits, paragraphs 0 to 3
        {"an attribute over one paragraph",
         [&](TextStorage& s) { s.addAttribute(NSFontAttributeName, Font::fontWithName("Helvetica", 20), Range{third, 2}); },
         1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const int before = n.manager->paragraphLayoutCount();
        step.edit(*n.storage);
        // Asking for the used rect is what makes the layout happen; until then the edit has only
        // marked what is out of date, and the count would not move.
        n.manager->usedRectForTextContainer(n.container.get());
        EXPECT_EQ(n.manager->paragraphLayoutCount() - before, step.paragraphs);
        EXPECT_TRUE(sameAsFreshLayout(n));
    }

    // A wider container lays out every paragraph again.
    const int before = n.manager->paragraphLayoutCount();
    // The count is again 40 because the paragraph split in the steps above was joined again.
    n.container->setSize(Size{300, TextContainer::UnboundedSize});
    n.manager->usedRectForTextContainer(n.container.get());
    EXPECT_EQ(n.manager->paragraphLayoutCount() - before, 40);
    EXPECT_TRUE(sameAsFreshLayout(n));
}

}  // namespace
