/*
 * Checks the application's life cycle: launching, URL events, activation, the Dock menu,
 * termination and event boundaries. A delegate, notification observers and small callbacks write
 * to one shared log, and comparing that log as a whole proves the order of the steps as well as
 * their presence. The application is a single shared object, so the fixture resets it around each
 * test. URLs may arrive before launching is over or before a handler exists, and are held until
 * both conditions are met.
 */
#include "platform/core/runtime/NotificationCenter.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/views/Event.h"
#include "platform/ui/views/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

using Log = std::vector<std::string>;

// Writes one entry for each hook that is called. The two public fields set the answers, so a test
// can change them between calls.
class RecordingAppDelegate : public ApplicationDelegate {
public:
    explicit RecordingAppDelegate(Log* log) : log_(log) {}
    void applicationWillFinishLaunching(Application*) override { log_->push_back("willFinishLaunching"); }
    void applicationDidFinishLaunching(Application*) override { log_->push_back("didFinishLaunching"); }
    bool applicationShouldOpenUntitledFile(Application*) override
    {
        log_->push_back("shouldOpenUntitledFile");
        return openUntitled;
    }
    ObjectPtr applicationDockMenu(Application*) override
    {
        log_->push_back("dockMenu");
        // A new object for each request, so two requests can be told apart by pointer.
        return std::make_shared<Object>();
    }
    void applicationWillBecomeActive(Application*) override { log_->push_back("willBecomeActive"); }
    void applicationDidBecomeActive(Application*) override { log_->push_back("didBecomeActive"); }
    void applicationWillResignActive(Application*) override { log_->push_back("willResignActive"); }
    void applicationDidResignActive(Application*) override { log_->push_back("didResignActive"); }
    TerminateReply applicationShouldTerminate(Application*) override
    {
        log_->push_back("shouldTerminate");
        return reply;
    }
    void applicationWillTerminate(Application*) override { log_->push_back("willTerminate"); }

    bool openUntitled = true;
    TerminateReply reply = TerminateReply::Now;

private:
    // Not owned: the log has to outlive the delegate.
    Log* log_;
};

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RunLoop::main().reset();
        app.resetForTesting();
        app.setDelegate(delegate);
        // This callback and the observers capture the fixture, so TearDown has to remove them
        // before the fixture is gone; the application lives on.
        app.setUntitledDocumentOpener([this] { log.push_back("untitled document"); });
    }
    void TearDown() override
    {
        NotificationCenter::defaultCenter().removeObserver(this);
        app.resetForTesting();
    }
    void observe(const QString& name)
    {
        // Registered under `this`, which lets TearDown remove every observer with one call. The
        // entry logged is the notification's own name.
        NotificationCenter::defaultCenter().addObserver(this, name, nullptr, [this, name](const Notification&) {
            log.push_back(name.toStdString());
        });
    }

    Application& app = Application::sharedApplication();
    // Declared before the delegate, which is given its address; members are destroyed in reverse
    // order, so the log goes last.
    Log log;
    std::shared_ptr<RecordingAppDelegate> delegate = std::make_shared<RecordingAppDelegate>(&log);
};

}  // namespace

TEST_F(ApplicationTest, LaunchRunsTheHooksInOrderAndOpensAnUntitledDocument)
{
    observe(Application::DidFinishLaunchingNotification);
    app.finishLaunching();
    app.finishLaunching();  // once only
    // The delegate hears of the finished launch before the observers do, and the question about an
    // untitled document comes after both. The second finishLaunching() adds no entries.
    EXPECT_EQ(log, (Log{"willFinishLaunching", "didFinishLaunching", "NSApplicationDidFinishLaunchingNotification",
                        "shouldOpenUntitledFile", "untitled document"}));
    EXPECT_TRUE(app.isLaunched());
}

TEST_F(ApplicationTest, UrlEventsWaitForTheEndOfLaunchingAndReplaceTheUntitledDocument)
{
    // Sent before there is a handler and before launching, so it has to be queued.
    app.deliverURLEvent(QStringLiteral("kqoutline://new?text=a"));
    app.setURLEventHandler([this](const QString& url) { log.push_back("url " + url.toStdString()); });
    EXPECT_TRUE(log.empty());
    app.finishLaunching();
    app.deliverURLEvent(QStringLiteral("kqoutline://new?text=b"));
    // The waiting URL comes after didFinishLaunching. Because there is one, the delegate is not
    // even asked about an untitled file, although it would say yes.
    EXPECT_EQ(log, (Log{"willFinishLaunching", "didFinishLaunching", "url kqoutline://new?text=a",
                        "url kqoutline://new?text=b"}));
}

TEST_F(ApplicationTest, UrlEventsWaitForAHandler)
{
    delegate->openUntitled = false;
    app.finishLaunching();
    app.deliverURLEvent(QStringLiteral("kqoutline://x"));
    // Launching is over but no handler is set, so the URL leaves no trace yet. Setting the handler
    // delivers it at once.
    EXPECT_EQ(log.back(), "shouldOpenUntitledFile");
    app.setURLEventHandler([this](const QString& url) { log.push_back("url " + url.toStdString()); });
    EXPECT_EQ(log.back(), "url kqoutline://x");
}

TEST_F(ApplicationTest, ActivationNotifiesAndHidesWindowsThatAskForIt)
{
    observe(Application::DidBecomeActiveNotification);
    observe(Application::DidResignActiveNotification);
    auto home = std::make_shared<Window>(Rect(0, 0, 100, 100), WindowStyleMask::Titled);
    home->setHidesOnDeactivate(true);
    auto document = std::make_shared<Window>(Rect(0, 0, 100, 100), WindowStyleMask::Titled);
    home->orderFront();
    document->orderFront();

    app.activateIgnoringOtherApps(true);
    // The application is already active, so this request is counted but causes no second round of
    // hooks and notifications.
    app.activateIgnoringOtherApps(true);
    EXPECT_EQ(app.activationRequestCount(), 2);
    app.setActive(false);
    EXPECT_FALSE(home->isVisible());
    EXPECT_TRUE(document->isVisible());
    app.setActive(true);
    EXPECT_TRUE(home->isVisible());
    // Three changes of state give three entries each: will, did, then the notification.
    EXPECT_EQ(log, (Log{"willBecomeActive", "didBecomeActive", "NSApplicationDidBecomeActiveNotification",
                        "willResignActive", "didResignActive", "NSApplicationDidResignActiveNotification",
                        "willBecomeActive", "didBecomeActive", "NSApplicationDidBecomeActiveNotification"}));
    // Hiding and showing again must not move the first window behind the second in the list.
    EXPECT_EQ(app.windows(), (std::vector<std::shared_ptr<Window>>{home, document}));
}

TEST_F(ApplicationTest, CurrentModifierFlagsAreAClassQuery)
{
    using namespace EventModifierFlags;
    struct Case {
        std::uint64_t flags;
        bool shiftAlone;
    };
    // The bit 0x100 lies outside the device-independent mask, so it does not spoil a plain Shift.
    // Caps Lock lies inside it and does.
    const Case cases[] = {{Shift, true}, {Shift | 0x100, true}, {Shift | CapsLock, false}, {Shift | Command, false}, {0, false}};
    for (const Case& c : cases) {
        Event::setCurrentModifierFlags(c.flags);
        EXPECT_EQ((Event::currentModifierFlags() & DeviceIndependentFlagsMask) == Shift, c.shiftAlone) << c.flags;
    }
    // The flags are static, so they are cleared to keep the last case from reaching other tests.
    Event::setCurrentModifierFlags(0);
}

TEST_F(ApplicationTest, DockMenuIsAskedEachTimeAndTerminationCanBeCancelled)
{
    // Both results are alive during the comparison, so different pointers really mean two objects
    // and not a reused address.
    EXPECT_NE(app.dockMenu(), app.dockMenu());
    delegate->reply = TerminateReply::Cancel;
    app.terminate();
    EXPECT_FALSE(app.isTerminated());
    delegate->reply = TerminateReply::Now;
    app.terminate();
    EXPECT_TRUE(app.isTerminated());
    // The refused attempt leaves "shouldTerminate" alone; "willTerminate" follows only once the
    // reply is Now.
    EXPECT_EQ(log, (Log{"dockMenu", "dockMenu", "shouldTerminate", "shouldTerminate", "willTerminate"}));
}

TEST_F(ApplicationTest, EventBoundariesAreTheRunLoops)
{
    bool inside = false;
    // The flag is read inside the callback, as it has to be off again by the time dispatchEvent
    // returns.
    Application::dispatchEvent([&] { inside = RunLoop::main().isDispatchingEvent(); });
    EXPECT_TRUE(inside);
    EXPECT_FALSE(RunLoop::main().isDispatchingEvent());
    Application::endEvent();
}
