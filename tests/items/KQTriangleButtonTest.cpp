/*
 * Checks how the fold triangle is drawn and how it reports hovering to its item. The drawing test
 * records the paint operations for both states and compares the corners of the single filled path.
 * The hover tests put the button in a real window, send mouse moves through that window and read
 * the events the fake item collected, so they depend on the tracking area that awakeFromNib
 * installs.
 */
#include "FakeOutline.h"
#include "items/KQTriangleButton.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/ui/drawing/RecordingPainter.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/views/ControlState.h"
#include "platform/ui/views/Event.h"
#include "platform/ui/views/Window.h"

#include <gtest/gtest.h>

using platform::BezierPath;
using platform::Color;
using platform::PaintOperation;
using platform::Point;
using platform::Rect;

namespace {

// Takes the first point of each element, which is the end point for moves and straight lines; a
// curve would yield a control point instead. Closing elements are skipped because they add no
// corner.
std::vector<Point> points(const BezierPath& path)
{
    std::vector<Point> result;
    for (const auto& element : path.elements())
        if (element.type != BezierPath::ElementType::ClosePath)
            result.push_back(element.points[0]);
    return result;
}

}  // namespace

TEST(KQTriangleButtonTest, PointsDownWhenOpenAndRightWhenFolded)
{
    struct Case {
        long state;
        std::vector<Point> corners;
    };
    // 20 by 20: centre (10, 11), half sides 6 and 6; the button is flipped, so y grows downwards.
    const Case cases[] = {
        {platform::ControlStateValue::On, {{4, 5.9}, {16, 5.9}, {10, 16.1}}},
        {platform::ControlStateValue::Off, {{4.9, 5}, {4.9, 17}, {15.1, 11}}},
    };
    for (const Case& c : cases) {
        auto button = std::make_shared<KQTriangleButton>(Rect(50, 50, 20, 20));
        EXPECT_TRUE(button->isFlipped());
        button->setState(c.state);
        platform::RecordingPainter painter(platform::Size{20, 20}, true);
        button->drawRect(painter, button->bounds());
        ASSERT_EQ(painter.operations().size(), 1u) << painter.dump().toStdString();  // nothing of the plain button
        const PaintOperation& op = painter.operations()[0];
        EXPECT_EQ(op.kind, PaintOperation::Kind::FillPath);
        EXPECT_EQ(op.color(), Color::lightGrayColor());
        EXPECT_EQ(op.path.elements().back().type, BezierPath::ElementType::ClosePath);
        const auto corners = points(op.path);
        ASSERT_EQ(corners.size(), c.corners.size());
        // Corners are compared by index, so the order in which the path is built counts: the two
        // base corners first, then the tip.
        for (size_t i = 0; i < corners.size(); ++i) {
            EXPECT_NEAR(corners[i].x, c.corners[i].x, 1e-5) << c.state << " corner " << i;
            EXPECT_NEAR(corners[i].y, c.corners[i].y, 1e-5) << c.state << " corner " << i;
        }
    }
}

class KQTriangleButtonHoverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The run loop and the application are shared by the whole process, so state from an
        // earlier test has to go first.
        platform::RunLoop::main().reset();
        platform::Application::sharedApplication().resetForTesting();
        // The tracking area works only in an active application; without this no hover event would
        // arrive.
        platform::Application::sharedApplication().setActive(true);
        window = std::make_shared<platform::Window>(Rect(100, 100, 300, 200), platform::WindowStyleMask::Titled);
        window->makeKeyAndOrderFront();
        button = std::make_shared<KQTriangleButton>(Rect(10, 10, 20, 20));
        window->contentView()->addSubview(button);
        item = std::make_shared<FakeItem>(0, QStringLiteral("item"));
        button->setItem(item);
    }
    // Undoes the active state set above, so it does not reach the tests that run next.
    void TearDown() override { platform::Application::sharedApplication().resetForTesting(); }

    // Points are in window coordinates. The button covers 10 to 30 both ways, so (15, 15) and (20,
    // 20) are inside and (200, 150) is outside.
    void moveTo(Point p) { window->sendEvent(platform::Event::mouse(platform::EventType::MouseMoved, p)); }

    std::shared_ptr<platform::Window> window;
    std::shared_ptr<KQTriangleButton> button;
    // The fixture holds the only lasting strong reference to the item, which lets a test destroy
    // it with a reset.
    std::shared_ptr<FakeItem> item;
};

TEST_F(KQTriangleButtonHoverTest, TrackingAreaFollowsTheVisibleRectAndAssumesTheMouseInside)
{
    using namespace platform::TrackingAreaOptions;
    button->awakeFromNib();
    ASSERT_TRUE(button->focusTrackingArea());
    EXPECT_EQ(button->trackingAreas().size(), 1u);
    EXPECT_EQ(button->focusTrackingArea()->options(),
              MouseEnteredAndExited | ActiveInActiveApp | InVisibleRect | AssumeInside);
    // The rectangle stays empty because InVisibleRect makes the area follow the view's visible
    // part instead.
    EXPECT_EQ(button->focusTrackingArea()->rect(), Rect());
    EXPECT_EQ(button->focusTrackingArea()->owner(), button);
    button->awakeFromNib();  // a second load keeps one area
    EXPECT_EQ(button->trackingAreas().size(), 1u);
}

TEST_F(KQTriangleButtonHoverTest, HoverShowsAndHidesTheGroupLine)
{
    button->awakeFromNib();
    moveTo(Point{200, 150});  // assumed inside: leaving first
    EXPECT_EQ(item->events, QStringList{QStringLiteral("hover ended")});
    // Dropping the first exit leaves a plain sequence: enter, move within, leave. The move within
    // must add no event.
    item->events.clear();
    moveTo(Point{15, 15});
    moveTo(Point{20, 20});
    moveTo(Point{200, 150});
    EXPECT_EQ(item->events, (QStringList{QStringLiteral("hover began"), QStringLiteral("hover ended")}));
}

TEST_F(KQTriangleButtonHoverTest, HoverAfterTheItemIsGoneDoesNothing)
{
    button->awakeFromNib();
    std::weak_ptr<FakeItem> weak = item;
    item.reset();
    EXPECT_TRUE(weak.expired());  // the button does not keep its item alive
    // One leave and one enter, so both handlers run with the item already destroyed.
    moveTo(Point{200, 150});
    moveTo(Point{15, 15});
    EXPECT_FALSE(button->item());
}
