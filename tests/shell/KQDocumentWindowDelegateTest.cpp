/*
 * Drives a document window through key changes, live resizes, full screen, the version browser and
 * closing, and checks what its delegate does to the window, the title bar views, the editor and
 * the main menu. Each test opens a document through the fixture and fetches the window, and where
 * needed the editor, from it. Tests about the menu give the editor a counting menu service, which
 * can share one submenu with the application's main menu. Key status is moved by ordering another
 * window to the front, so the delegate is reached by way of the window and not by a direct call.
 */
#include "tests/shell/DocumentWindowFixture.h"
#include "tests/shell/ShellOutlines.h"

#include "editor/KQMenuService.h"
#include "foundation/KQAppPrefsController.h"
#include "editor/KQOutlineDocumentView.h"
#include "items/KQItemViewController.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/ui/menus/Menu.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/tables/ScrollView.h"
#include "platform/ui/views/Appearance.h"
#include "platform/ui/views/View.h"

#include <gtest/gtest.h>

using platform::Appearance;
using platform::Rect;

namespace {

// The main menu's document submenu (tag 6) with the items 7, 8 and 9 that
// need a document; a menu update turns them back on.
std::shared_ptr<platform::Menu> installMainMenu()
{
    auto main = platform::Menu::make();
    auto documentItem = platform::MenuItem::make(QStringLiteral("Document"));
    documentItem->setTag(6);
    auto submenu = platform::Menu::make(QStringLiteral("Document"));
    // Tag 10 is the control: it sits in the same submenu but does not need a document, so a test
    // can tell a targeted disabling from one that hits the whole submenu.
    for (long tag : {7L, 8L, 9L, 10L}) {
        auto item = platform::MenuItem::make(QStringLiteral("Item %1").arg(tag), QStringLiteral("someAction:"));
        item->setTag(tag);
        submenu->addItem(item);
    }
    documentItem->setSubmenu(submenu);
    main->addItem(documentItem);
    // The submenu is both installed and returned, so a test can read item states directly while
    // the application holds the same object.
    platform::Application::sharedApplication().setMainMenu(main);
    return submenu;
}

// Replaces the editor's menu service. It counts the update requests and, if it has a submenu,
// turns autoenabling and the items on. Losing key status to a plain window leaves the opposite
// state, so the submenu shows whether an update had the last word.
class MenuUpdates : public KQMenuService {
public:
    explicit MenuUpdates(std::shared_ptr<platform::Menu> submenu) : submenu_(std::move(submenu)) {}
    void updateMenuBarForDocument() override
    {
        ++updates;
        // Tests that only count updates pass no submenu. The count has already gone up here, so it
        // holds in both cases.
        if (!submenu_)
            return;
        submenu_->setAutoenablesItems(true);
        for (const auto& item : submenu_->itemArray())
            item->setEnabled(true);
    }
    int updates = 0;

private:
    std::shared_ptr<platform::Menu> submenu_;
};

// A titled window with no document behind it, used to take key status from a document window.
// Release on closing is off because the shared pointer owns the window and the tests still hold it
// when they call close().
std::shared_ptr<platform::Window> otherWindow()
{
    auto window = std::make_shared<platform::Window>(Rect(700, 100, 300, 200), platform::WindowStyleMask::Titled);
    window->setReleasedWhenClosed(false);
    return window;
}

class KQDocumentWindowDelegateTest : public DocumentWindowFixture {
protected:
    // Opens a document whose editor gets a MenuUpdates as its menu controller. The caller's
    // pointer and the one in the services refer to the same object, so the test reads the very
    // counter that the editor raises.
    std::shared_ptr<KQDocument> openWithMenu(std::shared_ptr<MenuUpdates>& menu,
                                             const std::shared_ptr<platform::Menu>& submenu = nullptr)
    {
        // This has to come before the lambda, which copies the pointer as it stands when the
        // lambda is made; a later assignment would not reach the editor.
        menu = std::make_shared<MenuUpdates>(submenu);
        KQEditorServices services;
        services.makeMenuController = [menu](const std::shared_ptr<KQEditorViewController>&) { return menu; };
        return openDocument(KQDocumentEditorAdapter::maker(services));
    }
};

TEST_F(KQDocumentWindowDelegateTest, TheDocumentHandsItsWindowToADelegateThatTheEditorKeeps)
{
    auto document = openDocument();
    auto window = windowOf(document);
    ASSERT_TRUE(window);
    const auto delegate = std::dynamic_pointer_cast<KQDocumentWindowDelegate>(window->delegate());
    ASSERT_TRUE(delegate);
    // The window, the editor and the document must agree on one delegate. Shared pointers compare
    // by address, so a second delegate of the same kind would fail here.
    EXPECT_EQ(delegate->editor(), editorOf(document));
    EXPECT_EQ(editorOf(document)->docWindowDelegate(), std::dynamic_pointer_cast<platform::Object>(delegate));
    EXPECT_EQ(document->docWindowDelegate(), window->delegate());
}

TEST_F(KQDocumentWindowDelegateTest, AfterALiveResizeEveryItemReportsItsTextChangesAgain)
{
    auto document = openDocument();
    auto editor = editorOf(document);
    editor->loadOutlineFromDocumentDictionary(shelltest::outlineOf(5, 2));
    auto window = windowOf(document);
    window->beginLiveResize();
    // The flag must be set on the items between the two resize calls and clear after the end. One
    // that stayed set would leave its item silent about later edits.
    for (const auto& item : editor->outlineList())
        EXPECT_TRUE(item->dontInformOthersAboutTextChanges()) << "silenced while the rows relayout";
    // The frame changes in the middle of the resize, so the rows have a new width to lay out while
    // the items are silenced.
    window->setFrame(Rect(100, 100, 640, 700), false);
    window->endLiveResize();
    for (const auto& item : editor->outlineList())
        EXPECT_FALSE(item->dontInformOthersAboutTextChanges());
    editor->checkOutlineConsistency();
}

TEST_F(KQDocumentWindowDelegateTest, TheEndOfALiveResizeStretchesAShortDocumentViewToTheScrollView)
{
    auto document = openDocument();
    auto editor = editorOf(document);
    auto scroll = editor->editorScrollView();
    auto outline = editor->outlineDocView();
    ASSERT_TRUE(scroll && outline);
    // Only the height is made too small; the width already matches the scroll view. No frame
    // change follows between the begin and end calls, so the stretching has to come from the
    // resize handling itself.
    outline->setFrameSize(platform::Size(scroll->frame().width(), 10));
    auto window = windowOf(document);
    window->beginLiveResize();
    window->endLiveResize();
    EXPECT_EQ(outline->frame().size, scroll->frame().size);
}

TEST_F(KQDocumentWindowDelegateTest, KeyStatusSetsTheTitleBarAlphaOfDimmedViewsOnly)
{
    std::shared_ptr<MenuUpdates> menu;
    auto document = openWithMenu(menu);
    auto window = windowOf(document);
    auto undimmed = std::make_shared<platform::View>(Rect(0, 0, 10, 10));
    // The last argument keeps this view out of the dimming, while the document adds its own button
    // with dimming on. The two together show that the alpha is set per view.
    window->addToTitleBar_atPositionFromRight_dim(undimmed, 80, false);
    const auto dimmed = document->windowManagementButton();
    ASSERT_TRUE(dimmed);
    ASSERT_TRUE(window->isKeyWindow());

    auto other = otherWindow();
    other->makeKeyAndOrderFront();
    // The expected value is a float widened to double. 0.19f is not the same number as the double
    // 0.19, and EXPECT_DOUBLE_EQ allows a difference of only a few units in the last place, so a
    // plain 0.19 would fail. The same goes for 0.38f below.
    EXPECT_DOUBLE_EQ(dimmed->alphaValue(), double(0.19f));
    EXPECT_DOUBLE_EQ(undimmed->alphaValue(), 1.0);

    // Opening the document may already have caused updates, so the count is taken just before the
    // window becomes key and only the difference is checked.
    const int updatesBefore = menu->updates;
    window->makeKeyAndOrderFront();
    EXPECT_DOUBLE_EQ(dimmed->alphaValue(), double(0.38f));
    EXPECT_DOUBLE_EQ(undimmed->alphaValue(), 1.0);
    EXPECT_EQ(menu->updates, updatesBefore + 1) << "becoming key brings the main menu up to date";
    other->close();
}

TEST_F(KQDocumentWindowDelegateTest, LosingKeyStatusToAWindowWithoutADocumentDisablesTheDocumentItems)
{
    auto submenu = installMainMenu();
    std::shared_ptr<MenuUpdates> menu;
    auto document = openWithMenu(menu, submenu);
    // The document must hold key status first; otherwise the other window would take nothing from
    // it and the test would prove nothing.
    ASSERT_TRUE(windowOf(document)->isKeyWindow());
    auto home = otherWindow();
    home->makeKeyAndOrderFront();
    // Autoenabling has to go off along with the items, since a menu that enables its items by
    // itself could turn them back on.
    EXPECT_FALSE(submenu->autoenablesItems());
    for (long tag : {7L, 8L, 9L})
        EXPECT_FALSE(submenu->itemWithTag(tag)->isEnabled()) << tag;
    EXPECT_TRUE(submenu->itemWithTag(10)->isEnabled());
    home->close();
}

TEST_F(KQDocumentWindowDelegateTest, LosingKeyStatusToAnotherDocumentLeavesTheItemsAsItsUpdateSetsThem)
{
    auto submenu = installMainMenu();
    std::shared_ptr<MenuUpdates> firstMenu;
    std::shared_ptr<MenuUpdates> secondMenu;
    auto first = openWithMenu(firstMenu, submenu);
    auto second = openWithMenu(secondMenu, submenu);
    windowOf(first)->makeKeyAndOrderFront();
    // One call makes the first window lose key status and the second gain it, and both documents
    // share the submenu. Whatever the loss does to the items, the update for the second window has
    // to leave them enabled.
    windowOf(second)->makeKeyAndOrderFront();
    EXPECT_TRUE(submenu->autoenablesItems());
    for (long tag : {7L, 8L, 9L})
        EXPECT_TRUE(submenu->itemWithTag(tag)->isEnabled()) << tag;
}

TEST_F(KQDocumentWindowDelegateTest, AFloatingWindowFloatsTranslucentOnlyWhileItIsNotMain)
{
    struct Case {
        bool floats;
        bool translucentBefore;
        int levelWhileInactive;
        double alphaWhileInactive;
        double alphaAgainMain;
    };
    // An opaque floating window drops to 0.8 and returns to 1.0. One that was translucent before
    // stays at 0.8 throughout, and one that does not float keeps its level and alpha.
    const Case cases[] = {
        {true, false, platform::WindowLevel::Floating, 0.8, 1.0},
        {true, true, platform::WindowLevel::Floating, 0.8, 0.8},
        {false, false, platform::WindowLevel::Normal, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.floats << c.translucentBefore);
        auto document = openDocument();
        auto window = windowOf(document);
        editorOf(document)->setWindowFloatsOnTop(c.floats);
        if (c.translucentBefore)
            window->enableTransparency(true);
        auto other = otherWindow();
        other->makeKeyAndOrderFront();
        EXPECT_EQ(window->level(), c.levelWhileInactive);
        EXPECT_DOUBLE_EQ(window->alphaValue(), c.alphaWhileInactive);
        // The wish to restore opacity is set only where floating itself made the window
        // translucent, so in the first row alone. Setting it in the second row too would cost the
        // user the translucency chosen earlier.
        EXPECT_EQ(window->wantsRestoreOpacity(), c.floats && !c.translucentBefore);
        window->makeKeyAndOrderFront();
        EXPECT_EQ(window->level(), platform::WindowLevel::Normal);
        EXPECT_DOUBLE_EQ(window->alphaValue(), c.alphaAgainMain);
        EXPECT_FALSE(window->wantsRestoreOpacity());
        other->close();
    }
}

TEST_F(KQDocumentWindowDelegateTest, EnteringFullScreenCentresTheWindowHidesTheTitleBarViewsAndEndsTranslucency)
{
    auto document = openDocument();
    auto window = windowOf(document);
    // A limit narrower than the 1440-point screen leaves margins to centre in: (1440 - 800) / 2
    // puts the frame at x 320.
    window->setMaxFullScreenContentSize(platform::Size(800, 600));
    window->enableTransparency(true);
    window->toggleFullScreen();
    // The default screen is 1440 x 900 with 875 points visible from y 0.
    EXPECT_EQ(window->frame(), Rect((1440 - 800) / 2, 0, 800, 600 + platform::Window::TitlebarHeight));
    EXPECT_FALSE(window->isTransparent());
    EXPECT_TRUE(window->titleBarViewsHidden());
    EXPECT_TRUE(document->windowManagementButton()->isHidden());
    EXPECT_EQ(window->appearance()->name(), Appearance::NameVibrantDark) << "a dark bar over light views";
    EXPECT_EQ(window->contentViewAppearance()->name(), Appearance::NameVibrantLight);
    EXPECT_EQ(editorOf(document)->view()->frame().origin, platform::Point(0, 0));

    window->toggleFullScreen();
    EXPECT_FALSE(window->titleBarViewsHidden());
    EXPECT_FALSE(document->windowManagementButton()->isHidden());
    EXPECT_FALSE(window->isTransparent()) << "leaving full screen does not bring translucency back";
    EXPECT_EQ(window->appearance()->name(), Appearance::NameVibrantLight);
    EXPECT_EQ(window->contentViewAppearance()->name(), Appearance::NameVibrantLight);
}

TEST_F(KQDocumentWindowDelegateTest, AFullScreenWiderThanTheLimitTakesTheWholeScreenWidth)
{
    auto document = openDocument();
    auto window = windowOf(document);
    window->toggleFullScreen();
    EXPECT_EQ(window->frame().origin.x, 0);
    EXPECT_EQ(window->frame().width(), 1440);
    // The frame is taller than the screen by the title bar, so the content alone fills the 900
    // points.
    EXPECT_EQ(window->frame().height(), 900 + platform::Window::TitlebarHeight);
}

TEST_F(KQDocumentWindowDelegateTest, TheVersionBrowserHidesTheTitleBarViewsWhileItShows)
{
    auto document = openDocument();
    auto window = windowOf(document);
    auto delegate = window->delegate();
    // Both notifications are sent straight to the delegate, with the window as the sender, so no
    // version browser has to be opened.
    delegate->windowWillEnterVersionBrowser(window.get());
    EXPECT_TRUE(window->titleBarViewsHidden());
    delegate->windowDidExitVersionBrowser(window.get());
    EXPECT_FALSE(window->titleBarViewsHidden());
}

TEST_F(KQDocumentWindowDelegateTest, ClosingTheWindowClosesTheDocumentOnce)
{
    auto document = openDocument();
    auto window = windowOf(document);
    window->performClose();
    EXPECT_FALSE(window->isVisible());
    const auto& open = controller->documents();
    // Only the window was asked to close. The document's absence from the controller's list shows
    // that the closing went on to the document.
    EXPECT_EQ(std::find(open.begin(), open.end(), document), open.end());
}

TEST_F(KQDocumentWindowDelegateTest, AFullScreenEntryBeforeTheDelegateExistedIsReplayedToIt)
{
    KQAppPrefsController prefs;
    // Mode 2 docks a new window at x 0, so the check on x at the end can tell whether the mode was
    // applied. It is stored before the document opens.
    prefs.setPrefInt(2, QStringLiteral("defaultWindowMode"));
    prefs.writePrefsToDisk();
    // The callback reports a full-screen entry to the document while there is no delegate to
    // receive it. The document has to remember the entry and pass it on once the delegate exists.
    auto document = openDocument(KQDocumentEditorAdapter::maker({}),
                                 [](KQDocument& d) { d.windowWillEnterFullScreen(nullptr); });
    auto window = windowOf(document);
    EXPECT_TRUE(document->wentFullScreenEarly());
    EXPECT_TRUE(std::dynamic_pointer_cast<KQDocumentWindowDelegate>(window->delegate()));
    EXPECT_TRUE(window->titleBarViewsHidden()) << "the entry reached the delegate";
    EXPECT_EQ(window->appearance()->name(), Appearance::NameVibrantDark);
    EXPECT_NE(window->frame().origin.x, 0) << "no window mode is applied";
}

}  // namespace
