#include "platform/core/text/Font.h"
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
    EXPECT_EQ(view->textContainer()->size().width, 288);
    view->setFrameSize(Size{120, 50});
    EXPECT_EQ(view->textContainer()->size().width, 108);
    EXPECT_EQ(view->textContainerOrigin(), (Point{6, 2}));
    EXPECT_EQ(view->textContainer()->size().height, TextContainer::UnboundedSize);
}

TEST_F(TextViewLayoutTest, IntrinsicHeightGrowsWithWrappedLinesInWholePoints)
{
    view->setFrameSize(Size{90, 20});
    const double noIntrinsicWidth = view->intrinsicContentSize().width;
    EXPECT_EQ(noIntrinsicWidth, ViewNoIntrinsicMetric);

    const double empty = view->intrinsicContentSize().height;  // the empty line of an empty text
    EXPECT_GT(empty, 0);
    type(QStringLiteral("word"));
    const double one = view->intrinsicContentSize().height;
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
    for (qint64 i : {0, 4, 11, 16}) {
        SCOPED_TRACE(i);
        const Range glyphs = manager->glyphRangeForCharacterRange(Range{i, 1});
        Rect r = manager->boundingRectForGlyphRange_inTextContainer(glyphs, container.get());
        r = r.offsetBy(view->textContainerOrigin().x, view->textContainerOrigin().y);
        // Pressing inside the rectangle puts the cursor before that character.
        const Point inWindow = view->convertPoint_toView(Point{r.minX() + 1, r.midY()}, nullptr);
        window->sendEvent(Event::mouse(EventType::LeftMouseDown, inWindow));
        window->sendEvent(Event::mouse(EventType::LeftMouseUp, inWindow));
        EXPECT_EQ(view->selectedRange(), (Range{i, 0}));
    }
    // Shift-click extends from where the selection was.
    const Rect first = manager->boundingRectForGlyphRange_inTextContainer(Range{2, 1}, container.get());
    const Point p = view->convertPoint_toView(Point{first.minX() + 11, first.midY() + 8}, nullptr);
    window->sendEvent(Event::mouse(EventType::LeftMouseDown, p, 1, EventModifierFlags::Shift));
    EXPECT_EQ(view->selectedRange(), (Range{2, 14}));
}

}  // namespace
