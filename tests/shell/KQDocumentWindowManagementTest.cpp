/*
 * Checks where a document puts its window, how it docks, arranges and floats it, and how the title
 * bar buttons, their menu and the font commands act on the document. Tests that depend on the
 * starting place store the default window mode before they open a document, because the mode is
 * applied on opening. Layout tests compare exact frames for known screens. Tests of what the
 * document asks of its editor open it with a FakeDocumentEditor and read what that recorded.
 */
#include "tests/shell/DocumentWindowFixture.h"

#include "foundation/KQAppPrefsController.h"
#include "foundation/KQImageHelper.h"
#include "platform/core/graphics/Image.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/interaction/InteractionAnswer.h"
#include "platform/ui/interaction/InteractionRequest.h"
#include "platform/ui/menus/Menu.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/panels/FontManager.h"
#include "platform/ui/panels/FontPanel.h"
#include "platform/ui/views/Screen.h"
#include "tests/support/TestEnvironment.h"

#include <QImage>
#include <gtest/gtest.h>

using platform::Rect;

namespace {

// The interface file places the window at (120, 160) with a 520-point-wide content.
constexpr double WindowWidth = 520;

// Must run before the document is opened. The controller is a local that ends with this call, so
// the mode is written to disk to outlast it.
void setWindowMode(int mode)
{
    KQAppPrefsController prefs;
    prefs.setPrefInt(mode, QStringLiteral("defaultWindowMode"));
    prefs.writePrefsToDisk();
}

// A visible window without a document, to share the screen with the document's window. It is
// resizable unless told otherwise, because arranging passes over fixed windows; an extra style of
// 0 gives such a fixed one. The rectangle is the content, so the frame comes out taller by the
// title bar.
std::shared_ptr<platform::Window> plainWindow(Rect content, unsigned extraStyle = platform::WindowStyleMask::Resizable)
{
    auto window = std::make_shared<platform::Window>(content, platform::WindowStyleMask::Titled | extraStyle);
    window->setReleasedWhenClosed(false);
    window->orderFront();
    return window;
}

// A view that is not a button gives a null image, so comparing it with a real asset fails instead
// of dereferencing a null pointer.
QImage imageOf(const std::shared_ptr<platform::View>& view)
{
    auto button = std::dynamic_pointer_cast<platform::Button>(view);
    return button ? button->image().bitmap() : QImage();
}

// Builds the picture that a title bar button should show; the dark theme uses the inverted asset.
// An unknown name gives a null image, which a caller has to rule out before comparing: two null
// images are equal, so a missing asset could otherwise pass unnoticed.
QImage asset(const char* name, bool inverted)
{
    const auto image = platform::Image::named(QString::fromLatin1(name));
    if (!image)
        return {};
    return inverted ? KQImageHelper::invertImage(*image).bitmap() : image->bitmap();
}

using KQDocumentWindowManagementTest = DocumentWindowFixture;

TEST_F(KQDocumentWindowManagementTest, ANewDocumentTakesTheDefaultWindowMode)
{
    const Rect screen = platform::Screen::mainScreen().frame();
    struct Case {
        int mode;
        bool cascades;
        std::optional<double> x;  // none: where the interface file put it
    };
    // On a screen 1440 wide, mode 1 centres the window at (1440 - 520) * 0.5 = 460, mode 2 docks
    // it at 0 and mode 3 at 1440 - 520 = 920. Mode 7 neither cascades nor moves the window, which
    // is why other tests here use it for a known starting frame.
    const Case cases[] = {
        {0, true, std::nullopt},
        {1, false, (screen.width() - WindowWidth) * 0.5},
        {2, false, 0},
        {3, false, screen.width() - WindowWidth},
        {7, false, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        setWindowMode(c.mode);
        auto document = openDocument();
        auto window = windowOf(document);
        EXPECT_EQ(document->windowControllers().front()->shouldCascadeWindows(), c.cascades);
        EXPECT_EQ(window->frame().width(), WindowWidth) << "the width is kept";
        if (c.x) {
            EXPECT_EQ(window->frame().origin.x, *c.x);
        }
        if (c.mode >= 1 && c.mode <= 3) {
            EXPECT_EQ(window->frame().origin.y, screen.origin.y);
            EXPECT_EQ(window->frame().height(), screen.height()) << "the full screen, not its visible part";
        } else if (c.mode == 7) {
            EXPECT_EQ(window->frame().origin.y, 160);
        }
        document->close();
    }
}

TEST_F(KQDocumentWindowManagementTest, ANewDocumentOpenedAsASecondTabDoesNotCascade)
{
    // Mode 0 makes a lone window cascade, so the false expected at the end has to come from the
    // tab group.
    setWindowMode(0);
    auto first = plainWindow(Rect(200, 200, 500, 500));
    // Replaces the builder of the document's interface file. The lambda holds a copy of the
    // pointer to the first window, which keeps that window alive for as long as the builder is
    // registered.
    platform::InterfaceFile::registerBuilder(QStringLiteral("KQDocument"), [first](platform::InterfaceFile& file) {
        auto window = file.make<KQWindow>(Rect(200, 200, 500, 500), platform::WindowStyleMask::Titled);
        window->setReleasedWhenClosed(false);
        // The window joins the group before the document receives it, so the document never holds
        // it as a lone window.
        first->addTabbedWindow(window, platform::WindowOrderingMode::Above);
        file.ownerAs<KQDocument>()->setWindow(window);
    });
    auto document = openDocument();
    ASSERT_EQ(document->docwindow()->tabbedWindows().size(), 2u);
    EXPECT_FALSE(document->windowControllers().front()->shouldCascadeWindows());
}

TEST_F(KQDocumentWindowManagementTest, AnOpenedDocumentKeepsItsPlaceWhateverTheMode)
{
    setWindowMode(2);
    const QString path = kqtest::makeTemporaryFolder() + QStringLiteral("/kept.kq2doc");
    {
        auto document = openDocument();
        // Starts out holding an error, and success arrives as an empty optional. If the completion
        // handler never ran, the error would still be there and the assertion below would fail.
        std::optional<platform::DocumentError> failure{platform::DocumentError{}};
        document->saveToURL(platform::Url::fileURLWithPath(path), KQDocument::Kq2docType,
                            platform::SaveOperationType::SaveAs,
                            [&failure](const std::optional<platform::DocumentError>& error) { failure = error; });
        // Gives the main run loop a tenth of a second to finish the save and deliver its result.
        platform::RunLoop::main().runFor(0.1);
        ASSERT_FALSE(failure.has_value());
        document->close();
    }
    // Built by hand to follow the steps of opening a file: read it, set its URL, register it, then
    // make the window controllers. The window comes last, so by then the document already knows
    // that it has a file, which decides both its place and its buttons.
    auto opened = std::make_shared<KQDocument>();
    opened->setEditorMaker(KQDocumentEditorAdapter::maker({}));
    platform::DocumentError error;
    ASSERT_TRUE(opened->readFromURL(platform::Url::fileURLWithPath(path), KQDocument::Kq2docType, &error));
    opened->setFileURL(platform::Url::fileURLWithPath(path));
    controller->addDocument(opened);
    documents.push_back(opened);
    opened->makeWindowControllers();
    opened->showWindows();
    EXPECT_EQ(opened->docwindow()->frame().origin.x, 120) << "not docked at the left";
    EXPECT_EQ(opened->saveDraftButton(), nullptr) << "a document with a file has no save-draft button";
}

TEST_F(KQDocumentWindowManagementTest, DockingAndEnlargingUseTheFullFrameOfTheWindowsScreen)
{
    // The second screen has its own origin and size. A calculation that left out the origin, or
    // took the main screen by mistake, would miss the expected frames. The second rectangle of
    // each screen is its visible part and is shorter, which separates it from the full frame.
    platform::Screen::setScreens({platform::Screen(Rect(0, 0, 1440, 900), Rect(0, 0, 1440, 875)),
                                  platform::Screen(Rect(1440, -100, 1280, 1024), Rect(1440, -100, 1280, 1000))});
    setWindowMode(7);
    auto document = openDocument();
    auto window = windowOf(document);
    struct Case {
        void (KQDocument::*command)(const platform::ObjectPtr&);
        Rect onMain;
        Rect onSecond;
    };
    // With a window 520 wide, docking right gives x 920 on the main screen and 2200 on the second.
    // Centring gives 460 and 1440 + 760 / 2 = 1820.
    const Case cases[] = {
        {&KQDocument::dockLeft, Rect(0, 0, WindowWidth, 900), Rect(1440, -100, WindowWidth, 1024)},
        {&KQDocument::dockRight, Rect(1440 - WindowWidth, 0, WindowWidth, 900),
         Rect(1440 + 1280 - WindowWidth, -100, WindowWidth, 1024)},
        {&KQDocument::enlargeCenter, Rect((1440 - WindowWidth) / 2, 0, WindowWidth, 900),
         Rect(1440 + (1280 - WindowWidth) / 2, -100, WindowWidth, 1024)},
    };
    for (const Case& c : cases) {
        // x 300 lies on the main screen and x 1700, further down, on the second, so the same
        // command has to work out the screen anew each time. The starting height of 500 matches
        // neither screen, so the height must be set as well.
        window->setFrame(Rect(300, 200, WindowWidth, 500), false);
        ((*document).*c.command)(nullptr);
        EXPECT_EQ(window->frame(), c.onMain);
        window->setFrame(Rect(1700, 100, WindowWidth, 500), false);
        ((*document).*c.command)(nullptr);
        EXPECT_EQ(window->frame(), c.onSecond);
    }
}

TEST_F(KQDocumentWindowManagementTest, ArrangingGivesWindowsThatFitEqualWidthsSideBySide)
{
    setWindowMode(7);
    auto document = openDocument();
    auto second = plainWindow(Rect(50, 50, 300, 300));
    auto third = plainWindow(Rect(600, 300, 700, 200));
    document->arrangeAllWindows(nullptr);
    // The main screen is 1440 x 900, its visible part 875 high from y 0.
    const std::vector<std::shared_ptr<platform::Window>> order = {document->docwindow(), second, third};
    // Each window gets 1440 / 3 = 480 points, so they start at 0, 480 and 960. Their earlier
    // widths of 520, 300 and 700 have no influence.
    for (size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(order[i]->frame(), Rect(480.0 * double(i), 900 - 875, 480, 875));
    }
}

TEST_F(KQDocumentWindowManagementTest, AMinimumWidthWidensEveryLaterWindowAndTheyOverlapEvenly)
{
    setWindowMode(7);
    auto document = openDocument();
    // The minimum belongs to the first window in the order, so its effect on the two after it can
    // be seen.
    document->docwindow()->setMinSize(platform::Size(600, 100));
    auto second = plainWindow(Rect(50, 50, 300, 300));
    auto third = plainWindow(Rect(600, 300, 700, 200));
    document->arrangeAllWindows(nullptr);
    // The equal share of 480 is raised to 600, and three such windows do not fit in 1440. The
    // starts are spread over the two steps between them, (1440 - 600) / 2 = 420, so neighbours
    // overlap by 180 and the last window ends at 840 + 600 = 1440.
    const double xs[] = {0, 420, 840};
    const std::vector<std::shared_ptr<platform::Window>> order = {document->docwindow(), second, third};
    for (size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(order[i]->frame(), Rect(xs[i], 25, 600, 875));
    }
    EXPECT_EQ(third->frame().origin.x + third->frame().width(), 1440);
}

TEST_F(KQDocumentWindowManagementTest, ArrangingLeavesHiddenFixedAndFullScreenWindowsAndCountsATabGroupOnce)
{
    setWindowMode(7);
    auto document = openDocument();
    // Made without plainWindow, which would order it to the front. It is resizable, so being
    // hidden is the only reason left to pass it over.
    auto hidden = std::make_shared<platform::Window>(Rect(10, 10, 200, 200),
                                                     platform::WindowStyleMask::Titled | platform::WindowStyleMask::Resizable);
    hidden->setReleasedWhenClosed(false);
    auto fixed = plainWindow(Rect(30, 30, 200, 200), 0);
    auto full = plainWindow(Rect(40, 40, 200, 200));
    full->toggleFullScreen();
    // Read after the window has entered full screen, so the later comparison shows what arranging
    // did and not what the entry did.
    const Rect fullFrame = full->frame();
    auto tabA = plainWindow(Rect(60, 60, 300, 300));
    auto tabB = plainWindow(Rect(60, 60, 300, 300));
    // The two tabs take one slot and the document's window another, so each slot is 1440 / 2 = 720
    // wide. The hidden, fixed and full-screen windows take none; counting any of them would make
    // the slots narrower.
    tabA->addTabbedWindow(tabB, platform::WindowOrderingMode::Above);

    document->arrangeAllWindows(nullptr);
    EXPECT_EQ(hidden->frame(), Rect(10, 10, 200, 200 + platform::Window::TitlebarHeight));
    EXPECT_EQ(fixed->frame(), Rect(30, 30, 200, 200 + platform::Window::TitlebarHeight));
    EXPECT_EQ(full->frame(), fullFrame);
    EXPECT_EQ(document->docwindow()->frame(), Rect(0, 25, 720, 875)) << "two windows share the width";
    EXPECT_EQ(tabB->frame(), Rect(720, 25, 720, 875)) << "the group's last member stands for it";
    // Only the member that stands for the group is given a new frame; the other keeps its own
    // width of 300.
    EXPECT_EQ(tabA->frame().width(), 300);
}

TEST_F(KQDocumentWindowManagementTest, ALoneWindowWiderThanTheScreenStartsAtTheLeftEdge)
{
    setWindowMode(7);
    auto document = openDocument();
    // The edge case of the overlap: a single window has no steps between starts to spread it over.
    // The window stays at x 0, keeps its minimum width of 2000 and runs past the right edge of the
    // 1440-point screen.
    document->docwindow()->setMinSize(platform::Size(2000, 100));
    document->arrangeAllWindows(nullptr);
    EXPECT_EQ(document->docwindow()->frame(), Rect(0, 25, 2000, 875));
}

TEST_F(KQDocumentWindowManagementTest, TheTitleBarButtonsOfAnUntitledDocumentInBothThemes)
{
    auto document = openDocument();
    auto window = windowOf(document);
    struct Button {
        const char* image;
        const char* label;
        const char* action;
        double x;
        bool targetsDocument;
    };
    // Listed in the order of the title bar array, from right to left, as the loop compares by
    // index. The x values come to 172, 154 and 136: the buttons are 18 points apart but 23 wide,
    // so neighbouring frames overlap by 5 points.
    const Button buttons[] = {
        {"titleBar_windowManagement_Yosemite", "Window management actions", "pushWindowManagementButton:", 200 - 5 - 23, false},
        {"editorThemes", "Switch editor theme", "toggleThemeSelector:", 200 - 23 - 23, true},
        {"saveDraft", "Save this document as a draft", "saveDraft:", 200 - 41 - 23, true},
    };
    for (KQThemeKind theme : {KQThemeKindLight, KQThemeKindDark}) {
        SCOPED_TRACE(theme);
        // What the editor does on a theme change.
        window->setTheme(theme);
        // The array is emptied first, so the three buttons counted below all come from the call
        // that follows.
        window->removeAllTitleBarViews();
        document->prepareWindowmanagementUI();
        const auto& views = window->titleBarUIArray();
        ASSERT_EQ(views.size(), 3u);
        for (size_t i = 0; i < views.size(); ++i) {
            SCOPED_TRACE(buttons[i].image);
            auto button = std::dynamic_pointer_cast<platform::Button>(views[i]);
            ASSERT_TRUE(button);
            EXPECT_EQ(button->frame(), Rect(buttons[i].x, 0, 23, platform::Window::TitlebarHeight));
            EXPECT_FALSE(button->isBordered());
            EXPECT_EQ(button->buttonType(), platform::ButtonType::MomentaryChange);
            EXPECT_EQ(button->accessibilityLabel(), QString::fromLatin1(buttons[i].label));
            EXPECT_EQ(button->action(), QString::fromLatin1(buttons[i].action));
            // Only the presence of a target is compared. The window management button has none,
            // while the other two do.
            EXPECT_EQ(button->target() != nullptr, buttons[i].targetsDocument);
            EXPECT_TRUE(window->titlebarViewsWantAlpha()[i]);
            const QImage expected = asset(buttons[i].image, theme == KQThemeKindDark);
            ASSERT_FALSE(expected.isNull());
            EXPECT_EQ(imageOf(button), expected);
            // Guards the comparison above: if inverting left the picture unchanged, a button that
            // still showed the light image would pass as dark.
            if (theme == KQThemeKindDark) {
                EXPECT_NE(imageOf(button), asset(buttons[i].image, false));
            }
        }
        EXPECT_EQ(document->windowManagementButton(), views[0]);
        EXPECT_EQ(document->saveDraftButton(), views[2]);
    }
}

TEST_F(KQDocumentWindowManagementTest, TheMenuIsFilledOnceAndKeepsItsStatesAcrossThemeChanges)
{
    std::shared_ptr<FakeDocumentEditor> editor;
    auto document = openWithFake(editor);
    auto menu = document->windowManagementMenu();
    ASSERT_TRUE(menu);
    const QStringList titles = {"Float on Top", "Translucent", "", "Dock at Left", "Dock at Right", "Enlarge in Center",
                                "Arrange all to fit"};
    const QStringList actions = {"toggleWindowFloats:", "toggleTransparency:", "", "dockLeft:", "dockRight:",
                                 "enlargeCenter:", "arrangeAllWindows:"};
    ASSERT_EQ(menu->numberOfItems(), titles.size());
    for (long i = 0; i < menu->numberOfItems(); ++i) {
        const auto item = menu->itemAtIndex(i);
        // Index 2 is the separator. The empty strings in both lists only keep their indexes in
        // step with the menu.
        EXPECT_EQ(item->isSeparatorItem(), i == 2);
        if (i == 2)
            continue;
        EXPECT_EQ(item->title(), titles[int(i)]);
        EXPECT_EQ(item->action(), actions[int(i)]);
        EXPECT_TRUE(item->keyEquivalent().isEmpty());
        // The items name no target; the test that chooses Dock at Right shows that a command still
        // reaches the document.
        EXPECT_EQ(item->target(), nullptr);
    }
    EXPECT_EQ(menu->itemWithTag(50)->title(), "Float on Top");
    EXPECT_EQ(menu->itemWithTag(60)->title(), "Translucent");

    // Leaves a mark in the menu before the title bar is rebuilt. A menu made anew would lose the
    // state 1 and be another object, and one filled a second time would have more items.
    document->toggleWindowFloats(nullptr);
    windowOf(document)->removeAllTitleBarViews();
    document->prepareWindowmanagementUI();
    EXPECT_EQ(document->windowManagementMenu(), menu);
    EXPECT_EQ(menu->numberOfItems(), titles.size());
    EXPECT_EQ(menu->itemWithTag(50)->state(), 1);
}

TEST_F(KQDocumentWindowManagementTest, TheSaveDraftButtonGoesWithTheFirstSaveToAFileAndStaysGone)
{
    auto document = openDocument();
    auto window = windowOf(document);
    // Held here because the document gives up its own pointer on saving; the button can then still
    // be asked whether it has left its superview.
    const auto draft = document->saveDraftButton();
    ASSERT_TRUE(draft);
    const QString path = kqtest::makeTemporaryFolder() + QStringLiteral("/saved.kq2doc");
    // Holds an error until the handler reports success, so a save that never finishes fails the
    // test.
    std::optional<platform::DocumentError> failure{platform::DocumentError{}};
    document->saveToURL(platform::Url::fileURLWithPath(path), KQDocument::Kq2docType, platform::SaveOperationType::SaveAs,
                        [&failure](const std::optional<platform::DocumentError>& error) { failure = error; });
    platform::RunLoop::main().runFor(0.1);
    ASSERT_FALSE(failure.has_value());
    EXPECT_EQ(draft->superview(), nullptr);
    EXPECT_EQ(document->saveDraftButton(), nullptr);
    // Repeats the rebuild of a theme change, which for an untitled document yields three buttons.
    // With a file it must yield two and not bring the save-draft button back.
    window->setTheme(KQThemeKindDark);
    window->removeAllTitleBarViews();
    document->prepareWindowmanagementUI();
    EXPECT_EQ(window->titleBarUIArray().size(), 2u);
    EXPECT_EQ(document->saveDraftButton(), nullptr);
}

TEST_F(KQDocumentWindowManagementTest, TheButtonOpensTheMenuBelowItAndAChosenCommandReachesTheDocument)
{
    setWindowMode(7);
    auto document = openDocument();
    auto window = windowOf(document);
    // The answer is queued before the click, because the click opens the menu and the choice is
    // taken from the broker at that point.
    platform::InteractionBroker::shared().script(platform::InteractionAnswer::chooseMenuItem(QStringLiteral("Dock at Right")));
    auto button = std::dynamic_pointer_cast<platform::Button>(document->windowManagementButton());
    ASSERT_TRUE(button);
    // Kept from before the click, since the chosen command moves the window and changes its
    // height, while the menu's place was worked out from the old frame.
    const Rect before = window->frame();
    button->performClick();
    const auto* asked = platform::InteractionBroker::shared().lastRecord();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->kind, platform::InteractionKind::ContextMenu);
    EXPECT_EQ(asked->windowNumber, window->windowNumber());
    const platform::Point at = asked->details.value(QStringLiteral("location")).point();
    // The place is in window coordinates with y counted from the bottom, so it lies 6 points under
    // the top edge. For a window 520 wide, x is 520 - 26 = 494.
    EXPECT_EQ(at, platform::Point(before.width() - 26, before.height() - 6));
    EXPECT_EQ(window->frame().origin.x, 1440 - WindowWidth);
}

TEST_F(KQDocumentWindowManagementTest, FloatingTogglesTheMenuItemAndTellsTheUser)
{
    std::shared_ptr<FakeDocumentEditor> editor;
    auto document = openWithFake(editor);
    document->toggleWindowFloats(nullptr);
    EXPECT_TRUE(editor->floats);
    EXPECT_EQ(document->windowManagementMenu()->itemWithTag(50)->state(), 1);
    document->toggleWindowFloats(nullptr);
    EXPECT_FALSE(editor->floats);
    EXPECT_EQ(document->windowManagementMenu()->itemWithTag(50)->state(), 0);
    using Notice = std::pair<QString, unsigned>;
    // The whole list is compared, so a missing, repeated or misordered notice fails as well as a
    // wrong text.
    EXPECT_EQ(editor->notices, (std::vector<Notice>{{"Window floats\non top", 0}, {"Floating\ndisabled", 0}}));
}

TEST_F(KQDocumentWindowManagementTest, TranslucencyTogglesTheWindowAndBothMenuItems)
{
    // A main menu with just the one item that matters: tag 5 in the submenu of tag 3. It has to
    // follow the window's translucency together with item 60 of the document's own menu.
    auto main = platform::Menu::make();
    auto windowItem = platform::MenuItem::make(QStringLiteral("Window"));
    windowItem->setTag(3);
    auto windowMenu = platform::Menu::make(QStringLiteral("Window"));
    auto translucent = platform::MenuItem::make(QStringLiteral("Translucent"), QStringLiteral("toggleTransparency:"));
    translucent->setTag(5);
    windowMenu->addItem(translucent);
    windowItem->setSubmenu(windowMenu);
    main->addItem(windowItem);
    platform::Application::sharedApplication().setMainMenu(main);

    std::shared_ptr<FakeDocumentEditor> editor;
    auto document = openWithFake(editor);
    auto window = windowOf(document);
    document->toggleTransparency(nullptr);
    EXPECT_TRUE(window->isTransparent());
    EXPECT_DOUBLE_EQ(window->alphaValue(), 0.8);
    EXPECT_EQ(translucent->state(), 1);
    EXPECT_EQ(document->windowManagementMenu()->itemWithTag(60)->state(), 1);
    document->toggleTransparency(nullptr);
    EXPECT_FALSE(window->isTransparent());
    EXPECT_DOUBLE_EQ(window->alphaValue(), 1.0);
    EXPECT_EQ(translucent->state(), 0);
    EXPECT_EQ(document->windowManagementMenu()->itemWithTag(60)->state(), 0);
}

TEST_F(KQDocumentWindowManagementTest, TheClockItemFlipsOnlyWhenAMenuItemSendsIt)
{
    std::shared_ptr<FakeDocumentEditor> editor;
    auto document = openWithFake(editor);
    // A button is not a menu item, so the call must not reach the editor. The optional stays
    // empty, which is different from a clock that was switched off.
    document->toggleFullscreenClockToSenderState(std::make_shared<platform::Button>());
    EXPECT_FALSE(editor->clock.has_value());
    auto item = platform::MenuItem::make(QStringLiteral("Clock"), QStringLiteral("toggleFullscreenClockToSenderState:"));
    // The state of the item decides the value: a new item is off, so the first call sends true and
    // sets the state to 1, and the second sends false and sets it back to 0.
    document->toggleFullscreenClockToSenderState(item);
    EXPECT_EQ(editor->clock, std::optional<bool>(true));
    EXPECT_EQ(item->state(), 1);
    document->toggleFullscreenClockToSenderState(item);
    EXPECT_EQ(editor->clock, std::optional<bool>(false));
    EXPECT_EQ(item->state(), 0);
}

TEST_F(KQDocumentWindowManagementTest, TheFontPanelAppliesToTheFontLastSelected)
{
    std::shared_ptr<FakeDocumentEditor> editor;
    auto document = openWithFake(editor);
    const platform::Font chosen = platform::Font::fontWithName(QStringLiteral("Liberation Serif"), 17);
    platform::FontManager::sharedFontManager().setSelectedFont_isMultiple(chosen, false);
    // The target is read through a static function, so it does not belong to one document. The
    // test needs it to be 3 at the start, a value for which applying changes neither font.
    EXPECT_EQ(KQDocument::fontTarget(), 3);
    document->pushApplyFonts(nullptr);
    EXPECT_FALSE(editor->itemFont || editor->noteFont) << "neither font was selected yet";

    document->pushSelectTextFont(nullptr);
    EXPECT_TRUE(platform::FontPanel::sharedFontPanel().isVisible());
    document->pushApplyFonts(nullptr);
    ASSERT_TRUE(editor->itemFont);
    // The size of 17 ties the applied font to the one set in the font manager above.
    EXPECT_EQ(editor->itemFont->pointSize(), 17);
    EXPECT_FALSE(editor->noteFont);

    // Selecting the note font redirects the next apply. The same font manager selection now goes
    // to the note font, and the target ends at 2.
    document->pushSelectNoteFont(nullptr);
    document->pushApplyFonts(nullptr);
    ASSERT_TRUE(editor->noteFont);
    EXPECT_EQ(KQDocument::fontTarget(), 2);
}

TEST_F(KQDocumentWindowManagementTest, TheThemeButtonTogglesTheEditorsThemeSelector)
{
    std::shared_ptr<FakeDocumentEditor> editor;
    auto document = openWithFake(editor);
    // Index 1 is the theme button, as the title bar array holds the window management button first
    // and the save-draft button last.
    auto theme = std::dynamic_pointer_cast<platform::Button>(windowOf(document)->titleBarUIArray()[1]);
    ASSERT_TRUE(theme);
    theme->performClick();
    theme->performClick();
    EXPECT_EQ(editor->themeSelectorToggles, 2);
}

TEST_F(KQDocumentWindowManagementTest, FloatingTurnsTranslucencyOnWhenThePreferenceAsks)
{
    // Both values are written explicitly, so the outcome does not depend on what an earlier test
    // left in the preferences.
    for (bool preference : {false, true}) {
        SCOPED_TRACE(preference);
        KQAppPrefsController prefs;
        prefs.setPrefBool(preference, QStringLiteral("defaultFloatingTranslucency"));
        prefs.writePrefsToDisk();
        auto document = openDocument();
        auto window = windowOf(document);
        document->toggleWindowFloats(nullptr);
        EXPECT_TRUE(editorOf(document)->windowFloatsOnTop());
        EXPECT_EQ(document->windowManagementMenu()->itemWithTag(50)->state(), 1);
        EXPECT_EQ(window->isTransparent(), preference);
        // Item 60 has to follow even though translucency was turned on by floating and not by its
        // own command.
        EXPECT_EQ(document->windowManagementMenu()->itemWithTag(60)->state(), preference ? 1 : 0);
        document->toggleWindowFloats(nullptr);
        EXPECT_FALSE(editorOf(document)->windowFloatsOnTop());
        EXPECT_EQ(window->isTransparent(), preference) << "ending the floating leaves translucency as it is";
    }
}

}  // namespace
