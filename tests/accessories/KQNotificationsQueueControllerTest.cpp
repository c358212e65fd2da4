/*
 * Follows messages from a queue to a coloured strip that slides in at an editor's edge and out
 * again after two seconds. The fixture gives the queue a fake editor and then takes the bar
 * controller from it, since messages sent before that are dropped. Tests schedule texts or show
 * them directly, move a virtual clock by hand and compare what the strip shows. Time passes only
 * through those clock steps, so the limits can be checked to a hundredth of a second.
 */
#include "accessories/KQNotificationsQueueController.h"

#include "FakeEditorViews.h"
#include "TestColors.h"
#include "accessories/KQNotificationBarController.h"
#include "accessories/KQNotificationBarControllerDelegate.h"
#include "accessories/KQNotificationBarView.h"
#include "foundation/KQColorHelper.h"
#include "platform/core/runtime/Clock.h"
#include "platform/core/text/Font.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/views/Event.h"
#include "tests/support/Printers.h"

#include <gtest/gtest.h>

using platform::Color;
using platform::Point;
using platform::Rect;

namespace {

class NotificationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Nothing is installed here: the shared clock must already be a virtual one. With another
        // clock the cast gives null and the assertion fails the test before a message is sent.
        clock = std::dynamic_pointer_cast<platform::VirtualClock>(platform::Clock::shared());
        ASSERT_TRUE(clock);
        queue->setEditor(editor);
        bar = queue->notificationBarController();
    }

    // What the strip shows now: its text and colour, or nothing while out.
    std::optional<std::pair<QString, Color>> onDisplay() const
    {
        // Must come first, because there may be no strip view yet to ask for a colour: it is null
        // until a message has been shown.
        if (!bar->currentlyVisible())
            return std::nullopt;
        return std::make_pair(bar->bottomStatusTextField()->stringValue(),
                              *bar->notificationView()->backgroundColor());
    }

    std::shared_ptr<platform::VirtualClock> clock;
    std::shared_ptr<FakeEditorViews> editor = std::make_shared<FakeEditorViews>();
    std::shared_ptr<KQNotificationsQueueController> queue = std::make_shared<KQNotificationsQueueController>();
    std::shared_ptr<KQNotificationBarController> bar;
};

TEST_F(NotificationsTest, QueuedMessagesShowInOrderForTwoSecondsEach)
{
    queue->scheduleBlinkInformation(QStringLiteral("Exported"), 1);
    queue->scheduleBlinkInformation(QStringLiteral("Nothing found"), 0);
    queue->scheduleBlinkInformation(QStringLiteral("Update stopped"), 2);

    using Shown = std::optional<std::pair<QString, Color>>;
    // The first number is the step since the row before, not a time from the start. Steps of 1.99
    // and 0.01 stop just before and right at each change, so the texts change at 2 and 4 seconds
    // and the strip is out at 6. Kinds 1, 0 and 2 give green, blue and red.
    const std::vector<std::pair<double, Shown>> timeline{
        {0, std::make_pair(QStringLiteral("Exported"), hex("#00E35C"))},
        {1.99, std::make_pair(QStringLiteral("Exported"), hex("#00E35C"))},
        {0.01, std::make_pair(QStringLiteral("Nothing found"), hex("#3392ff"))},
        {1.99, std::make_pair(QStringLiteral("Nothing found"), hex("#3392ff"))},
        {0.01, std::make_pair(QStringLiteral("Update stopped"), hex("#fc4349"))},
        {1.99, std::make_pair(QStringLiteral("Update stopped"), hex("#fc4349"))},
        {0.01, std::nullopt},
    };
    double elapsed = 0;
    for (const auto& [step, expected] : timeline) {
        clock->advance(step);
        elapsed += step;
        EXPECT_EQ(onDisplay(), expected) << "at " << elapsed << " s";
    }
    EXPECT_TRUE(queue->notificationTextQueue().isEmpty());
}

TEST_F(NotificationsTest, TheStripSlidesInAtTheBottomEdgeAndStaysASubviewWhenOut)
{
    queue->scheduleBlinkInformation(QStringLiteral("Saved"), 7);  // unknown kinds are information
    const auto strip = bar->notificationView();
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->superview(), editor->root);
    // Spans the whole width of the 400 wide root view and rests on its bottom edge, as y points
    // up.
    EXPECT_EQ(strip->frame(), Rect(0, 0, 400, 23));
    EXPECT_EQ(strip->backgroundColor(), hex("#3392ff"));
    const auto label = bar->bottomStatusTextField();
    EXPECT_EQ(label->superview(), strip);
    EXPECT_EQ(label->frame(), Rect(0, 0, 400, 21));
    EXPECT_EQ(label->font(), platform::Font::boldSystemFontOfSize(14));
    EXPECT_EQ(label->textColor(), Color::whiteColor());
    EXPECT_EQ(label->alignment(), platform::TextAlignment::Center);

    clock->advance(2.0);
    // Out means moved down by its own height of 23, just below the edge. The view is kept for the
    // next message and not removed.
    EXPECT_EQ(strip->frame().origin, (Point{0, -23}));
    EXPECT_EQ(strip->superview(), editor->root);
}

TEST_F(NotificationsTest, AStripAtTheTopEdgeWithMargins)
{
    const auto top = std::make_shared<KQNotificationBarController>(editor->root, 0, 10, 30);
    top->displayInBottomStatusViewGreen(QStringLiteral("Hi"));
    // The margins 10 and 30 leave 400 - 10 - 30 = 360 in width, and y is 300 - 23 = 277 in the 300
    // high root view.
    EXPECT_EQ(top->notificationView()->frame(), Rect(10, 277, 360, 23));
    EXPECT_EQ(top->bottomStatusTextField()->frame(), Rect(10, 0, 360, 21));
    clock->advance(2.0);
    // At the top edge the strip leaves upwards, so its lower edge ends at 300, the height of the
    // root view.
    EXPECT_EQ(top->notificationView()->frame().origin, (Point{10, 300}));
    EXPECT_FALSE(top->currentlyVisible());
}

TEST_F(NotificationsTest, LineFeedsShowAsSpaces)
{
    queue->scheduleBlinkInformation(QStringLiteral("First line\nSecond line"), 0);
    EXPECT_EQ(bar->bottomStatusTextField()->stringValue(), QStringLiteral("First line Second line"));
    // The line feed is replaced for display alone. The queue keeps the text as it was given, and
    // the entry stays there while its message is shown.
    EXPECT_EQ(queue->notificationTextQueue(), QStringList{"First line\nSecond line"});
}

TEST_F(NotificationsTest, AClickEndsTheMessageAndTheNextFollows)
{
    queue->scheduleBlinkInformation(QStringLiteral("One"), 0);
    queue->scheduleBlinkInformation(QStringLiteral("Two"), 1);
    // The click comes at 0.5 s, so the first message's time would have run out 1.5 s after it. The
    // second message must outlast that moment, which shows that the old timer no longer counts.
    clock->advance(0.5);
    bar->notificationView()->mouseDown(platform::Event::mouse(platform::EventType::LeftMouseDown, {5, 5}));
    EXPECT_EQ(onDisplay(), std::make_pair(QStringLiteral("Two"), hex("#00E35C")));
    // The next message has its own full two seconds.
    clock->advance(1.99);
    EXPECT_TRUE(onDisplay());
    clock->advance(0.01);
    EXPECT_FALSE(onDisplay());

    // A click while nothing shows changes nothing.
    bar->clickedNotificationBar();
    EXPECT_FALSE(onDisplay());
}

TEST_F(NotificationsTest, ADirectTextReplacesTheQueuedOneWhichIsNotShownAgain)
{
    queue->scheduleBlinkInformation(QStringLiteral("Queued"), 0);
    queue->scheduleBlinkInformation(QStringLiteral("Next"), 2);
    clock->advance(1.5);
    // The direct text comes at 1.5 s and gets two full seconds, until 3.5 s. The queue then goes
    // on with "Next" until 5.5 s, and the interrupted "Queued" does not return for its remaining
    // half second.
    queue->displayNotification(QStringLiteral("Text size: 28pt"), 0);
    EXPECT_EQ(onDisplay(), std::make_pair(QStringLiteral("Text size: 28pt"), hex("#3392ff")));
    clock->advance(1.99);
    EXPECT_EQ(onDisplay()->first, QStringLiteral("Text size: 28pt")) << "its time restarted";
    clock->advance(0.01);
    EXPECT_EQ(onDisplay(), std::make_pair(QStringLiteral("Next"), hex("#fc4349")));
    clock->advance(2.0);
    EXPECT_FALSE(onDisplay());
    EXPECT_TRUE(queue->notificationTextQueue().isEmpty());
}

TEST_F(NotificationsTest, ANewTextWhileShownChangesInPlaceWithoutSliding)
{
    bar->displayInBottomStatusViewRed(QStringLiteral("A"));
    clock->advance(1.0);
    bar->displayInBottomStatusViewGreen(QStringLiteral("B"));
    // Checked without moving the clock after the second text: the strip is still fully in, where a
    // new slide would have begun from {0, -23}.
    EXPECT_EQ(bar->notificationView()->frame().origin, (Point{0, 0}));
    EXPECT_EQ(onDisplay(), std::make_pair(QStringLiteral("B"), hex("#00E35C")));
}

// Does without the fixture, whose SetUp() already sets the editor.
TEST(NotificationsWithoutEditorTest, MessagesBeforeTheEditorIsSetAreDropped)
{
    const auto clock = std::dynamic_pointer_cast<platform::VirtualClock>(platform::Clock::shared());
    const auto queue = std::make_shared<KQNotificationsQueueController>();
    queue->scheduleBlinkInformation(QStringLiteral("Lost"), 0);
    queue->displayNotification(QStringLiteral("Lost too"), 0);
    EXPECT_TRUE(queue->notificationTextQueue().isEmpty());

    const auto editor = std::make_shared<FakeEditorViews>();
    queue->setEditor(editor);
    // Longer than the two messages would need together, so neither can be merely late.
    clock->advance(5);
    EXPECT_FALSE(queue->notificationBarController()->currentlyVisible());
    // Setting the editor alone makes no strip view; that waits for the first message.
    EXPECT_FALSE(queue->notificationBarController()->notificationView());
}

}  // namespace
