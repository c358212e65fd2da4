// The shared test main hands every test the process-wide state of a fresh
// process. Both tests below look for what the other may have left and then
// leave the same things behind, so whichever runs second (in any order)
// catches a registry that was not reset.
#include "platform/core/base/Log.h"
#include "platform/core/runtime/NotificationCenter.h"
#include "platform/core/runtime/UserDefaults.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/views/Event.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using namespace platform;

namespace {

const QString LeftoverName = QStringLiteral("LeftoverNotification");
const QString LeftoverKey = QStringLiteral("leftoverKey");

// What the tests leave behind on purpose. It outlives each test and is never
// destroyed, so the window it keeps does not outlive the application object.
struct Leftovers {
    std::optional<long> firstWindowNumber;
    std::shared_ptr<Window> window;
    int observerCalls = 0;
};

Leftovers& leftovers()
{
    static Leftovers* l = new Leftovers;
    return *l;
}

class LeftoverDelegate : public Object, public ApplicationDelegate {};

void expectFreshThenLeaveLeftovers()
{
    Leftovers& left = leftovers();

    // Window numbering starts at the same value, and the window another test
    // kept alive is not found by its number.
    auto window = std::make_shared<Window>(Rect(0, 0, 100, 100), WindowStyleMask::Titled);
    if (left.firstWindowNumber) {
        EXPECT_EQ(window->windowNumber(), *left.firstWindowNumber);
        EXPECT_EQ(Window::windowWithNumber(window->windowNumber()), window);
    }
    left.firstWindowNumber = window->windowNumber();

    NotificationCenter::defaultCenter().postNotification(LeftoverName);
    NotificationCenter::distributedCenter().postNotification(LeftoverName);
    EXPECT_EQ(left.observerCalls, 0);

    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    EXPECT_FALSE(defaults.hasKey(LeftoverKey));
    EXPECT_TRUE(defaults.globalDomainObjectForKey(LeftoverKey).isNull());
    EXPECT_TRUE(LogCapture::lines().isEmpty());
    EXPECT_EQ(Screen::screens().size(), 1u);
    EXPECT_EQ(Application::sharedApplication().windows(), std::vector<std::shared_ptr<Window>>{window});
    EXPECT_FALSE(Application::sharedApplication().isLaunched());
    EXPECT_EQ(Application::sharedApplication().delegate(), nullptr);
    EXPECT_EQ(Event::currentModifierFlags(), 0u);

    // And leave the same behind.
    left.window = window;
    for (NotificationCenter* center : {&NotificationCenter::defaultCenter(), &NotificationCenter::distributedCenter()})
        center->addObserver(&left, LeftoverName, nullptr, [](const Notification&) { ++leftovers().observerCalls; });
    left.observerCalls = 0;
    defaults.setBool(true, LeftoverKey);
    defaults.setGlobalDomainObject(Value(true), LeftoverKey);
    log(QStringLiteral("a line of an earlier test"));
    Screen::setScreens({Screen(Rect(0, 0, 800, 600), Rect(0, 0, 800, 600)),
                        Screen(Rect(800, 0, 800, 600), Rect(800, 0, 800, 600))});
    static const auto delegate = std::make_shared<LeftoverDelegate>();
    Application::sharedApplication().setDelegate(delegate);
    Application::sharedApplication().finishLaunching();
    Event::setCurrentModifierFlags(EventModifierFlags::Shift);
}

}  // namespace

TEST(FreshState, FirstTestFindsNothingOfTheOther)
{
    expectFreshThenLeaveLeftovers();
}

TEST(FreshState, SecondTestFindsNothingOfTheOther)
{
    expectFreshThenLeaveLeftovers();
}
