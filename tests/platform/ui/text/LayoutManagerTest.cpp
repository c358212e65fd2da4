/*
 * Tests the contract between a text storage, its layout manager and a text container. An edit of
 * the storage is reported to the manager, at once or as one union when a beginEditing bracket
 * closes, and makes the layout invalid; the next question about geometry lays the text out again.
 * A recording manager and the pass counter make both halves visible. Further tests check the
 * answers themselves: used and extra line rects, range conversion, bounding rects, hit testing and
 * a manager without a container. The last one asks storages for their strings ahead of reading
 * them.
 */
#include "platform/core/text/Font.h"
#include "platform/core/text/TextAttributes.h"
#include "platform/ui/text/LayoutManager.h"
#include "platform/ui/text/TextContainer.h"
#include "platform/ui/text/TextStorage.h"
#include "platform/core/base/PoolAllocator.h"

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using namespace platform;

namespace {

// Records what the storage reports, edit by edit.
class RecordingLayoutManager : public LayoutManager {
public:
    using Report = std::tuple<unsigned, Range, qint64>;
    // Records the report and then passes it on. Without the call to the base class the manager
    // would not learn of the edit and would go on answering from its old layout.
    void textStorage_edited(TextStorage* storage, unsigned mask, Range range, qint64 delta) override
    {
        reports.emplace_back(mask, range, delta);
        LayoutManager::textStorage_edited(storage, mask, range, delta);
    }
    std::vector<Report> reports;
};

// Sets the font explicitly, so all text in a test has the same line height. Attaching the manager
// to a storage that already has text leaves reports empty, which the counts in the bracket test
// depend on.
struct Network {
    explicit Network(const QString& text, Size size = Size{200, TextContainer::UnboundedSize})
        : storage(std::make_shared<TextStorage>(
              AttributedString(text, Dictionary{{NSFontAttributeName, Font::fontWithName("Helvetica", 12)}}))),
          manager(std::make_shared<RecordingLayoutManager>()), container(std::make_shared<TextContainer>(size))
    {
        manager->addTextContainer(container);
        storage->addLayoutManager(manager);
    }
    std::shared_ptr<TextStorage> storage;
    std::shared_ptr<RecordingLayoutManager> manager;
    std::shared_ptr<TextContainer> container;
};

TEST(TextStorageTest, EditsInsideABracketReachTheLayoutManagerOnceAsTheirUnion)
{
    Network n("hello world");
    n.storage->beginEditing();
    n.storage->replaceCharactersInRange(Range{0, 5}, QStringLiteral("HELLO!"));  // +1
    n.storage->addAttribute(NSUnderlineStyleAttributeName, 1, Range{7, 2});
    n.storage->beginEditing();  // brackets nest
    n.storage->deleteCharactersInRange(Range{11, 1});  // -1
    // Closing the inner bracket reports nothing; the outer one is still open.
    n.storage->endEditing();
    EXPECT_TRUE(n.manager->reports.empty());
    n.storage->endEditing();

    // Has to stop the test on failure, because front() on an empty vector is undefined.
    ASSERT_EQ(n.manager->reports.size(), 1u);
    const auto [mask, range, delta] = n.manager->reports.front();
    EXPECT_EQ(mask, TextStorageEditActions::EditedCharacters | TextStorageEditActions::EditedAttributes);
    // The edits touched {0, 6}, {7, 2} and the point 11 where the "d" was removed. Their union in
    // the final text of 11 characters is {0, 11}, and the length changes of +1 and -1 add up to 0.
    EXPECT_EQ(range, (Range{0, 11}));
    EXPECT_EQ(delta, 0);
    EXPECT_EQ(n.storage->string(), QStringLiteral("HELLO! worl"));

    // Outside a bracket every edit is reported at once.
    n.storage->addAttribute(NSUnderlineStyleAttributeName, 1, Range{0, 1});
    n.storage->replaceCharactersInRange(Range{0, 0}, QStringLiteral("ab"));
    ASSERT_EQ(n.manager->reports.size(), 3u);
    EXPECT_EQ(n.manager->reports[1], std::make_tuple(unsigned(TextStorageEditActions::EditedAttributes), Range{0, 1},
                                                     qint64(0)));
    // Report 0 is the batch and report 1 the attribute, so this is the insertion of "ab", which
    // made the text longer by 2.
    EXPECT_EQ(std::get<2>(n.manager->reports[2]), 2);
}

TEST(TextStorageTest, LayoutIsLazyAndRedoneOncePerBatch)
{
    Network n("one two three");
    n.manager->ensureLayoutForTextContainer(n.container.get());
    EXPECT_EQ(n.manager->layoutPassCount(), 1);
    n.manager->usedRectForTextContainer(n.container.get());
    EXPECT_EQ(n.manager->layoutPassCount(), 1);  // still valid

    n.storage->beginEditing();
    for (int i = 0; i < 5; ++i)
        n.storage->replaceCharactersInRange(Range{0, 0}, QStringLiteral("x"));
    n.storage->endEditing();
    // The batch has only invalidated the layout. The question after it causes one more pass for
    // all five insertions.
    EXPECT_FALSE(n.manager->hasValidLayout());
    n.manager->usedRectForTextContainer(n.container.get());
    EXPECT_EQ(n.manager->layoutPassCount(), 2);

    n.container->setSize(Size{50, TextContainer::UnboundedSize});
    EXPECT_FALSE(n.manager->hasValidLayout());
}

// A layout let go of is made again on the next question, line for line the
// same, and edits made meanwhile are in it.
TEST(TextStorageTest, ADiscardedLayoutIsMadeAgainTheSame)
{
    Network n("one two three four five six seven eight nine ten\neleven", Size{80, TextContainer::UnboundedSize});
    // Taken as a copy, because the manager's own list does not outlive the discard that follows.
    const std::vector<LineFragment> before = n.manager->lineFragments();
    const Rect used = n.manager->usedRectForTextContainer(n.container.get());
    // The text has to wrap into several lines, or the comparison line by line would show little.
    ASSERT_GT(before.size(), 2u);
    n.manager->discardLayout();
    EXPECT_FALSE(n.manager->hasValidLayout());
    n.manager->discardLayout();  // twice is harmless
    const std::vector<LineFragment> again = n.manager->lineFragments();
    ASSERT_EQ(again.size(), before.size());
    for (size_t i = 0; i < again.size(); ++i) {
        EXPECT_EQ(again[i].rect, before[i].rect);
        EXPECT_EQ(again[i].characterRange, before[i].characterRange);
        EXPECT_EQ(again[i].baseline, before[i].baseline);
    }
    EXPECT_EQ(n.manager->usedRectForTextContainer(n.container.get()), used);
    // One pass served the first two questions and one the two after the discards. Discarding by
    // itself lays nothing out.
    EXPECT_EQ(n.manager->layoutPassCount(), 2);

    n.manager->discardLayout();
    // The edit arrives while there is no layout to update. It makes the text two characters
    // shorter, and the glyph count must follow.
    n.storage->replaceCharactersInRange(Range{0, 3}, QStringLiteral("1"));
    EXPECT_EQ(n.manager->lineFragments().front().characterRange.location, 0);
    EXPECT_EQ(n.manager->numberOfGlyphs(), n.storage->length());
}

struct UsedRectCase {
    const char* text;
    bool hasExtraLine;
    int lines;  // used height in lines, the extra line included
};

TEST(LayoutManagerTest, UsedRectAndExtraLineFragment)
{
    // An extra line exists when the text is empty or ends in a break. "abc\n\n" has the line of
    // "abc", the empty line ended by the second break and the extra line, which makes 3.
    const UsedRectCase cases[] = {
        {"", true, 1},
        {"abc", false, 1},
        {"abc\n", true, 2},
        {"abc\ndef", false, 2},
        {"abc\n\n", true, 3},
    };
    // The height of a line is measured from a text of one line, so the expectations do not depend
    // on the metrics of the installed font.
    Network one("x");
    const double lineHeight = one.manager->usedRectForTextContainer(one.container.get()).height();
    ASSERT_GT(lineHeight, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Network n(QString::fromUtf8(c.text));
        const Rect used = n.manager->usedRectForTextContainer(n.container.get());
        const Rect extra = n.manager->extraLineFragmentRect();
        EXPECT_EQ(extra != Rect(), c.hasExtraLine);
        EXPECT_EQ(n.manager->extraLineFragmentTextContainer() != nullptr, c.hasExtraLine);
        EXPECT_NEAR(used.height(), c.lines * lineHeight, 0.01);
        if (c.hasExtraLine) {
            EXPECT_NEAR(extra.maxY(), used.maxY(), 0.01);  // the extra line is the last one
        }
    }
}

TEST(LayoutManagerTest, GlyphAndCharacterRangesAgreeAndAreCutToTheText)
{
    Network n("abcdef");
    Range actual;
    EXPECT_EQ(n.manager->glyphRangeForCharacterRange(Range{2, 3}, &actual), (Range{2, 3}));
    EXPECT_EQ(actual, (Range{2, 3}));
    // Ten characters from 4 are cut to the two that the text of 6 still has. Below, a range that
    // starts past the end becomes an empty one at the end, {6, 0}.
    EXPECT_EQ(n.manager->glyphRangeForCharacterRange(Range{4, 10}, &actual), (Range{4, 2}));
    EXPECT_EQ(actual, (Range{4, 2}));
    EXPECT_EQ(n.manager->characterRangeForGlyphRange(Range{9, 1}), (Range{6, 0}));
    EXPECT_EQ(n.manager->numberOfGlyphs(), 6);
    EXPECT_EQ(n.manager->glyphRangeForTextContainer(n.container.get()), (Range{0, 6}));
}

TEST(LayoutManagerTest, BoundingRectsFollowTheGlyphsAcrossWrappedLines)
{
    // Narrow enough that the words wrap one per line.
    Network n("alpha beta gamma", Size{60, TextContainer::UnboundedSize});
    const auto rect = [&](qint64 i) {
        return n.manager->boundingRectForGlyphRange_inTextContainer(Range{i, 1}, n.container.get());
    };
    ASSERT_GE(n.manager->lineFragments().size(), 3u);
    // Index 0 is the "a" and 1 the "l" of "alpha", 6 is the "b" of "beta" and 11 the "g" of
    // "gamma", so b and g are the first glyphs of the second and third lines.
    const Rect a = rect(0), l = rect(1), b = rect(6), g = rect(11);
    EXPECT_GE(a.minX(), n.container->lineFragmentPadding());  // lines start after the padding
    EXPECT_NEAR(l.minX(), a.maxX(), 0.01);
    EXPECT_EQ(l.minY(), a.minY());
    EXPECT_GT(b.minY(), a.minY());  // "beta" on the second line
    EXPECT_GT(g.minY(), b.minY());
    // A range across lines is the union of its pieces.
    const Rect both = n.manager->boundingRectForGlyphRange_inTextContainer(Range{0, 7}, n.container.get());
    EXPECT_TRUE(both.contains(a) && both.contains(b));

    // Hit testing: the left part of a glyph finds that glyph.
    for (qint64 i : {0, 1, 6, 11, 13}) {
        const Rect r = rect(i);
        // A quarter of the width keeps the point off the edge shared with the glyph before, and in
        // the half that belongs to this character.
        const Point p{r.minX() + r.width() / 4, r.midY()};
        EXPECT_EQ(n.manager->characterIndexForPoint_inTextContainer(p, n.container.get()), i) << i;
    }
    Range line;
    // Index 7 is the "e" of "beta"; the range returned is that of its whole line, which starts at
    // 6.
    n.manager->lineFragmentRectForGlyphAtIndex(7, &line);
    EXPECT_EQ(line.location, 6);
}

TEST(LayoutManagerTest, WithoutAContainerThereIsNoGeometry)
{
    auto storage = std::make_shared<TextStorage>(AttributedString(QStringLiteral("abc")));
    auto manager = std::make_shared<LayoutManager>();
    storage->addLayoutManager(manager);
    // This container is never added to the manager, so asking about it must give an empty rect,
    // although the storage has text.
    TextContainer stray;
    EXPECT_EQ(manager->usedRectForTextContainer(&stray), Rect());
    EXPECT_EQ(manager->extraLineFragmentRect(), Rect());
    EXPECT_TRUE(manager->lineFragments().empty());
    // Removing the manager also clears its link to the storage, and without a storage it counts no
    // glyphs.
    storage->removeLayoutManager(manager);
    EXPECT_EQ(manager->textStorage(), nullptr);
    EXPECT_EQ(manager->numberOfGlyphs(), 0);
}

}  // namespace

// A search asks for the strings of many storages ahead of reading them,
// whatever their texts.
TEST(TextStorageTest, AskingAheadForTheStringIsSafeForAnyText)
{
    // Covers an empty string, a short one and one of 500 characters.
    for (const QString& text : {QString(), QStringLiteral("generated item 1"), QString(500, QLatin1Char('x'))}) {
        std::vector<std::shared_ptr<platform::TextStorage>> storages;
        for (int i = 0; i < 4; ++i) {
            storages.push_back(platform::makePooled<platform::TextStorage>());
            auto& storage = *storages.back();
            storage.setAttributedString(platform::AttributedString(text));
            // The steps are run in ascending order from 0, and the whole sequence comes before the
            // string is read. Asking ahead must leave the text as it was.
            for (int step = 0; step < platform::TextStorage::StringPrefetchSteps; ++step)
                storage.prefetchString(step);
            EXPECT_EQ(storage.string(), text);
        }
    }
}
