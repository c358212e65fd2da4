/*
 * Covers the quick access: a tray icon, the popover it opens, and a global hot key, all driven
 * through a launched application. A test calls launch(), which writes the preferences before
 * launching because the launch decides from them whether there is an icon. It then clicks the icon
 * or presses the key, and checks the popover, the home window, the documents and the activation
 * requests. Popover visibility and the controller's active flag are checked separately, since they
 * can disagree. Two small fakes stand in for a desktop's tray and shortcut service, so their
 * absence can be tested as well.
 */
#include "tests/shell/ShellFixture.h"
#include "tests/shell/home/HomeFixture.h"

#include "foundation/KQAppPrefsController.h"
#include "platform/core/base/Log.h"
#include "platform/core/runtime/Dispatch.h"
#include "platform/core/runtime/UserDefaults.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Popover.h"
#include "platform/ui/controls/SearchField.h"
#include "platform/ui/controls/StatusBar.h"
#include "platform/ui/controls/StatusBarHostObserver.h"
#include "platform/ui/views/Event.h"
#include "platform/ui/views/Window.h"
#include "platform/ui/views/WindowController.h"
#include "platform/ui/workspace/HotKeyRegistry.h"
#include "shell/KQFastAccessController.h"
#include "shell/KQPreferencesWindowController.h"
#include "shell/KQMenulet.h"
#include "shell/KQPopoverController.h"
#include "shell/home/KQDocumentDrawerContentView.h"
#include "shell/home/KQDocumentDrawerItemViewController.h"

namespace {

using platform::EventModifierFlags::Option;
using platform::HotKeyModifier::CmdKey;
using platform::HotKeyModifier::OptionKey;

// Registering, checking and pressing the hot key must all use this code with the same two
// modifiers, or the registry finds no match.
constexpr unsigned KeyO = 31;

// A pointer to a static helper, needed because this fixture derives from ShellFixture and not from
// HomeFixture.
const auto labelsOf = &HomeFixture::labelsOf;

// A desktop that answers whether it has a tray; it shows nothing.
struct FakeTray : platform::StatusBarHostObserver {
    // Must be set before the launch, which is when the application asks and logs its answer.
    bool available = true;
    // Counts icons announced to the desktop, so a test can tell one icon from two.
    int added = 0;
    void statusItemAdded(platform::StatusItem&) override { ++added; }
    void statusItemChanged(platform::StatusItem&) override {}
    void statusItemRemoved(platform::StatusItem&) override {}
    bool isTrayAvailable() const override { return available; }
};

// A desktop whose shortcut service grants or refuses every combination.
struct FakeShortcuts : platform::HotKeyBinder {
    bool grants = true;
    // One answer for every combination; refusing makes the application treat the shortcut service
    // as missing.
    bool bindHotKey(unsigned, unsigned) override { return grants; }
    void unbindHotKey(unsigned, unsigned) override {}
};

// The application launched with the tray icon shown (a later test may
// change the preferences behind its back) and its hot key registered.
class KQFastAccessControllerTest : public ShellFixture {
protected:
    // Puts folders, alert records and the setup flag into a known state before a test launches the
    // application. Launching is left to the tests, because many need their own preferences or
    // desktop in place first.
    void SetUp() override
    {
        ShellFixture::SetUp();
        HomeFixture::clearFolders();
        platform::InteractionBroker::shared().resetForTesting();
        platform::UserDefaults::standardUserDefaults().setBool(true, KQApplicationDelegate::SetupFinishedKey);
    }
    // Pending work is drained first, while the desktop observer is still installed. The delegate
    // is used here, so the base fixture is torn down last.
    void TearDown() override
    {
        platform::waitForIdle();
        platform::StatusBarHostObserver::setCurrent(nullptr);
        delegate->closeOverviewWindow();
        HomeFixture::clearFolders();
        ShellFixture::TearDown();
    }
    // Changes the stored preferences only. After a launch it neither adds nor removes the icon,
    // which is how tests bring preferences and running state out of step; displayMenuitem() is
    // what switches the icon.
    void setPrefs(bool shortcut, bool menuitem)
    {
        auto prefs = KQAppPrefsController::sharedController();
        prefs->setPrefBool(shortcut, "enableGlobalShortcut");
        prefs->setPrefBool(menuitem, "showMenuitem");
        prefs->writePrefsToDisk();
    }
    // The modifier flags are cleared because a Shift key held at launch keeps the home window from
    // showing. The wait lets work queued by the launch finish before a test looks at the result.
    void launch(bool shortcut = true, bool menuitem = true)
    {
        setPrefs(shortcut, menuitem);
        platform::Event::setCurrentModifierFlags(0);
        platform::Application::sharedApplication().finishLaunching();
        platform::waitForIdle();
    }
    // Null when the application was launched without an icon, so tests of that case ask the
    // delegate directly.
    std::shared_ptr<KQFastAccessController> fastAccess() const
    {
        return std::dynamic_pointer_cast<KQFastAccessController>(delegate->menuHomeController());
    }
    // Looks the popover up each time: closing replaces it with a new object, and a kept pointer
    // would describe the old one.
    bool popoverShown() const { return fastAccess()->viewController()->popover()->isShown(); }
    // Recognises the window by the end of its title, with an en dash, because the part before it
    // is the application's name. Returns null when no such window exists.
    std::shared_ptr<platform::Window> homeWindow() const
    {
        for (const auto& window : platform::Application::sharedApplication().windows())
            if (window->title().endsWith(QString::fromUtf8(" \u2013 Home")))
                return window;
        return nullptr;
    }
    bool homeVisible() const { return homeWindow() && homeWindow()->isVisible(); }
    static bool pressHotKey() { return platform::HotKeyRegistry::shared().press(KeyO, CmdKey | OptionKey); }
    // The wait matters as much as the click, since the popover's strips are filled after it opens.
    void clickIcon(long button, std::uint64_t flags = 0)
    {
        fastAccess()->item()->click(button, flags);
        platform::waitForIdle();
    }
};

// The first three fields are the situation, the last three the expected outcome. The table fills
// them by position, so their order must not change without the rows.
struct HotKeyCase {
    bool shortcut;
    bool menuitem;
    bool popoverOpen;
    // True means exactly one more activation request; false means none at all.
    bool activates;
    bool popoverOpenAfter;
    bool homeClosed;
};

class KQFastAccessHotKeyTest : public KQFastAccessControllerTest, public ::testing::WithParamInterface<HotKeyCase> {};

TEST_P(KQFastAccessHotKeyTest, ThePreferencesAndThePopoverDecideWhatTheHotKeyDoes)
{
    const HotKeyCase c = GetParam();
    // Launches with both preferences on, whatever the case says, because the popover can only be
    // prepared from an existing icon.
    launch();
    ASSERT_TRUE(fastAccess());
    if (c.popoverOpen)
        clickIcon(0);
    ASSERT_EQ(popoverShown(), c.popoverOpen);
    delegate->showOverviewWindow();
    platform::waitForIdle();
    ASSERT_TRUE(homeVisible());
    // The case's preferences are written only now, after icon, popover and home window are in
    // place. The key therefore has to read them when it is pressed, not at launch.
    setPrefs(c.shortcut, c.menuitem);
    auto& app = platform::Application::sharedApplication();
    // Only the difference is compared, so requests made during the launch do not count.
    const int activations = app.activationRequestCount();

    // The press is reported as handled even in the rows with the shortcut off: the key stays
    // registered, and the preference only decides what it does.
    EXPECT_TRUE(pressHotKey());
    platform::waitForIdle();

    EXPECT_EQ(app.activationRequestCount() - activations, c.activates ? 1 : 0);
    EXPECT_EQ(popoverShown(), c.popoverOpenAfter);
    EXPECT_EQ(homeVisible(), !c.homeClosed);
    // Applies to the one row in which the key opens the popover; the checks make sure it is
    // attached to the icon just as after a click.
    if (c.popoverOpenAfter && !c.popoverOpen) {
        auto popover = fastAccess()->viewController()->popover();
        EXPECT_EQ(popover->positioningView(), fastAccess()->menulet()) << "it opens from the icon";
        EXPECT_EQ(popover->preferredEdge(), platform::RectEdge::MinY) << "below it";
        EXPECT_TRUE(fastAccess()->isActive());
    }
}

// Two preferences and the popover's state give 2 x 2 x 2 = 8 rows, so each combination is covered.
// In the last row the popover is open and both preferences are on: the key asks for activation
// once, closes the popover and takes the home window away.
INSTANTIATE_TEST_SUITE_P(
    Table, KQFastAccessHotKeyTest,
    ::testing::Values(
        // The shortcut switched off: nothing at all, not even activation.
        HotKeyCase{false, true, false, false, false, false}, HotKeyCase{false, true, true, false, true, false},
        HotKeyCase{false, false, false, false, false, false}, HotKeyCase{false, false, true, false, true, false},
        // No tray icon wanted: the key only brings the application forward.
        HotKeyCase{true, false, false, true, false, false}, HotKeyCase{true, false, true, true, true, false},
        // Both on: the popover toggles and the home window goes.
        HotKeyCase{true, true, false, true, true, true}, HotKeyCase{true, true, true, true, false, true}));

TEST_F(KQFastAccessControllerTest, TheHotKeyIsRegisteredAtEveryLaunchEvenWithTheShortcutOff)
{
    launch(false, false);
    // The registration does not depend on the preference, so switching the shortcut on later needs
    // no new launch.
    EXPECT_TRUE(platform::HotKeyRegistry::shared().isRegistered(KeyO, CmdKey | OptionKey));
    EXPECT_FALSE(delegate->menuHomeController()) << "no tray icon, so no controller yet";
    // Switched on behind the application's back: the key has no icon to
    // open from but must not fail.
    setPrefs(true, true);
    const int activations = platform::Application::sharedApplication().activationRequestCount();
    EXPECT_TRUE(pressHotKey());
    // The application still comes forward once, but no controller is created as a side effect of
    // the press.
    EXPECT_EQ(platform::Application::sharedApplication().activationRequestCount(), activations + 1);
    EXPECT_FALSE(delegate->menuHomeController());
}

TEST_F(KQFastAccessControllerTest, EveryMouseButtonTogglesThePopoverAndAltClickMakesAnOutline)
{
    launch();
    const struct {
        long button;
        std::uint64_t flags;
    } clicks[] = {{0, 0}, {1, 0}, {2, 0}};
    // Two clicks per button: the first opens, the second closes, and the active flag follows both
    // times. Each round so leaves the state the next one starts from.
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.button);
        clickIcon(click.button, click.flags);
        EXPECT_TRUE(popoverShown());
        EXPECT_TRUE(fastAccess()->isActive());
        clickIcon(click.button, click.flags);
        EXPECT_FALSE(popoverShown());
        EXPECT_FALSE(fastAccess()->isActive());
    }
    EXPECT_TRUE(documents().empty());

    for (long button : {0, 1, 2}) {
        SCOPED_TRACE(button);
        // Documents from earlier rounds stay open, so the count is taken anew: 0 to 1, 1 to 2,
        // then 2 to 3.
        const size_t before = documents().size();
        clickIcon(button, Option);
        EXPECT_EQ(documents().size(), before + 1) << "a new untitled outline at once";
        EXPECT_FALSE(documents().back()->fileURL());
        // With the Option key the click goes straight to a new outline, without opening the
        // popover on the way.
        EXPECT_FALSE(popoverShown());
    }
}

TEST_F(KQFastAccessControllerTest, EachCloseLeavesAFreshPopoverAndTheIconsImageIsTheTemplateHouse)
{
    launch();
    auto controller = fastAccess();
    auto menulet = controller->menulet();
    // The launch alone must have drawn the icon; no click has happened yet.
    ASSERT_TRUE(menulet->drawn()) << "drawn once at once";
    const auto image = menulet->imageView()->image();
    EXPECT_EQ(image.name(), KQFastAccessController::ImageName);
    EXPECT_TRUE(image.isTemplate());
    EXPECT_TRUE(image.isValid());
    // The view is a square as wide as the status bar is thick.
    EXPECT_EQ(menulet->frame(), platform::Rect(0, 0, platform::StatusBar::Thickness, platform::StatusBar::Thickness));
    EXPECT_FALSE(controller->item()->highlightMode());

    clickIcon(0);
    // Holding the first popover keeps it alive after it closes, so the comparison with the second
    // cannot be misled by a reused address.
    auto first = controller->viewController()->popover();
    EXPECT_TRUE(first->isShown());
    EXPECT_FALSE(first->animates());
    EXPECT_EQ(first->behavior(), platform::PopoverBehavior::Transient);
    clickIcon(0);
    EXPECT_FALSE(first->isShown());
    auto second = controller->viewController()->popover();
    EXPECT_NE(second, first);
    EXPECT_FALSE(second->isShown());
    // The new popover takes over the same content controller, so strips and search field are
    // carried from one popover to the next.
    EXPECT_EQ(second->contentViewController(), controller->viewController());
    EXPECT_EQ(menulet->subviews().size(), 1u) << "the image view is added only once";

    // A click outside (transient) closes it by itself, leaving active set;
    // the next click flips it and opens the popover again.
    clickIcon(0);
    // Active was set to true by the click that opened the popover, and closing from outside does
    // not touch it.
    controller->viewController()->popover()->clickOutside();
    EXPECT_FALSE(popoverShown());
    EXPECT_TRUE(controller->isActive());
    clickIcon(0);
    EXPECT_TRUE(popoverShown());
    // The flag went from true to false while the popover opened, so it now says the opposite of
    // what is visible. Whoever needs to know whether the popover shows must ask the popover.
    EXPECT_FALSE(controller->isActive());
}

TEST_F(KQFastAccessControllerTest, ThePopoverFillsItsStripsAfterOpeningAndSearchesAllThree)
{
    HomeFixture::writeOutline(HomeFixture::draftsFolder(), "Garden Plan.kq2doc", HomeFixture::outline({"a"}), "09:00");
    HomeFixture::writeOutline(HomeFixture::draftsFolder(), "Taxes.kq2doc", HomeFixture::outline({"a"}), "10:00");
    HomeFixture::writeOutline(HomeFixture::templatesFolder(), "Weekly Plan.kq2doc", HomeFixture::outline({"a"}),
                              "09:00");
    launch();
    auto content = fastAccess()->viewController();
    clickIcon(0);
    EXPECT_EQ(labelsOf(content->draftsDrawerView()), (QStringList{"Taxes", "Garden Plan"}));
    // Only membership is checked, because the blank tile and the "Templates" tile share this
    // strip.
    EXPECT_TRUE(labelsOf(content->createDocumentDrawerView()).contains("Weekly Plan"));

    content->searchField()->userDidChangeText("plan");
    EXPECT_EQ(labelsOf(content->draftsDrawerView()), QStringList{"Garden Plan"});
    // One search text filters the strips together; here it also hides the blank tile and the
    // "Templates" tile.
    EXPECT_EQ(labelsOf(content->createDocumentDrawerView()), QStringList{"Weekly Plan"});
    content->searchField()->userDidChangeText("");
    EXPECT_EQ(labelsOf(content->draftsDrawerView()).size(), 2);

    // Reopening starts with an empty search and the lists read again.
    clickIcon(0);
    // Written while the popover is closed, so the file can only appear if reopening reads the
    // folder again.
    HomeFixture::writeOutline(HomeFixture::draftsFolder(), "New.kq2doc", HomeFixture::outline({"a"}), "11:00");
    // Sets the text without the typing path, leaving a remnant that the next opening has to clear.
    // Otherwise the strips would show all tiles below a search that seems active.
    content->searchField()->setStringValue("plan");
    clickIcon(0);
    EXPECT_EQ(content->searchField()->stringValue(), "");
    EXPECT_EQ(labelsOf(content->draftsDrawerView()), (QStringList{"New", "Taxes", "Garden Plan"}));
}

TEST_F(KQFastAccessControllerTest, ATileOrTheNewOutlineButtonOpensAndClosesThePopover)
{
    const QString path =
        HomeFixture::writeOutline(HomeFixture::draftsFolder(), "Milk.kq2doc", HomeFixture::outline({"Milk"}), "09:00");
    launch();
    auto content = fastAccess()->viewController();
    clickIcon(0);
    ASSERT_EQ(content->draftsDrawerView()->documentItems().size(), 1u);
    // The tile opens the document and closes the popover without going through the icon's toggle.
    content->draftsDrawerView()->documentItems().front()->itemViewClicked();
    platform::waitForIdle();
    ASSERT_EQ(documents().size(), 1u);
    EXPECT_EQ(documents()[0]->fileURL()->path(), path);
    EXPECT_FALSE(popoverShown());
    EXPECT_TRUE(fastAccess()->isActive()) << "closed through the popover itself: active stays until the next click";

    // Active is still true from the previous opening, yet this click must open the popover and not
    // be spent on resetting the flag.
    clickIcon(0);
    ASSERT_TRUE(popoverShown());
    content->newOutlineButton()->performClick();
    EXPECT_EQ(documents().size(), 2u);
    // The first document is the draft opened above; the button's outline comes second and has no
    // file.
    EXPECT_FALSE(documents()[1]->fileURL());
    EXPECT_FALSE(popoverShown());
}

TEST_F(KQFastAccessControllerTest, TheTemplatesTileOpensTheTemplatesWindowThoughTheHomeWindowNeverShowed)
{
    setPrefs(true, true);
    // Shift must be down during the launch to keep the home window away, and launch() would clear
    // it, so its steps are repeated here.
    platform::Event::setCurrentModifierFlags(KQApplicationDelegate::ShiftKeyMask);
    platform::Application::sharedApplication().finishLaunching();
    platform::waitForIdle();
    ASSERT_FALSE(homeWindow());
    // Iterates over a copy, since closing a document changes the list being walked.
    for (const auto& document : std::vector(documents()))
        document->close();
    clickIcon(0);
    auto create = fastAccess()->viewController()->createDocumentDrawerView()->documentItems();
    // Without template files the strip has two tiles, the blank one at index 0 and "Templates" at
    // index 1. The click below depends on that.
    ASSERT_EQ(create.size(), 2u);
    create[1]->itemViewClicked();
    auto windows = platform::Application::sharedApplication().windows();
    EXPECT_TRUE(std::any_of(windows.begin(), windows.end(),
                            [](const auto& w) { return w->isVisible() && w->title().contains("Templates"); }));
    EXPECT_FALSE(popoverShown());
}

TEST_F(KQFastAccessControllerTest, ResigningActiveOrADocumentWindowBecomingKeyClosesThePopover)
{
    launch();
    clickIcon(0);
    ASSERT_TRUE(popoverShown());
    // Losing activation closes the popover and also resets the active flag, unlike a click
    // outside, which leaves it set.
    platform::Application::sharedApplication().setActive(false);
    EXPECT_FALSE(popoverShown());
    EXPECT_FALSE(fastAccess()->isActive());

    platform::Application::sharedApplication().setActive(true);
    delegate->documentController()->newDocument(nullptr);
    ASSERT_EQ(documents().size(), 1u);
    auto window = documents()[0]->windowControllers().front()->window();
    // A second window takes the key status away from the document's window, so that the later
    // makeKeyWindow() is a real change and can close the popover.
    auto other = std::make_shared<platform::Window>(platform::Rect(0, 0, 100, 100), platform::WindowStyleMask::Titled);
    other->makeKeyAndOrderFront();
    ASSERT_FALSE(window->isKeyWindow());
    clickIcon(0);
    ASSERT_TRUE(popoverShown());
    window->makeKeyWindow();
    EXPECT_FALSE(popoverShown());
    other->close();
}

TEST_F(KQFastAccessControllerTest, SwitchingTheIconOffAndOnShowsAFreshOneAndKeepsTheController)
{
    launch();
    auto controller = fastAccess();
    auto& bar = platform::StatusBar::systemStatusBar();
    // Item and view are held on to, so the later inequality checks compare against objects that
    // still exist.
    auto firstItem = controller->item();
    auto firstView = controller->menulet();
    ASSERT_EQ(bar.items().size(), 1u);
    EXPECT_EQ(bar.items()[0]->view(), firstView);

    delegate->displayMenuitem(false);
    EXPECT_TRUE(bar.items().empty());
    EXPECT_FALSE(controller->item());
    EXPECT_EQ(controller->menulet(), firstView) << "the view stays with the controller";
    // Switching off twice must do no harm, since the controller no longer has an item to remove.
    delegate->displayMenuitem(false);
    EXPECT_TRUE(bar.items().empty());

    // The controller survives the switch while its item and view are made anew; code that keeps
    // either of those must fetch it again.
    delegate->displayMenuitem(true);
    EXPECT_EQ(delegate->menuHomeController(), controller);
    ASSERT_EQ(bar.items().size(), 1u);
    EXPECT_NE(controller->item(), firstItem);
    EXPECT_NE(controller->menulet(), firstView);
    delegate->displayMenuitem(true);
    EXPECT_EQ(bar.items().size(), 1u) << "asked twice, still one icon";
}

TEST_F(KQFastAccessControllerTest, WithoutTrayOrShortcutServiceEachIsOneLogLineAndTheApplicationRunsOn)
{
    // Both sentences are compared as a whole, so a change of wording in the log has to be made
    // here too.
    const QString trayLine = QStringLiteral(
        "tray not available: this desktop shows no tray icons, so the quick access opens only with its shortcut");
    const QString shortcutLine = QStringLiteral(
        "global shortcut not available: the desktop offers no shortcut service, so Ctrl+Alt+O does not reach Kelquor");
    FakeTray tray;
    tray.available = false;
    // Observer and binder are in place before the launch, because that is when the icon is added
    // and the key registered.
    platform::StatusBarHostObserver::setCurrent(&tray);
    auto shortcuts = std::make_shared<FakeShortcuts>();
    shortcuts->grants = false;
    platform::HotKeyRegistry::shared().setBinder(shortcuts);
    // Cleared right before the launch, so the counts below cover only what the launch itself logs.
    platform::LogCapture::clear();

    launch();
    EXPECT_TRUE(homeVisible()) << "the launch goes on as ever";
    EXPECT_EQ(platform::LogCapture::count(trayLine), 1);
    EXPECT_EQ(platform::LogCapture::count(shortcutLine), 1);
    EXPECT_TRUE(delegate->desktopRefusedGlobalShortcut());
    // The icon is still a record the popover opens from.
    delegate->displayMenuitem(false);
    delegate->displayMenuitem(true);
    // Switching the icon off and on makes a new one, but the tray message must not be repeated for
    // it.
    EXPECT_EQ(platform::LogCapture::count(trayLine), 1) << "said once";
    clickIcon(0);
    EXPECT_TRUE(popoverShown());

    // The preferences say so next to the two switches, which stay usable.
    auto prefs = KQPreferencesWindowController::make();
    ASSERT_TRUE(prefs->window());
    // The leading space belongs to the note, which is appended to the checkbox's normal title.
    const QString note = QStringLiteral(" (not available on this desktop)");
    for (const char* outlet : {"globalShortcutEnabledCheckbox", "menubarItemEnabledCheckbox"}) {
        auto box = prefs->outletAs<platform::Button>(QString::fromLatin1(outlet));
        ASSERT_TRUE(box) << outlet;
        EXPECT_TRUE(box->title().endsWith(note)) << box->title().toStdString();
        EXPECT_EQ(box->title().count(note), 1) << "once, however often the window reloads";
        EXPECT_TRUE(box->isEnabled());
    }
    // Loading the settings again must not append the note a second time to a title that already
    // ends with it.
    prefs->loadSettingsState();
    EXPECT_EQ(prefs->outletAs<platform::Button>("menubarItemEnabledCheckbox")->title().count(note), 1);
    // A checkbox that depends on neither tray nor shortcuts shows that the note goes only where it
    // applies.
    auto other = prefs->outletAs<platform::Button>("fullscreenClockEnabledCheckbox");
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->title().endsWith(note));
    // The observer was given as the address of a local variable, so it is withdrawn before that
    // variable goes out of scope.
    platform::StatusBarHostObserver::setCurrent(nullptr);
}

TEST_F(KQFastAccessControllerTest, ADesktopWithTrayAndShortcutsLogsNeither)
{
    FakeTray tray;
    platform::StatusBarHostObserver::setCurrent(&tray);
    // The fake grants by default, so together with the available tray this is a desktop that lacks
    // neither service.
    platform::HotKeyRegistry::shared().setBinder(std::make_shared<FakeShortcuts>());
    platform::LogCapture::clear();
    launch();
    EXPECT_EQ(tray.added, 1);
    EXPECT_FALSE(delegate->desktopRefusedGlobalShortcut());
    // Looks for the common part of both messages in each captured line, so either one would fail
    // the test.
    for (const QString& line : platform::LogCapture::lines())
        EXPECT_FALSE(line.contains("not available")) << line.toStdString();
    auto prefs = KQPreferencesWindowController::make();
    ASSERT_TRUE(prefs->window());
    for (const char* outlet : {"globalShortcutEnabledCheckbox", "menubarItemEnabledCheckbox"})
        EXPECT_FALSE(prefs->outletAs<platform::Button>(QString::fromLatin1(outlet))->title().contains("not available"));
    platform::StatusBarHostObserver::setCurrent(nullptr);
}

}  // namespace
