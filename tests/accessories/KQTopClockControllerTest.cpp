/*
 * Checks the strip that shows the time at the top of a full-screen editor window. Showing it takes
 * 20 points of height from the editor's view, and hiding it gives them back. A fake supplies the
 * window and the editor's view, while a virtual clock and a fixed locale make the text predictable
 * to the second.
 */
#include "accessories/KQTopClockController.h"

#include "FakeEditorViews.h"
#include "accessories/KQTopClockBackView.h"
#include "platform/core/runtime/Clock.h"
#include "platform/core/text/Font.h"
#include "platform/ui/text/TextView.h"
#include "platform/ui/views/Event.h"
#include "platform/ui/workspace/DateFormatter.h"
#include "tests/support/Printers.h"

#include <QLocale>
#include <gtest/gtest.h>

using platform::Rect;

namespace {

// A window in full screen (no title bar) whose content view holds the
// editor's view, with the clock of the editor.
class TopClockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The shared clock must already be a virtual one; otherwise the assertion fails and the
        // test body does not run.
        clock = std::dynamic_pointer_cast<platform::VirtualClock>(platform::Clock::shared());
        ASSERT_TRUE(clock);
        // 2026-01-01 14:04:30 UTC.
        clock->setNow(platform::Date::fromTimeIntervalSince1970(1767276270));
        editor->window = std::make_shared<platform::Window>(Rect(0, 0, 400, 300), platform::WindowStyleMask::Borderless);
        editor->window->contentView()->addSubview(editor->root);
        editor->clock = topClock;
        platform::DateFormatter::setCurrentLocale(QLocale(QLocale::German, QLocale::Germany));
    }
    // The locale is set outside the fixture and would stay German for later tests.
    void TearDown() override { platform::DateFormatter::setCurrentLocale(std::nullopt); }

    QString shownTime() const { return topClock->topClockLabel()->string(); }

    std::shared_ptr<platform::VirtualClock> clock;
    std::shared_ptr<FakeEditorViews> editor = std::make_shared<FakeEditorViews>();
    // Declared after the editor, because its initialiser uses it.
    std::shared_ptr<KQTopClockController> topClock = std::make_shared<KQTopClockController>(editor);
};

// In the window y grows upwards, so the editor's view keeps its origin and shrinks to 300 - 20 =
// 280, where the strip begins.
TEST_F(TopClockTest, ShowingFreesTheTopTwentyPointsForTheStrip)
{
    topClock->showClock();
    EXPECT_TRUE(topClock->clockCurrentlyVisible());
    EXPECT_EQ(editor->root->frame(), Rect(0, 0, 400, 280));

    const auto strip = topClock->blackClockBackView();
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->superview(), editor->window->contentView());
    EXPECT_EQ(strip->frame(), Rect(0, 280, 400, 20));
    EXPECT_EQ(strip->backgroundColor(), platform::Color::blackColor());
    EXPECT_TRUE(strip->clipsToBounds());

    const auto label = topClock->topClockLabel();
    EXPECT_EQ(label->superview(), strip);
    EXPECT_EQ(label->frame(), Rect(0, 0, 400, 20));
    EXPECT_EQ(label->alignment(), platform::TextAlignment::Right);
    EXPECT_FALSE(label->isEditable());
    EXPECT_EQ(shownTime(), QStringLiteral("14:04"));
}

// From 14:04:30, 29 seconds reach 14:04:59 and one more reaches 14:05:00. A changed locale shows
// at the next tick.
TEST_F(TopClockTest, TheTimeFollowsTheMinuteWithinASecondInTheUsersShortStyle)
{
    topClock->showClock();
    clock->advance(29);
    EXPECT_EQ(shownTime(), QStringLiteral("14:04"));
    clock->advance(1);
    EXPECT_EQ(shownTime(), QStringLiteral("14:05"));

    platform::DateFormatter::setCurrentLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    clock->advance(1);
    // Only start and end are compared, as the space before PM can differ with the locale data.
    EXPECT_TRUE(shownTime().startsWith(QStringLiteral("2:05"))) << shownTime().toStdString();
    EXPECT_TRUE(shownTime().endsWith(QStringLiteral("PM"))) << shownTime().toStdString();
}

TEST_F(TopClockTest, HidingGivesTheRoomBackAndStopsTicking)
{
    topClock->showClock();
    const auto strip = topClock->blackClockBackView();
    const auto label = topClock->topClockLabel();
    topClock->hideClock();
    EXPECT_FALSE(topClock->clockCurrentlyVisible());
    EXPECT_FALSE(strip->superview());
    EXPECT_FALSE(label->superview());
    EXPECT_FALSE(topClock->topClockLabel());
    EXPECT_EQ(editor->root->frame(), Rect(0, 0, 400, 300));

    topClock->showClock();
    EXPECT_EQ(editor->root->frame(), Rect(0, 0, 400, 280));
    EXPECT_EQ(topClock->blackClockBackView()->frame(), Rect(0, 280, 400, 20));
}

// The frame comes from the window's size; adding 20 points to the current height would give 220.
TEST_F(TopClockTest, HidingWithoutAStripStillSetsTheEditorViewToTheWindowsHeight)
{
    editor->root->setFrame(Rect(0, 12, 400, 200));
    topClock->hideClock();
    EXPECT_EQ(editor->root->frame(), Rect(0, 0, 400, 300));
}

TEST_F(TopClockTest, AClickOnTheStripChangesNothing)
{
    topClock->showClock();
    // The point lies inside the strip, which spans 280 to 300.
    topClock->blackClockBackView()->mouseDown(platform::Event::mouse(platform::EventType::LeftMouseDown, {5, 295}));
    EXPECT_TRUE(topClock->clockCurrentlyVisible());
    EXPECT_EQ(editor->root->frame(), Rect(0, 0, 400, 280));
}

}  // namespace
