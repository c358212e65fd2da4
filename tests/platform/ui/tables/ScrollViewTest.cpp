/*
 * Exercises ScrollView together with its clip view: the clip view's bounds origin is the scroll
 * position, and documentVisibleRect shows the part of the document that results. The tests cover
 * minimal scrolling to a rectangle, clamping to the document and to the magnification limits, the
 * room scrollers take, and the notifications of live scrolling. Plain views and FlippedView stand
 * in as documents, since the direction of the y axis decides which end counts as the top.
 */
#include "platform/core/runtime/NotificationCenter.h"
#include "platform/ui/tables/ScrollView.h"
#include "platform/ui/views/Event.h"
#include "tests/support/Printers.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace platform;

namespace {

// Document whose y axis grows downwards, so its top is at y 0; a plain View has its top at the
// largest y.
class FlippedView : public View {
public:
    using View::View;
    bool isFlipped() const override { return true; }
};

// Scrolls from startY to reveal target; scrolled is the expected return value, true only where
// expectedY differs from startY.
struct VisibleCase {
    const char* name;
    bool flipped;
    double startY;
    Rect target;
    double expectedY;
    bool scrolled;
};

class ScrollRectToVisibleTest : public ::testing::TestWithParam<VisibleCase> {};

// Visible area 100 × 50 over a 100 × 300 document.
TEST_P(ScrollRectToVisibleTest, ScrollsAsLittleAsPossibleAndStaysInTheDocument)
{
    const VisibleCase& c = GetParam();
    auto scroll = std::make_shared<ScrollView>(Rect(0, 0, 100, 50));
    ViewPtr doc = c.flipped ? ViewPtr(std::make_shared<FlippedView>(Rect(0, 0, 100, 300)))
                            : std::make_shared<View>(Rect(0, 0, 100, 300));
    scroll->setDocumentView(doc);
    auto clip = scroll->contentView();
    // The clip view takes its orientation from the document, so the document has to be set before
    // positions are read or scrolled to.
    EXPECT_EQ(clip->isFlipped(), c.flipped);
    clip->scrollToPoint(Point{0, c.startY});
    EXPECT_EQ(clip->scrollRectToVisible(c.target), c.scrolled);
    EXPECT_EQ(clip->bounds().origin, (Point{0, c.expectedY}));
}

// Below: the target ends at 100, so the origin becomes 100 - 50 = 50. PastTheEndIsClamped: the
// target ends at 330, which would need 280, but the document allows at most 300 - 50 = 250.
// TallerAlreadyFilling: 120 to 170 lies wholly within the target's 100 to 180, so nothing moves.
// UnflippedTallerShowsTop: the top is the target's upper edge at 180, giving 180 - 50 = 130.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollRectToVisibleTest,
    ::testing::Values(VisibleCase{"Inside", true, 100, Rect(0, 110, 10, 20), 100, false},
                      VisibleCase{"Below", true, 0, Rect(0, 80, 10, 20), 50, true},
                      VisibleCase{"Above", true, 100, Rect(0, 60, 10, 20), 60, true},
                      VisibleCase{"TallerShowsTop", true, 0, Rect(0, 100, 10, 80), 100, true},
                      VisibleCase{"TallerAlreadyFilling", true, 120, Rect(0, 100, 10, 80), 120, false},
                      VisibleCase{"PastTheEndIsClamped", true, 0, Rect(0, 290, 10, 40), 250, true},
                      VisibleCase{"UnflippedTallerShowsTop", false, 0, Rect(0, 100, 10, 80), 130, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScrollView, ScrollToPointIsConstrainedToTheDocument)
{
    auto scroll = std::make_shared<ScrollView>(Rect(0, 0, 100, 50));
    scroll->setDocumentView(std::make_shared<FlippedView>(Rect(0, 0, 100, 300)));
    // The largest origin is 300 - 50 = 250; below, negative coordinates are pulled back to 0 on
    // both axes.
    scroll->contentView()->scrollToPoint(Point{0, 300});
    EXPECT_EQ(scroll->documentVisibleRect(), Rect(0, 250, 100, 50));
    scroll->contentView()->scrollToPoint(Point{-20, -5});
    EXPECT_EQ(scroll->documentVisibleRect(), Rect(0, 0, 100, 50));
}

TEST(ScrollView, MagnificationShrinksTheVisibleDocumentAndIsClamped)
{
    auto scroll = std::make_shared<ScrollView>(Rect(0, 0, 200, 100));
    scroll->setDocumentView(std::make_shared<FlippedView>(Rect(0, 0, 200, 1000)));
    scroll->setMagnification(2);
    // At magnification 2 the 200 × 100 view covers half as much of the document each way.
    EXPECT_EQ(scroll->documentVisibleRect(), Rect(0, 0, 100, 50));
    scroll->setMaxMagnification(10.000011444091797);
    scroll->setMagnification(12);
    EXPECT_EQ(scroll->magnification(), 10.000011444091797);
    scroll->setMagnification(0.01);
    EXPECT_EQ(scroll->magnification(), scroll->minMagnification());
    // The magnification stands at the minimum, 0.25, from the step before; lowering the maximum to
    // 1 leaves it alone because it is still within the limits.
    scroll->setMaxMagnification(1);
    EXPECT_EQ(scroll->magnification(), 0.25);
}

TEST(ScrollView, LegacyScrollersTakeRoomOverlayOnesDoNot)
{
    auto scroll = std::make_shared<ScrollView>(Rect(0, 0, 200, 100));
    scroll->setHasVerticalScroller(true);
    EXPECT_EQ(scroll->contentSize(), (Size{200, 100}));
    scroll->setScrollerStyle(ScrollerStyle::Legacy);
    // The legacy vertical scroller takes 15 points of width, 200 - 15 = 185; the height stays
    // whole as there is no horizontal scroller.
    EXPECT_EQ(scroll->contentSize(), (Size{185, 100}));
}

TEST(ScrollView, LiveScrollPostsStartStepsAndEnd)
{
    auto scroll = std::make_shared<ScrollView>(Rect(0, 0, 100, 50));
    scroll->setDocumentView(std::make_shared<FlippedView>(Rect(0, 0, 100, 300)));
    QStringList seen;
    int token = 0;
    // Each entry joins the part of the name after "ScrollView" with the origin at the moment of
    // posting. That exposes the order: the start is posted while the origin is still 0, each step
    // after its move. The address of token identifies the observer for removal, and observing only
    // this scroll view keeps others out of the list.
    for (const QString& name : {ScrollView::WillStartLiveScrollNotification, ScrollView::DidLiveScrollNotification,
                                ScrollView::DidEndLiveScrollNotification})
        NotificationCenter::defaultCenter().addObserver(&token, name, scroll.get(), [&](const Notification& n) {
            seen << n.name.section(QLatin1String("ScrollView"), 1) +
                        QString::number(scroll->contentView()->bounds().origin.y);
        });
    scroll->liveScrollToPoint(Point{0, 10});
    scroll->liveScrollToPoint(Point{0, 20});
    scroll->endLiveScroll();
    scroll->endLiveScroll();  // nothing in progress: nothing posted
    NotificationCenter::defaultCenter().removeObserver(&token);
    EXPECT_EQ(seen, QStringList({"WillStartLiveScrollNotification0", "DidLiveScrollNotification10",
                                 "DidLiveScrollNotification20", "DidEndLiveScrollNotification20"}));
}

}  // namespace

namespace {

TEST(ScrollView, TheWheelScrollsTheDocumentAsLiveScrolling)
{
    // Visible area 100 × 50 over a flipped 100 × 300 document, and over an
    // unflipped one: content follows the fingers either way.
    for (bool flipped : {true, false}) {
        SCOPED_TRACE(flipped);
        auto scroll = std::make_shared<ScrollView>(Rect(0, 0, 100, 50));
        ViewPtr doc = flipped ? ViewPtr(std::make_shared<FlippedView>(Rect(0, 0, 100, 300)))
                              : std::make_shared<View>(Rect(0, 0, 100, 300));
        scroll->setDocumentView(doc);
        const double down = flipped ? 1 : -1;  // towards the document's end
        // Both start at the top of the document, which is origin 0 when flipped and 300 - 50 = 250
        // when not.
        scroll->contentView()->scrollToPoint(Point{0, flipped ? 0.0 : 250.0});
        QStringList posted;
        int token = 0;
        for (const QString& name : {ScrollView::WillStartLiveScrollNotification, ScrollView::DidLiveScrollNotification,
                                    ScrollView::DidEndLiveScrollNotification})
            NotificationCenter::defaultCenter().addObserver(&token, name, scroll.get(),
                                                            [&, name](const Notification&) { posted << name; });
        const double start = scroll->contentView()->bounds().origin.y;
        // One notch down: the document moves up by 30 points, one whole scroll.
        scroll->scrollWheel(Event::scroll(Point{10, 10}, 0, -30));
        EXPECT_DOUBLE_EQ(scroll->contentView()->bounds().origin.y, start + 30 * down);
        EXPECT_EQ(posted, QStringList({ScrollView::WillStartLiveScrollNotification,
                                       ScrollView::DidLiveScrollNotification,
                                       ScrollView::DidEndLiveScrollNotification}));
        // A touchpad gesture stays one live scroll until it ends; far past
        // the document's start it stops there.
        posted.clear();
        // Positive deltas go back towards the top. The notch left the origin at 30, or 220
        // unflipped, so 500 would overshoot and is held at 0 or 250. No Began event comes first: a
        // Changed step is enough to open the live scroll.
        Event step = Event::scroll(Point{10, 10}, 0, 500);
        step.setPhases(EventPhase::Changed, EventPhase::None);
        scroll->scrollWheel(step);
        EXPECT_TRUE(scroll->inLiveScroll());
        EXPECT_DOUBLE_EQ(scroll->contentView()->bounds().origin.y, flipped ? 0.0 : 250.0);
        // A zero delta moves nothing; the Ended phase alone closes the live scroll.
        Event end = Event::scroll(Point{10, 10}, 0, 0);
        end.setPhases(EventPhase::Ended, EventPhase::None);
        scroll->scrollWheel(end);
        EXPECT_FALSE(scroll->inLiveScroll());
        EXPECT_EQ(posted.last(), ScrollView::DidEndLiveScrollNotification);
        // The observer refers to posted and token, which are local to this pass of the loop, so it
        // has to go before they do.
        NotificationCenter::defaultCenter().removeObserver(&token);
    }
}

}  // namespace
