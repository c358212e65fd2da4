/*
 * Checks what the application delegate does at launch, on deactivation, from the launcher menu and
 * for URLs. Most tests replace the windows and services around it with closures that count calls
 * in a Recorder; those have to be set before the launch or the command under test. A parameterized
 * test runs the launch over combinations of modifier keys, setup marker and status item
 * preference. The launch argument tests start the delegate through its own launch() and let the
 * run loop deliver the arguments.
 */
#include "foundation/KQAppPrefsController.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/core/runtime/UserDefaults.h"
#include "platform/ui/menus/Menu.h"
#include "platform/core/runtime/Dispatch.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/views/Event.h"
#include "platform/ui/views/Window.h"
#include "tests/shell/ShellFixture.h"

#include <tuple>

using platform::Value;

namespace {

// Single bits that combine with |; Shift | CapsLock, for example, is 0x30000.
constexpr quint64 CapsLock = 0x10000;
constexpr quint64 Shift = 0x20000;
constexpr quint64 Option = 0x80000;
constexpr quint64 Command = 0x100000;

// What the delegate asked of the parts it does not own.
struct Recorder {
    int overviewShown = 0;
    int overviewClosed = 0;
    // State, not a count: show and close update it, the delegate reads it through isVisible, and a
    // test can preset it.
    bool overviewVisible = false;
    int productWindowShown = 0;
    int introAnimations = 0;
    int hotKeys = 0;
    int fastAccessMade = 0;
    int menuletShown = 0;
    int menuletRemoved = 0;
    int popoverClosed = 0;
};

// Counts its calls in the Recorder it was built with, next to those of the other parts.
class RecordingFastAccess : public KQApplicationDelegate::FastAccess {
public:
    explicit RecordingFastAccess(Recorder& r) : r_(r) {}
    void showMenulet() override { ++r_.menuletShown; }
    void removeMenulet() override { ++r_.menuletRemoved; }
    void closePopover() override { ++r_.popoverClosed; }

private:
    Recorder& r_;
};

// Builds parts whose closures write to r by reference, so the test sees the counts change while
// the delegate works.
KQApplicationDelegate::Parts recordingParts(Recorder& r)
{
    KQApplicationDelegate::Parts parts;
    parts.overview.show = [&r] {
        ++r.overviewShown;
        r.overviewVisible = true;
    };
    parts.overview.close = [&r] {
        ++r.overviewClosed;
        r.overviewVisible = false;
    };
    parts.overview.isVisible = [&r] { return r.overviewVisible; };
    parts.showProductWindow = [&r] { ++r.productWindowShown; };
    parts.introAnimation = [&r] { ++r.introAnimations; };
    parts.registerHotKeys = [&r] { ++r.hotKeys; };
    // Counted apart from showing, so a test can tell a reused object from one made anew.
    parts.makeFastAccess = [&r] {
        ++r.fastAccessMade;
        return std::make_shared<RecordingFastAccess>(r);
    };
    return parts;
}

class KQApplicationDelegateTest : public ShellFixture {};

// State of the stored setup flag before launch. No means the key is there with the value false,
// which is different from Absent: a missing key alone makes a first run.
enum class Marker { Absent, Yes, No };

using LaunchCase = std::tuple<quint64, Marker, bool>;

class KQApplicationLaunchTest : public ShellFixture, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(KQApplicationLaunchTest, ModifiersMarkerAndStatusItemDecideWhatTheLaunchShows)
{
    const auto [flags, marker, showMenuitem] = GetParam();
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    // For Absent nothing is stored, so the delegate finds no key.
    if (marker != Marker::Absent)
        defaults.setObject(Value::boolean(marker == Marker::Yes), KQApplicationDelegate::SetupFinishedKey);
    KQAppPrefsController::sharedController()->setPrefBool(showMenuitem, "showMenuitem");
    // The modifiers, like the preference and the parts, have to be set before finishLaunching(),
    // where the delegate acts on them.
    platform::Event::setCurrentModifierFlags(flags);
    Recorder r;
    delegate->setParts(recordingParts(r));

    platform::Application::sharedApplication().finishLaunching();

    // Shift alone, and only Shift alone, opens an empty outline.
    const bool untitled = flags == Shift;
    // The test above compares the flags as a whole, not one bit: Shift with Caps Lock is 0x30000,
    // not 0x20000, and so shows the home window.
    EXPECT_EQ(documents().size(), untitled ? 1u : 0u);
    EXPECT_EQ(r.overviewShown, untitled ? 0 : 1);
    const bool firstRun = marker == Marker::Absent;
    EXPECT_EQ(r.productWindowShown, firstRun ? 1 : 0);
    EXPECT_EQ(r.overviewClosed, 0) << "the untitled question comes after launching here";
    // The key exists after the launch in each case, but its value is checked for a first run
    // alone, where the delegate had to write it.
    EXPECT_TRUE(defaults.hasKey(KQApplicationDelegate::SetupFinishedKey));
    if (firstRun) {
        EXPECT_EQ(defaults.objectForKey(KQApplicationDelegate::SetupFinishedKey), Value::boolean(true));
    }
    EXPECT_EQ(r.fastAccessMade, showMenuitem ? 1 : 0);
    EXPECT_EQ(r.menuletShown, showMenuitem ? 1 : 0);
    EXPECT_EQ(r.hotKeys, 1);

    // The animation is put off: none has run when the launch returns, and a first run plays it
    // once within the following second of run loop time.
    EXPECT_EQ(r.introAnimations, 0);
    platform::RunLoop::main().runFor(1.0);
    EXPECT_EQ(r.introAnimations, firstRun ? 1 : 0);
}

// Six modifier sets, three marker states and two preferences give 36 launches.
INSTANTIATE_TEST_SUITE_P(Launches, KQApplicationLaunchTest,
                         ::testing::Combine(::testing::Values(0, Shift, Shift | CapsLock, Shift | Option, Command,
                                                              Shift | Command),
                                            ::testing::Values(Marker::Absent, Marker::Yes, Marker::No),
                                            ::testing::Bool()));

TEST_F(KQApplicationDelegateTest, AFirstRunClosesAHomeWindowAlreadyShowing)
{
    Recorder r;
    // Preset because the full launch above has no home window open at this point and so closes
    // none. Calling the delegate's method directly keeps the rest of the launch out of the count.
    r.overviewVisible = true;
    delegate->setParts(recordingParts(r));
    delegate->applicationDidFinishLaunching(&platform::Application::sharedApplication());
    EXPECT_EQ(r.overviewClosed, 1);
    EXPECT_EQ(r.productWindowShown, 1);
}

TEST_F(KQApplicationDelegateTest, ALaunchShowsTheHomeWindowInPlaceOfAnEmptyOutlineAndTheLauncherMenuReopensIt)
{
    platform::Event::setCurrentModifierFlags(0);
    platform::Application::sharedApplication().finishLaunching();
    EXPECT_TRUE(documents().empty());
    // No recording parts are set in this test, so the real window is looked up by the end of its
    // title. The result is null when no window matches.
    auto homeWindow = [] {
        for (const auto& window : platform::Application::sharedApplication().windows())
            if (window->title().endsWith(QString::fromUtf8(" \u2013 Home")))
                return window;
        return std::shared_ptr<platform::Window>();
    };
    auto home = homeWindow();
    ASSERT_TRUE(home);
    EXPECT_TRUE(home->isVisible());
    home->close();
    auto menu = std::dynamic_pointer_cast<platform::Menu>(delegate->applicationDockMenu(nullptr));
    ASSERT_TRUE(menu);
    const auto item = menu->itemWithTitle("Home Window");
    ASSERT_TRUE(item);
    // Performs the menu item's action on the delegate directly, as choosing the item would.
    EXPECT_TRUE(delegate->tryToPerform(item->action(), item));
    EXPECT_TRUE(home->isVisible());
    EXPECT_EQ(homeWindow(), home) << "the same window, made once";
    platform::waitForIdle();
}

TEST_F(KQApplicationDelegateTest, TheStatusItemComesAndGoesAndItsControllerStays)
{
    Recorder r;
    delegate->setParts(recordingParts(r));
    delegate->displayMenuitem(false);
    // Hiding an item that was not shown yet neither makes the controller nor calls it.
    EXPECT_EQ(r.fastAccessMade, 0);
    EXPECT_EQ(r.menuletRemoved, 0);
    delegate->displayMenuitem(true);
    delegate->displayMenuitem(false);
    delegate->displayMenuitem(true);
    // Two shows and one hide in between use a single controller.
    EXPECT_EQ(r.fastAccessMade, 1);
    EXPECT_EQ(r.menuletShown, 2);
    EXPECT_EQ(r.menuletRemoved, 1);
    // Leaving the application closes the popover.
    platform::Application::sharedApplication().setActive(false);
    EXPECT_EQ(r.popoverClosed, 1);
}

TEST_F(KQApplicationDelegateTest, TheLauncherMenuOffersANewOutlineAndTheHomeWindow)
{
    Recorder r;
    delegate->setParts(recordingParts(r));
    auto menu = std::dynamic_pointer_cast<platform::Menu>(platform::Application::sharedApplication().dockMenu());
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->numberOfItems(), 2);
    EXPECT_EQ(menu->itemAtIndex(0)->title(), QString("New Outline"));
    EXPECT_EQ(menu->itemAtIndex(1)->title(), QString("Home Window"));
    // Compares the pointers, not the contents.
    EXPECT_NE(menu, platform::Application::sharedApplication().dockMenu()) << "a new menu on every request";

    // Made inactive first, so that the check below proves the menu action brings the application
    // to the front.
    platform::Application::sharedApplication().setActive(false);
    EXPECT_TRUE(menu->performActionForItemAtIndex(0));
    EXPECT_EQ(documents().size(), 1u);
    EXPECT_TRUE(platform::Application::sharedApplication().isActive());
    // The close is requested although the recorded window was not visible.
    EXPECT_EQ(r.overviewClosed, 1) << "a new document closes the home window";
    EXPECT_TRUE(menu->performActionForItemAtIndex(1));
    EXPECT_EQ(r.overviewShown, 1);
}

// Does without ShellFixture because launch() creates the delegate itself. Each test has to assign
// launched, since TearDown goes through its delegate.
class KQApplicationLaunchArgumentsTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Application::sharedApplication().setActive(true); }
    void TearDown() override
    {
        // Loops over a copy, because closing a document can change the controller's own list
        // during the loop.
        for (const auto& d : std::vector(launched.delegate->documentController()->documents()))
            d->close();
    }
    KQApplicationDelegate::Launched launched;
};

TEST_F(KQApplicationLaunchArgumentsTest, AURLGivenAtLaunchArrivesAfterItAndOpensNoUntitledOutline)
{
    launched = KQApplicationDelegate::launch({"kqoutline://?action=createDocFromURLData&itemText0=Milk"});
    // The URL is delivered by the run loop after launch() returns, so it needs a short turn before
    // the documents are counted.
    platform::RunLoop::main().runFor(0.01);
    const auto& docs = launched.delegate->documentController()->documents();
    // One document, the one from the URL; an untitled outline beside it would make two.
    ASSERT_EQ(docs.size(), 1u);
    auto adapter = std::dynamic_pointer_cast<KQDocumentEditorAdapter>(
        std::dynamic_pointer_cast<KQDocument>(docs[0])->editor());
    ASSERT_TRUE(adapter);
    ASSERT_EQ(adapter->editorViewController()->outlineList().size(), 1u);
    EXPECT_EQ(adapter->editorViewController()->outlineList()[0]->getItemString(), QString("Milk"));
    EXPECT_TRUE(platform::Application::sharedApplication().mainMenu());
}

TEST_F(KQApplicationLaunchArgumentsTest, AMissingFileGivenAtLaunchIsReportedAndNothingOpens)
{
    // Two arguments but one alert below: the missing file is reported by its path, and the https
    // address raises no alert of its own.
    launched = KQApplicationDelegate::launch({"/nonexistent/folder/Plan.kq2doc", "https://example.org/"});
    platform::RunLoop::main().runFor(0.01);
    EXPECT_TRUE(launched.delegate->documentController()->documents().empty());
    const auto& broker = platform::InteractionBroker::shared();
    ASSERT_EQ(broker.countOf(platform::InteractionKind::Alert), 1);
    EXPECT_EQ(broker.lastRecord()->operator[]("informativeText").string(), QString("/nonexistent/folder/Plan.kq2doc"));
}

TEST_F(KQApplicationLaunchArgumentsTest, TheMainMenuLosesItsDevelopmentEntries)
{
    launched = KQApplicationDelegate::launch({"kqoutline://?action=createEmptyDoc"});
    auto main = std::dynamic_pointer_cast<platform::Menu>(platform::Application::sharedApplication().mainMenu());
    ASSERT_TRUE(main);
    // The submenu lookups expect no item under these tags, while the loop below finds the four
    // top-level menus still there.
    EXPECT_FALSE(main->itemAtIndex(0)->submenu()->itemWithTag(30));
    EXPECT_FALSE(main->itemAtIndex(1)->submenu()->itemWithTag(31));
    for (long tag : {3, 5, 6, 10})
        EXPECT_TRUE(main->itemWithTag(tag)) << tag;
}

}  // namespace

namespace {

TEST_F(KQApplicationDelegateTest, OutlinesOfTheApplicationRunTheirEditingThroughUndoableOperations)
{
    delegate->handleURLEvent("kqoutline://?action=createDocFromURLData&itemText0=pack&itemText1=socks");
    // Fatal, since the editor taken from this document is used without a further check.
    ASSERT_TRUE(document());
    auto editor = editorOf(document());
    editor->setActiveItem(editor->outlineList()[1]);
    // The edit, the undo and the redo run as separate dispatched events. Undo takes the item from
    // layer 1 back to 0 and leaves both items from the URL in the list.
    platform::Application::dispatchEvent([&] { editor->shiftLayerOfSelected(true); });
    EXPECT_EQ(editor->outlineList()[1]->layer(), 1);
    // The actions below name no target, so they are routed from the key window and would reach no
    // undo manager without one.
    ASSERT_TRUE(platform::Application::sharedApplication().keyWindow());
    // Undo and redo from the menu reach the window's undo manager.
    platform::Application::dispatchEvent(
        [&] { platform::Application::sharedApplication().sendAction("undo:", nullptr, nullptr); });
    EXPECT_EQ(editor->outlineList()[1]->layer(), 0);
    platform::Application::dispatchEvent(
        [&] { platform::Application::sharedApplication().sendAction("redo:", nullptr, nullptr); });
    EXPECT_EQ(editor->outlineList()[1]->layer(), 1);
}

}  // namespace
