/*
 * Checks how a text view's geometry follows its text: container width, wrapped height, glyph
 * rectangles, mouse hits, paragraph alignment and a frame that grows with the content. The tests
 * change the inset, frame, style or text and then read sizes back from the view, its container and
 * its layout manager. Text heights depend on the font, so they are compared with one another or
 * with the used text height instead of fixed numbers.
 */
#include "platform/core/text/Font.h"
#include "platform/core/text/ParagraphStyle.h"
#include "platform/core/text/TextAttributes.h"
#include "platform/ui/text/LayoutManager.h"
#include "platform/ui/text/TextContainer.h"
#include "platform/ui/text/TextStorage.h"

#include "tests/platform/ui/text/TextViewFixture.h"
#include "tests/support/Printers.h"

#include <cmath>

using namespace platform;

namespace {

class TextViewLayoutTest : public kqtest::TextViewFixture {};

TEST_F(TextViewLayoutTest, TheContainerFollowsTheViewWidthInsideTheInset)
{
    EXPECT_EQ(view->textContainer()->size().width, 300);
    view->setTextContainerInset(Size{6, 2});
    // The inset counts on both sides: 300 - 2 * 6 = 288, and 120 - 2 * 6 = 108 after the resize.
    EXPECT_EQ(view->textContainer()->size().width, 288);
    view->setFrameSize(Size{120, 50});
    EXPECT_EQ(view->textContainer()->size().width, 108);
    EXPECT_EQ(view->textContainerOrigin(), (Point{6, 2}));
    EXPECT_EQ(view->textContainer()->size().height, TextContainer::UnboundedSize);
}

TEST_F(TextViewLayoutTest, IntrinsicHeightGrowsWithWrappedLinesInWholePoints)
{
    // Narrow enough that five words need more than one line, while a single word still fits on
    // one.
    view->setFrameSize(Size{90, 20});
    const double noIntrinsicWidth = view->intrinsicContentSize().width;
    EXPECT_EQ(noIntrinsicWidth, ViewNoIntrinsicMetric);

    const double empty = view->intrinsicContentSize().height;  // the empty line of an empty text
    EXPECT_GT(empty, 0);
    type(QStringLiteral("word"));
    const double one = view->intrinsicContentSize().height;
    // An empty text already has the height of one line, so typing the first word must not change
    // it.
    EXPECT_EQ(one, empty);
    type(QStringLiteral(" word word word word"));
    const double wrapped = view->intrinsicContentSize().height;
    EXPECT_GT(wrapped, one);
    for (double h : {one, wrapped}) {
        EXPECT_EQ(h, std::round(h));
    }
    EXPECT_EQ(wrapped, std::round(view->usedTextHeight()));
    // A wider view takes the words back onto one line.
    view->setFrameSize(Size{400, 20});
    EXPECT_EQ(view->intrinsicContentSize().height, one);
    // A final line break adds the empty line after it.
    key(KeyCode::Return, QStringLiteral("\r"));
    EXPECT_GT(view->intrinsicContentSize().height, one);
}

TEST_F(TextViewLayoutTest, GlyphRectanglesMovedByTheContainerOriginHitTheCharacters)
{
    view->setTextContainerInset(Size{10, 8});
    view->setString(QStringLiteral("first line\nsecond"));
    const auto manager = view->layoutManager();
    const auto container = view->textContainer();
    // "first line" fills 0 to 9 and the break is 10, so 11 and 16 are the first and last
    // characters of "second"; both lines are covered.
    for (qint64 i : {0, 4, 11, 16}) {
        SCOPED_TRACE(i);
        const Range glyphs = manager->glyphRangeForCharacterRange(Range{i, 1});
        Rect r = manager->boundingRectForGlyphRange_inTextContainer(glyphs, container.get());
        // Glyph rectangles are in container coordinates; the container origin turns them into view
        // coordinates, which are then converted to window coordinates for the event.
        r = r.offsetBy(view->textContainerOrigin().x, view->textContainerOrigin().y);
        // Pressing inside the rectangle puts the cursor before that character.
        const Point inWindow = view->convertPoint_toView(Point{r.minX() + 1, r.midY()}, nullptr);
        window->sendEvent(Event::mouse(EventType::LeftMouseDown, inWindow));
        window->sendEvent(Event::mouse(EventType::LeftMouseUp, inWindow));
        EXPECT_EQ(view->selectedRange(), (Range{i, 0}));
    }
    // Shift-click extends from where the selection was.
    const Rect first = manager->boundingRectForGlyphRange_inTextContainer(Range{2, 1}, container.get());
    // The rectangle is not offset this time, so 11 is the inset of 10 plus one point inside the
    // glyph, and 8 is the vertical inset. The loop left the cursor at 16, hence a selection from 2
    // to 16.
    const Point p = view->convertPoint_toView(Point{first.minX() + 11, first.midY() + 8}, nullptr);
    window->sendEvent(Event::mouse(EventType::LeftMouseDown, p, 1, EventModifierFlags::Shift));
    EXPECT_EQ(view->selectedRange(), (Range{2, 14}));
}

// Falls back to the default style where the text has no paragraph style.
ParagraphStyle styleOf(const TextView& view, qint64 index)
{
    const Value v = view.textStorage()->attributesAtIndex(index).value(NSParagraphStyleAttributeName);
    const ParagraphStyle* style = v.as<ParagraphStyle>();
    return style ? *style : ParagraphStyle::defaultParagraphStyle();
}

TEST_F(TextViewLayoutTest, AlignmentAppliesToEveryParagraphAndToTypingKeepingTheRestOfEachStyle)
{
    EXPECT_EQ(view->alignment(), TextAlignment::Natural);
    view->setString(QStringLiteral("first\nsecond"));
    ParagraphStyle spaced;
    spaced.paragraphSpacingBefore = 7;
    view->textStorage()->addAttribute(NSParagraphStyleAttributeName, spaced, Range{6, 6});
    // Layout is brought up to date first, so the pass counted later belongs to the alignment
    // change alone.
    view->layoutManager()->ensureLayoutForTextContainer(view->textContainer().get());
    const int passes = view->layoutManager()->layoutPassCount();

    view->setAlignment(TextAlignment::Center);
    EXPECT_EQ(view->alignment(), TextAlignment::Center);
    EXPECT_EQ(styleOf(*view, 0).alignment, TextAlignment::Center);
    EXPECT_EQ(styleOf(*view, 8).alignment, TextAlignment::Center);
    EXPECT_EQ(styleOf(*view, 8).paragraphSpacingBefore, 7);
    // Both lines sit in the middle of the container, laid out once more.
    const auto& lines = view->layoutManager()->lineFragments();
    ASSERT_EQ(lines.size(), 2u);
    for (const LineFragment& line : lines)
        EXPECT_NEAR(line.usedRect.midX(), view->textContainer()->size().width / 2, 1);
    EXPECT_EQ(view->layoutManager()->layoutPassCount(), passes + 1);

    // Typed text takes the alignment too.
    view->setSelectedRange(Range{12, 0});
    type(QStringLiteral("\nthird"));
    // "second" ends at 12, so the break takes 12 and "third" takes 13 to 17; index 15 is inside
    // it.
    EXPECT_EQ(styleOf(*view, 15).alignment, TextAlignment::Center);
}

TEST_F(TextViewLayoutTest, AnAlignmentSetBeforeTheTextAppliesToTheTextSetLater)
{
    // The text is still empty, so the alignment has no character to sit on and must be kept for
    // the string set next.
    view->setAlignment(TextAlignment::Right);
    EXPECT_EQ(view->alignment(), TextAlignment::Right);
    view->setString(QStringLiteral("chip"));
    EXPECT_EQ(styleOf(*view, 0).alignment, TextAlignment::Right);
    const Rect used = view->layoutManager()->lineFragments().front().usedRect;
    EXPECT_NEAR(used.maxX(), view->textContainer()->size().width, 1);
}

TEST_F(TextViewLayoutTest, AVerticallyResizableViewsHeightFollowsItsText)
{
    // Off unless asked: the frame stays as given.
    EXPECT_FALSE(view->isVerticallyResizable());
    type(QStringLiteral("one\ntwo\nthree"));
    EXPECT_EQ(view->frame().height(), 200);

    view->setString(QStringLiteral("one"));
    view->setVerticallyResizable(true);
    const double oneLine = view->frame().height();
    EXPECT_EQ(oneLine, view->usedTextHeight());
    EXPECT_EQ(view->frame().width(), 300);

    key(KeyCode::Return, QStringLiteral("\r"));
    EXPECT_GT(view->frame().height(), oneLine);
    EXPECT_EQ(view->frame().height(), view->usedTextHeight());
    // However the storage is edited.
    view->textStorage()->replaceCharactersInRange(Range{0, view->textStorage()->length()}, QStringLiteral("x"));
    EXPECT_EQ(view->frame().height(), oneLine);
    // The inset counts above and below.
    view->setTextContainerInset(Size{4, 3});
    EXPECT_EQ(view->frame().height(), oneLine + 6);
    // A narrower view wraps into more lines; the height asked for gives way.
    view->setString(QStringLiteral("several words that wrap in a narrow view"));
    // The width of 60 is taken but the height of 500 is replaced. Insets of 4 on each side leave
    // 52 points for the text, so the words wrap.
    view->setFrameSize(Size{60, 500});
    EXPECT_EQ(view->frame().width(), 60);
    EXPECT_GT(view->frame().height(), 3 * oneLine);
    EXPECT_EQ(view->frame().height(), view->usedTextHeight() + 6);

    // Turned off, the view keeps whatever frame it is given.
    view->setVerticallyResizable(false);
    view->setFrameSize(Size{60, 500});
    view->setString(QStringLiteral("x"));
    EXPECT_EQ(view->frame().height(), 500);
}

}  // namespace
