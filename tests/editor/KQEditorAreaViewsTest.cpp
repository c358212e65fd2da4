/*
 * Checks the views that make up the editor's area: the add button, the scroll views, the document
 * view with its blind bands, and the clip view that reports to paging. Drawing goes to a recording
 * painter and is checked as a list of operations instead of pixels. Clicks, layouts and scrolls
 * are called directly on the views, and FakePagingEditor keeps what reaches the editor, such as
 * unhoist calls and the last scroll position.
 */
#include "FakePagingEditor.h"
#include "editor/KQAddButton.h"
#include "editor/KQDisappearingScrollerScrollView.h"
#include "editor/KQDocumentClipView.h"
#include "editor/KQDocumentScrollView.h"
#include "editor/KQFlippedCoorsView.h"
#include "editor/KQOutlineDocumentView.h"
#include "platform/ui/drawing/RecordingPainter.h"
#include "platform/ui/views/Event.h"

#include <gtest/gtest.h>

using platform::PaintOperation;
using platform::Rect;

namespace {

// The band and scroll tests further down count y from the top, which rests on these answers.
TEST(FlippedCoordinatesView, HasItsOriginAtTheTopLeft)
{
    EXPECT_TRUE(KQFlippedCoorsView().isFlipped());
    EXPECT_TRUE(KQOutlineDocumentView().isFlipped());
}

TEST(DisappearingScrollerScrollView, KeepsOverlayScrollersWhateverIsAsked)
{
    KQDisappearingScrollerScrollView view(Rect(0, 0, 200, 100));
    view.setScrollerStyle(platform::ScrollerStyle::Legacy);
    EXPECT_EQ(view.scrollerStyle(), platform::ScrollerStyle::Overlay);
    // Loading from an interface file turns a stored legacy style back.
    view.platform::ScrollView::setScrollerStyle(platform::ScrollerStyle::Legacy);
    // The qualified call above goes straight to the base class and so gets past the override,
    // leaving a legacy style for awakeFromNib to turn back.
    view.awakeFromNib();
    EXPECT_EQ(view.scrollerStyle(), platform::ScrollerStyle::Overlay);
}

// A button size with the three shapes expected for it, in the order they are drawn.
struct AddButtonCase {
    double width;
    double height;
    Rect verticalBar;
    Rect horizontalBar;
    Rect circle;
};

// Each side scales on its own: a bar is 0.4 of its side long and the circle spans 0.7, while the
// bars stay 2 thick. For 30 x 10 the horizontal bar is 12 wide and starts at (30 - 12) / 2 = 9,
// the vertical one is 4 high and starts at 3, and the circle is 21 by 7.
TEST(AddButton, DrawsAPlusInACircleOverTheButton)
{
    const std::vector<AddButtonCase> cases = {
        // Bars 8 long and 2 thick crossing at (10, 10), a circle 14 across.
        {20, 20, Rect(9, 6, 2, 8), Rect(6, 9, 8, 2), Rect(3, 3, 14, 14)},
        {30, 10, Rect(14, 3, 2, 4), Rect(9, 4, 12, 2), Rect(4.5, 1.5, 21, 7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        KQAddButton button(Rect(0, 0, c.width, c.height));
        platform::RecordingPainter painter(platform::Size{c.width, c.height});
        button.drawRect(painter, button.bounds());
        const auto& ops = painter.operations();
        ASSERT_GE(ops.size(), 3u) << painter.dump().toStdString();
        // The shapes are taken from the end of the list, so the button may draw other things
        // before them.
        const auto& vertical = ops[ops.size() - 3];
        const auto& horizontal = ops[ops.size() - 2];
        const auto& circle = ops.back();

        EXPECT_EQ(vertical.kind, PaintOperation::Kind::FillPath);
        EXPECT_EQ(vertical.path.shapeKind(), platform::BezierPath::ShapeKind::RoundedRect);
        EXPECT_EQ(vertical.path.shapeRect(), c.verticalBar);
        EXPECT_EQ(vertical.path.xRadius(), 1.0);
        EXPECT_EQ(horizontal.kind, PaintOperation::Kind::FillPath);
        EXPECT_EQ(horizontal.path.shapeRect(), c.horizontalBar);
        EXPECT_EQ(horizontal.path.yRadius(), 1.0);
        EXPECT_EQ(circle.kind, PaintOperation::Kind::StrokePath);
        EXPECT_EQ(circle.path.shapeRect(), c.circle);
        // Radii of half the width and half the height make the rounded rectangle an ellipse: 10.5
        // and 3.5 for the wide button.
        EXPECT_EQ(circle.path.xRadius(), c.circle.size.width / 2);
        EXPECT_EQ(circle.path.yRadius(), c.circle.size.height / 2);
        EXPECT_EQ(circle.path.lineWidth(), 1.0);
        for (const auto* op : {&vertical, &horizontal, &circle})
            EXPECT_EQ(op->color(), platform::Color::lightGrayColor());
    }
}

// A superview that records the clicks passed on to it.
struct ClickRecordingView : platform::View {
    using platform::View::View;
    void mouseDown(const platform::Event&) override { ++clicks; }
    int clicks = 0;
};

class OutlineDocumentViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The container is the next view up, so a click that the document view lets through can be
        // counted there.
        container->addSubview(docView);
        docView->setEditor(editor);
        docView->setBackgroundColorSecondary(platform::Color::grayColor());
    }
    // A click at a point of the flipped document view.
    void clickAt(double y)
    {
        // The event's point counts from the bottom, the given y from the top: in a height of 50, y
        // 4 becomes 46 and y 48 becomes 2.
        docView->mouseDown(platform::Event::mouse(platform::EventType::LeftMouseDown, platform::Point{50, 50 - y}));
    }

    std::shared_ptr<ClickRecordingView> container = std::make_shared<ClickRecordingView>(Rect(0, 0, 100, 50));
    std::shared_ptr<KQOutlineDocumentView> docView = std::make_shared<KQOutlineDocumentView>(Rect(0, 0, 100, 50));
    std::shared_ptr<FakePagingEditor> editor = std::make_shared<FakePagingEditor>();
};

TEST_F(OutlineDocumentViewTest, DrawsBlindBandsOverTheBackgroundOnlyWhenTheyHaveAHeight)
{
    platform::RecordingPainter background(platform::Size{100, 50}, true);
    docView->drawRect(background, docView->bounds());
    // The number of operations without bands is the baseline; the bands must then add exactly two
    // after it, whatever the background takes.
    const size_t backgroundOps = background.operations().size();

    docView->setBlindBeginningHeight(10);
    docView->setBlindEndHeight(5);
    platform::RecordingPainter bands(platform::Size{100, 50}, true);
    docView->drawRect(bands, docView->bounds());
    const auto& ops = bands.operations();
    ASSERT_EQ(ops.size(), backgroundOps + 2) << bands.dump().toStdString();
    // Flipped: the beginning band is at the top.
    EXPECT_EQ(ops[backgroundOps].path.shapeRect(), Rect(0, 0, 100, 10));
    // The end band covers the last 5 of 50, so it starts at 45.
    EXPECT_EQ(ops[backgroundOps + 1].path.shapeRect(), Rect(0, 45, 100, 5));
    for (size_t i = backgroundOps; i < ops.size(); ++i)
        EXPECT_EQ(ops[i].color(), platform::Color::grayColor());
}

// Without bands a click at 25 does nothing. With heights 10 and 5, y 4 lies in the beginning band
// and y 48 in the end band, which starts at 45; 25 lies between them. The container must see none
// of the four clicks, whether they hit a band or not.
TEST_F(OutlineDocumentViewTest, ClicksOnABandUnhoistAndEveryClickStopsThere)
{
    clickAt(25);
    EXPECT_EQ(editor->unhoists, 0);

    docView->setBlindBeginningHeight(10);
    docView->setBlindEndHeight(5);
    clickAt(4);
    EXPECT_EQ(editor->unhoists, 1);
    clickAt(48);
    EXPECT_EQ(editor->unhoists, 2);
    clickAt(25);
    EXPECT_EQ(editor->unhoists, 2);
    EXPECT_EQ(container->clicks, 0);
}

TEST_F(OutlineDocumentViewTest, WithoutAnEditorABandClickDoesNothing)
{
    // Only the view loses its editor; the fixture still holds it, so its count can be read after
    // the click.
    docView->setEditor(nullptr);
    docView->setBlindBeginningHeight(10);
    clickAt(4);
    EXPECT_EQ(editor->unhoists, 0);
}

// A subview that asks for a subtree layout of the document view from inside one.
struct ReenteringView : platform::View {
    using platform::View::View;
    void layout() override
    {
        ++layouts;
        if (auto doc = std::dynamic_pointer_cast<KQOutlineDocumentView>(superview())) {
            // Read before the nested call, so it tells the state during the outer layout.
            sawStarted = doc->subtreeLayoutStarted();
            doc->layoutSubtreeIfNeeded();
        }
    }
    int layouts = 0;
    bool sawStarted = false;
};

// The inner view calls back into the layout that is laying it out. The nested call must do
// nothing, so the view is laid out once, and the started flag must be off again afterwards so that
// a later layout can run.
TEST_F(OutlineDocumentViewTest, SubtreeLayoutIsNotReentered)
{
    auto inner = std::make_shared<ReenteringView>(Rect(0, 0, 10, 10));
    docView->addSubview(inner);
    inner->setNeedsLayout(true);
    docView->layoutSubtreeIfNeeded();
    EXPECT_EQ(inner->layouts, 1);
    EXPECT_TRUE(inner->sawStarted);
    EXPECT_FALSE(docView->subtreeLayoutStarted());
}

TEST(DocumentScrollView, KnowsItsEditor)
{
    auto editor = std::make_shared<FakePagingEditor>();
    KQDocumentScrollView scrollView;
    scrollView.setEditor(editor);
    EXPECT_EQ(scrollView.editor(), editor);
}

// Leaves the clip view without an editor, so that each test decides whether it has one.
class DocumentClipViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        editor->addItems(10, 100);
        editor->paging = std::make_shared<KQItemPagingController>();
        editor->paging->setEditor(editor);
        // Paging switched on only so that the report becomes visible.
        editor->paging->setPagingEnabled(true);
        // A clip view of its own, not the one in the editor's scroll view. It has the same size,
        // and its document is 1000 high like the ten items of 100.
        clip->setFrameSize(platform::Size{400, 200});
        clip->setDocumentView(document);
    }

    std::shared_ptr<FakePagingEditor> editor = std::make_shared<FakePagingEditor>();
    std::shared_ptr<KQDocumentClipView> clip = std::make_shared<KQDocumentClipView>();
    std::shared_ptr<KQFlippedCoorsView> document = std::make_shared<KQFlippedCoorsView>(Rect(0, 0, 400, 1000));
};

// The reported 600 is the top of the rectangle, not the place scrolled to. Scrolling goes only as
// far as needed: the rectangle ends at 650 and the clip shows 200, so the visible part starts at
// 650 - 200 = 450.
TEST_F(DocumentClipViewTest, TellsPagingWhereTheRectangleStartsBeforeScrolling)
{
    clip->setEditor(editor);
    EXPECT_TRUE(clip->scrollRectToVisible(Rect(0, 600, 400, 50)));
    ASSERT_TRUE(editor->lastScrollEventPosition);
    EXPECT_EQ(*editor->lastScrollEventPosition, 600.0);
    EXPECT_EQ(clip->documentVisibleRect().origin.y, 450.0);
}

// The first call still scrolls but reports nothing. The second returns false, because the
// rectangle is already in view and nothing has to move.
TEST_F(DocumentClipViewTest, WithoutAnEditorOnlyScrolls)
{
    EXPECT_TRUE(clip->scrollRectToVisible(Rect(0, 600, 400, 50)));
    EXPECT_FALSE(editor->lastScrollEventPosition);
    EXPECT_FALSE(clip->scrollRectToVisible(Rect(0, 600, 400, 50)));
}

}  // namespace
