/*
 * Tests the welcome view and the what's new window under a virtual clock, so that hours of waiting
 * and fractions of a second of animation pass by explicit advance calls. The welcome tests set a
 * local time and a user name, create a controller, load its view and then read the labels or
 * layers. The what's new tests step the clock to either side of each start time and read the alpha
 * values and running animations. In both, the clock is installed in SetUp, before any controller
 * exists, and the view or window is loaded before its outlets are used.
 */
#include "shell/KQWelcomeViewController.h"

#include "foundation/ui/KQThemedBackViewStandardCoordinates.h"
#include "platform/core/base/Log.h"
#include "platform/core/runtime/Clock.h"
#include "platform/core/runtime/UserDefaults.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/drawing/AnimationContext.h"
#include "platform/ui/drawing/AnimationGroup.h"
#include "platform/ui/drawing/BasicAnimation.h"
#include "platform/ui/drawing/Layer.h"
#include "platform/ui/views/Window.h"
#include "platform/ui/workspace/ProcessInfo.h"
#include "platform/ui/views/Application.h"
#include "shell/KQApplicationDelegate.h"
#include "shell/KQBubbleView.h"
#include "shell/KQWhatsNewWindowController.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

using Timing = platform::MediaTimingFunction::Name;

// The clock on a fixed date in a zone two hours east of UTC.
class WelcomeTest : public ::testing::Test {
protected:
    // In seconds, 7200. setLocalTime subtracts the same offset that the clock is given, so the two
    // must stay equal.
    static constexpr int ZoneOffset = 2 * 3600;

    void SetUp() override
    {
        clock = platform::VirtualClock::install();
        clock->setTimeZoneOffset(ZoneOffset);
        platform::ProcessInfo::processInfo().setUserNameOverride(QStringLiteral("ada"));
    }
    // The user name override sits in a shared object and would otherwise reach later tests.
    void TearDown() override { platform::ProcessInfo::processInfo().resetForTesting(); }

    // 2026-03-02 at the given local time.
    void setLocalTime(int hour, int minute)
    {
        // The wanted local time is first written as if it were UTC, then moved back by the offset:
        // local 00:00 on 2 March becomes 22:00 UTC on 1 March. Naming UTC here keeps the zone of
        // the test machine out of the result.
        const QDateTime utc(QDate(2026, 3, 2), QTime(hour, minute), QTimeZone::utc());
        clock->setNow(platform::Date::fromQDateTime(utc.addSecs(-ZoneOffset)));
    }

    std::shared_ptr<platform::VirtualClock> clock;
};

TEST_F(WelcomeTest, TheGreetingAndTheViewFollowTheLocalHour)
{
    struct Case {
        int hour, minute;
        bool eveningView;
        const char* morningLabel;
    };
    // The pairs sit on both sides of the changes at 12:00 and 18:00. The morning label has two
    // greetings and keeps "Good afternoon" in the evening, when its view is not the one returned.
    const Case cases[] = {
        {0, 0, false, "Good morning, Ada!"},   {11, 59, false, "Good morning, Ada!"},
        {12, 0, false, "Good afternoon, Ada!"}, {17, 59, false, "Good afternoon, Ada!"},
        {18, 0, true, "Good afternoon, Ada!"},  {23, 59, true, "Good afternoon, Ada!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1:%2").arg(c.hour).arg(c.minute, 2, 10, QLatin1Char('0')).toStdString());
        setLocalTime(c.hour, c.minute);
        EXPECT_EQ(KQWelcomeViewController::currentHour(), c.hour);
        // A new controller for each case, so that its greeting is made for the hour just set.
        auto welcome = KQWelcomeViewController::make();
        auto view = welcome->view();
        // The casts give both branches of the conditional the same pointer type.
        EXPECT_EQ(view, c.eveningView ? std::static_pointer_cast<platform::View>(welcome->goodEveningView)
                                      : std::static_pointer_cast<platform::View>(welcome->goodMorningView));
        // Both labels are filled whichever view is chosen. They are weak pointers, so the
        // controller must stay alive while they are read.
        EXPECT_EQ(welcome->goodMorningLabel.lock()->stringValue(), c.morningLabel);
        EXPECT_EQ(welcome->goodEveningLabel.lock()->stringValue(), "Good evening, Ada!");
    }
}

TEST_F(WelcomeTest, TheLoginNameIsCapitalisedWordByWord)
{
    setLocalTime(9, 0);
    // ADA must become Ada: the letters after the first are lowered, not just left as they are.
    for (const auto& [login, shown] : {std::pair{"ada", "Ada"}, std::pair{"ADA", "Ada"}, std::pair{"mary ann", "Mary Ann"}}) {
        platform::ProcessInfo::processInfo().setUserNameOverride(QString::fromLatin1(login));
        auto welcome = KQWelcomeViewController::make();
        // Loading the view fills the labels. The returned pointer can be dropped, as the labels
        // are still reachable through the controller afterwards.
        welcome->view();
        EXPECT_EQ(welcome->goodMorningLabel.lock()->stringValue(), QStringLiteral("Good morning, %1!").arg(shown));
    }
}

TEST_F(WelcomeTest, ItComesAtMostOnceInTwelveHours)
{
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    // With no stamp stored yet, the welcome is due.
    EXPECT_TRUE(KQWelcomeViewController::needsWelcomeViewDisplay());
    KQWelcomeViewController::didPresentWelcomeView();
    EXPECT_TRUE(defaults.objectForKey(KQWelcomeViewController::LastPresentationKey).isDate());

    // Emptying the log first ties the message below to the next call.
    platform::LogCapture::clear();
    clock->advance(11 * 3600.0);
    EXPECT_FALSE(KQWelcomeViewController::needsWelcomeViewDisplay());
    EXPECT_TRUE(platform::LogCapture::contains(QStringLiteral("Not displaying welcome, only 11.000000 hours ago")))
        << platform::LogCapture::lines().join('\n').toStdString();
    // The clock now stands at exactly 12 hours after the stamp, and one more step makes it 13.
    // Asking does not renew the stamp; otherwise the last check would see just one hour.
    clock->advance(3600.0);
    EXPECT_FALSE(KQWelcomeViewController::needsWelcomeViewDisplay()) << "exactly twelve hours is not more than twelve";
    clock->advance(3600.0);
    EXPECT_TRUE(KQWelcomeViewController::needsWelcomeViewDisplay());

    // A stamp in the future (the clock was set back) answers no.
    defaults.setObject(platform::Value(clock->now().addingTimeInterval(3600)), KQWelcomeViewController::LastPresentationKey);
    // The elapsed time is minus one hour here, which is not more than twelve.
    EXPECT_FALSE(KQWelcomeViewController::needsWelcomeViewDisplay());
}

TEST_F(WelcomeTest, ThePicturesAndGreetingsDropInWithABounce)
{
    setLocalTime(9, 0);
    auto welcome = KQWelcomeViewController::make();
    // The view must be loaded before animateIn, which needs the pictures and labels.
    welcome->view();
    welcome->animateIn();
    struct Step {
        double from, to;
        Timing timing;
        double duration, begin;
    };
    // Here y is the resting place and first the length of the opening drop. A failed ASSERT leaves
    // just this lambda, so the other views are still checked.
    const auto check = [](const std::shared_ptr<platform::View>& view, double y, double first) {
        SCOPED_TRACE(view->className().toStdString());
        auto layer = view->layer();
        ASSERT_NE(layer, nullptr);
        ASSERT_EQ(layer->animations().size(), 1u);
        EXPECT_TRUE(layer->animations()[0].key.isEmpty());
        auto group = std::dynamic_pointer_cast<platform::AnimationGroup>(layer->animations()[0].animation);
        ASSERT_NE(group, nullptr);
        // The three steps run end to end. With first = 0.6 they begin at 0, 0.6 and 0.9 and the
        // group lasts 1.3 seconds; with 0.67 they begin at 0, 0.67 and 0.97 and it lasts 1.37. The
        // sums are compared with a tolerance because they may round differently.
        EXPECT_NEAR(group->duration(), first + 0.7, 1e-9);
        // The view runs from -600 to 10 beyond its place, swings back to 5 short of it and then
        // settles. Each step starts from the value where the one before ended, so there is no
        // jump.
        const Step steps[] = {{-600, y + 10, Timing::EaseOut, first, 0},
                              {y + 10, y - 5, Timing::EaseInEaseOut, 0.3, first},
                              {y - 5, y, Timing::EaseInEaseOut, 0.4, first + 0.3}};
        ASSERT_EQ(group->animations().size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            auto a = std::dynamic_pointer_cast<platform::BasicAnimation>(group->animations()[i]);
            EXPECT_EQ(a->keyPath(), "position.y");
            EXPECT_DOUBLE_EQ(a->fromValue().doubleValue(), steps[i].from);
            EXPECT_DOUBLE_EQ(a->toValue().doubleValue(), steps[i].to);
            EXPECT_EQ(a->timingFunction(), platform::MediaTimingFunction(steps[i].timing));
            EXPECT_NEAR(a->duration(), steps[i].duration, 1e-9);
            EXPECT_NEAR(a->beginTime(), steps[i].begin, 1e-9);
        }
    };
    const double imageY = welcome->goodMorningImageView.lock()->frame().origin.y;
    const double labelY = welcome->goodMorningLabel.lock()->frame().origin.y;
    // Both views of a kind share the morning view's place.
    check(welcome->goodMorningImageView.lock(), imageY, 0.6);
    check(welcome->goodEveningImageView.lock(), imageY, 0.6);
    // The labels take 0.07 seconds longer over the first step, so they land just after the
    // pictures.
    check(welcome->goodMorningLabel.lock(), labelY, 0.67);
    check(welcome->goodEveningLabel.lock(), labelY, 0.67);
}

// ---- what's new ----

class WhatsNewTest : public ::testing::Test {
protected:
    void SetUp() override { clock = platform::VirtualClock::install(); }
    // Looks up the zoom on the plate behind the bubble by its key. The bubble must still exist, as
    // the pointer is not checked.
    static bool zooming(const std::weak_ptr<KQBubbleView>& bubble)
    {
        return bubble.lock()->backgroundLayer()->animationForKey(QStringLiteral("zoomAnimation")) != nullptr;
    }
    std::shared_ptr<platform::VirtualClock> clock;
};

TEST_F(WhatsNewTest, TheBubblesZoomInOneAfterAnotherThenTheTextFadesIn)
{
    auto controller = KQWhatsNewWindowController::make();
    auto window = controller->window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->level(), 3);
    // Listed in order of appearance, not by position in the window; entry i belongs to entry i of
    // the start times below.
    const std::weak_ptr<KQBubbleView> order[] = {controller->bubbleTopLeft, controller->bubbleBottomLeft,
                                                 controller->bubbleCenter, controller->bubbleTopRight,
                                                 controller->bubbleBottomRight};
    // Even the bubble with start time 0 is still transparent, since it waits for the clock to
    // move.
    for (const auto& bubble : order)
        EXPECT_DOUBLE_EQ(bubble.lock()->alphaValue(), 0);
    auto info = controller->infoLabelBottom.lock();
    auto start = controller->getStartedButton.lock();
    EXPECT_DOUBLE_EQ(info->alphaValue(), 0);
    EXPECT_DOUBLE_EQ(start->alphaValue(), 0);

    // Each start time, just after it: exactly the bubbles due so far zoom.
    const double starts[] = {0.0, 0.4, 0.5, 0.7, 0.9};
    double now = 0;
    for (int i = 0; i < 5; ++i) {
        // The clock takes steps, not absolute times, so the time already reached is subtracted.
        // The steps are 0.01, 0.4, 0.1, 0.2 and 0.2 seconds, which ends at 0.91.
        clock->advance(starts[i] + 0.01 - now);
        now = starts[i] + 0.01;
        // All five are checked on each pass, so a bubble that comes too early fails as well as one
        // that is late.
        for (int j = 0; j < 5; ++j)
            EXPECT_DOUBLE_EQ(order[j].lock()->alphaValue(), j <= i ? 1 : 0) << "at " << now << " bubble " << j;
        EXPECT_TRUE(zooming(order[i])) << "the bubble just due grows";
    }
    clock->advance(1.5 - now);
    EXPECT_DOUBLE_EQ(info->alphaValue(), 0) << "still invisible before 1.6 s";
    EXPECT_DOUBLE_EQ(start->alphaValue(), 0);
    // Moves from 1.5 to 1.61 seconds, just past the start of the fade.
    clock->advance(0.11);
    // The alpha value reads as its target as soon as the fade begins, so the fade itself has to be
    // looked up among the running animations.
    EXPECT_DOUBLE_EQ(info->alphaValue(), 1);
    EXPECT_DOUBLE_EQ(start->alphaValue(), 1);
    for (const auto& view : {std::static_pointer_cast<platform::View>(info), std::static_pointer_cast<platform::View>(start)}) {
        const auto fades = platform::AnimationContext::runningAnimations(view.get());
        ASSERT_EQ(fades.size(), 1u);
        EXPECT_EQ(fades[0].keyPath, "alphaValue");
        EXPECT_DOUBLE_EQ(fades[0].duration, 1.0);
    }
    // Its button closes the window, as the Close command does.
    auto delegate = KQApplicationDelegate::make();
    platform::Application::sharedApplication().setDelegate(delegate);
    // The window is shown first, or the last check could pass without the button having closed
    // anything.
    window->makeKeyAndOrderFront();
    EXPECT_TRUE(start->sendAction());
    EXPECT_FALSE(window->isVisible());
}

TEST_F(WhatsNewTest, ABubbleGrowsItsPlateThenFadesItsContentsIn)
{
    auto bubble = std::make_shared<KQBubbleView>(platform::Rect(10, 10, 200, 100));
    auto text = platform::TextField::labelWithString(QStringLiteral("Themes"));
    bubble->addSubview(text);
    // Called by hand because this bubble is built in code and not loaded from a nib.
    bubble->awakeFromNib();
    const auto& plate = bubble->backgroundLayer();
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->superlayer(), bubble->layer());
    EXPECT_DOUBLE_EQ(plate->cornerRadius(), 22.0);
    EXPECT_EQ(plate->backgroundColor(), platform::Color::systemGrayColor().colorWithAlphaComponent(0.5));
    // The plate lies in the bubble's own coordinates, hence the bounds and not the frame at (10,
    // 10).
    EXPECT_EQ(plate->frame(), bubble->bounds());

    bubble->animateIn();
    // The bubble itself turns opaque at once; the plate's own opacity animation makes the gradual
    // appearance, while the contents wait.
    EXPECT_DOUBLE_EQ(bubble->alphaValue(), 1);
    EXPECT_DOUBLE_EQ(text->alphaValue(), 0);
    struct Expected {
        const char* key;
        const char* keyPath;
        double from, to, duration;
    };
    // Both animations run on the plate together, and the growth ends 0.3 seconds before the fade
    // does.
    for (const Expected& e : {Expected{"zoomAnimation", "transform.scale", 0.4, 1.0, 0.5},
                              Expected{"opacityAnimation", "opacity", 0, 1, 0.8}}) {
        auto a = std::dynamic_pointer_cast<platform::BasicAnimation>(plate->animationForKey(e.key));
        ASSERT_NE(a, nullptr) << e.key;
        EXPECT_EQ(a->keyPath(), e.keyPath);
        EXPECT_DOUBLE_EQ(a->fromValue().doubleValue(), e.from);
        EXPECT_DOUBLE_EQ(a->toValue().doubleValue(), e.to);
        EXPECT_DOUBLE_EQ(a->duration(), e.duration);
        EXPECT_EQ(a->timingFunction(), platform::MediaTimingFunction(Timing::EaseOut));
    }
    // The two steps reach 0.19 and 0.21 seconds, either side of the moment when the contents start
    // to fade in.
    clock->advance(0.19);
    EXPECT_DOUBLE_EQ(text->alphaValue(), 0);
    clock->advance(0.02);
    EXPECT_DOUBLE_EQ(text->alphaValue(), 1);
    const auto fades = platform::AnimationContext::runningAnimations(text.get());
    ASSERT_EQ(fades.size(), 1u);
    EXPECT_DOUBLE_EQ(fades[0].duration, 1.5);

    // Again at any time, after a delay; transparent meanwhile.
    bubble->animateInWithDelay(0.5);
    EXPECT_DOUBLE_EQ(bubble->alphaValue(), 0);
    clock->advance(0.51);
    EXPECT_DOUBLE_EQ(bubble->alphaValue(), 1);
}

}  // namespace
