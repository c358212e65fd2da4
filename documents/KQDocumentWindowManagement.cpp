/*
 * Handles the commands for the document's window: floating, translucency, docking and arranging,
 * along with theme, clock and font choices that are passed on to the editor.
 * prepareWindowmanagementUI fills the pop-up menu and adds the title bar buttons, and a chosen
 * entry comes back by its action name through actionTable. The editor knows whether the window
 * floats and the window knows whether it is translucent; the menu ticks are set to follow them.
 * The kind of font being chosen is one value shared between documents.
 */
#include "documents/KQDocument.h"

#include "documents/KQDocumentEditor.h"
#include "documents/KQManagedWindow.h"
#include "foundation/KQCapabilityManager.h"
#include "foundation/KQImageHelper.h"
#include "platform/core/base/Localization.h"
#include "platform/core/base/TestReset.h"
#include "platform/core/graphics/Image.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/menus/Menu.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/panels/FontManager.h"
#include "platform/ui/panels/FontPanel.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/views/Appearance.h"
#include "platform/ui/views/Event.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/Window.h"

#include <algorithm>

using platform::Rect;

namespace {

constexpr long FloatItemTag = 50;
constexpr long TranslucentItemTag = 60;
// The main menu's window menu and its translucency item.
constexpr long MainWindowMenuTag = 3;
constexpr long MainTranslucentItemTag = 5;
constexpr double TitleBarButtonSize = 23;

// The selected font goes to the item font (1), the note font (2) or, until
// either select action ran, nowhere (3).
int& sharedFontTarget()
{
    // One value for the whole program, like the shared font panel it goes with. If one document
    // selects the note font and another then applies a font, the second document's note font
    // changes.
    static int target = 3;
    return target;
}
// The constant exists for its initialiser, which registers the reset at program start, so that one
// test does not inherit the font target of another.
[[maybe_unused]] const bool resetsForTesting = platform::TestReset::add([] { sharedFontTarget() = 3; });

// Tag 0 is for entries that are not looked up again; one whose tick changes needs a tag of its own
// for setStateOf.
std::shared_ptr<platform::MenuItem> menuItem(const QString& title, const QString& action, long tag = 0)
{
    auto item = platform::MenuItem::make(platform::localized(title), action);
    item->setKeyEquivalent(QString());
    item->setTag(tag);
    return item;
}

void setStateOf(const std::shared_ptr<platform::Menu>& menu, long tag, bool on)
{
    if (!menu)
        return;
    if (auto item = menu->itemWithTag(tag))
        item->setState(on ? 1 : 0);
}

}  // namespace

// The front of the chain of tables: it points to the menu commands, they point to the exports, and
// those point to the base class. It is static, so it is built once and shared by the documents.
const platform::ActionTable& KQDocument::actionTable() const
{
    static const platform::ActionTable table = platform::ActionTable::of<KQDocument>(
        &KQDocument::menuCommandsActionTable(),
        {{"pushWindowManagementButton:", &KQDocument::pushWindowManagementButton},
         {"toggleWindowFloats:", &KQDocument::toggleWindowFloats},
         {"toggleTransparency:", &KQDocument::toggleTransparency},
         {"dockLeft:", &KQDocument::dockLeft},
         {"dockRight:", &KQDocument::dockRight},
         {"enlargeCenter:", &KQDocument::enlargeCenter},
         {"arrangeAllWindows:", &KQDocument::arrangeAllWindows},
         {"toggleThemeSelector:", &KQDocument::toggleThemeSelector},
         {"toggleFullscreenClockToSenderState:", &KQDocument::toggleFullscreenClockToSenderState},
         {"pushSelectTextFont:", &KQDocument::pushSelectTextFont},
         {"pushSelectNoteFont:", &KQDocument::pushSelectNoteFont},
         {"pushApplyFonts:", &KQDocument::pushApplyFonts}});
    return table;
}

int KQDocument::fontTarget()
{
    return sharedFontTarget();
}

// ---- title bar and menu ----

void KQDocument::fillWindowManagementMenu()
{
    if (!windowManagementMenu_)
        windowManagementMenu_ = platform::Menu::make();
    // Filled once: the items keep their states for the life of the document.
    if (windowManagementMenu_->numberOfItems() > 0)
        return;
    windowManagementMenu_->addItem(menuItem(QStringLiteral("Float on Top"), QStringLiteral("toggleWindowFloats:"), FloatItemTag));
    windowManagementMenu_->addItem(menuItem(QStringLiteral("Translucent"), QStringLiteral("toggleTransparency:"), TranslucentItemTag));
    windowManagementMenu_->addItem(platform::MenuItem::separatorItem());
    windowManagementMenu_->addItem(menuItem(QStringLiteral("Dock at Left"), QStringLiteral("dockLeft:")));
    windowManagementMenu_->addItem(menuItem(QStringLiteral("Dock at Right"), QStringLiteral("dockRight:")));
    windowManagementMenu_->addItem(menuItem(QStringLiteral("Enlarge in Center"), QStringLiteral("enlargeCenter:")));
    windowManagementMenu_->addItem(menuItem(QStringLiteral("Arrange all to fit"), QStringLiteral("arrangeAllWindows:")));
}

std::shared_ptr<platform::Button> KQDocument::makeTitleBarButton(const QString& image, const QString& label,
                                                                 const QString& action, bool targetsDocument)
{
    auto button = std::make_shared<platform::Button>(Rect(0, 0, TitleBarButtonSize, TitleBarButtonSize));
    button->setBordered(false);
    button->setButtonType(platform::ButtonType::MomentaryChange);
    button->setImagePosition(platform::CellImagePosition::ImageOnly);
    // The picture is inverted once, for the theme in force when the button is made, so a theme
    // change calls for new buttons. A window that is not a managed one counts as not dark, and a
    // missing picture leaves the button without an image.
    if (auto picture = platform::Image::named(image)) {
        const auto window = std::dynamic_pointer_cast<KQManagedWindow>(docwindow_);
        const bool dark = window && window->currentTheme() == KQThemeKindDark;
        button->setImage(dark ? KQImageHelper::invertImage(*picture) : *picture);
    }
    button->setAccessibilityLabel(platform::localized(label));
    button->setAction(action);
    if (targetsDocument)
        button->setTarget(sharedAs<KQDocument>());
    return button;
}

void KQDocument::prepareWindowmanagementUI()
{
    // Runs before the window check, so the menu is filled even when the window is not a managed
    // one.
    fillWindowManagementMenu();
    const auto window = std::dynamic_pointer_cast<KQManagedWindow>(docwindow_);
    if (!window)
        return;
    windowManagementButton_ = makeTitleBarButton(QStringLiteral("titleBar_windowManagement_Yosemite"),
                                                 QStringLiteral("Window management actions"),
                                                 QStringLiteral("pushWindowManagementButton:"), false);
    window->addToTitleBar_atPositionFromRight_dim(windowManagementButton_, 5, true);
    const bool themes = KQCapabilityManager::themesPossible();
    if (themes)
        window->addToTitleBar_atPositionFromRight_dim(
            makeTitleBarButton(QStringLiteral("editorThemes"), QStringLiteral("Switch editor theme"),
                               QStringLiteral("toggleThemeSelector:"), true),
            23, true);
    // Positions count from the right in steps of 18: 5, 23, 41. With the theme button in place the
    // draft button takes 41; without it, it moves up to 23 and leaves no gap.
    if (!fileURL()) {
        auto draft = makeTitleBarButton(QStringLiteral("saveDraft"), QStringLiteral("Save this document as a draft"),
                                        QStringLiteral("saveDraft:"), true);
        window->addToTitleBar_atPositionFromRight_dim(draft, themes ? 41 : 23, true);
        saveDraftButton_ = draft;
    } else {
        // Saved to a file once: the button is gone for good, even when a
        // theme change rebuilds the others.
        saveDraftButton_.reset();
    }
}

void KQDocument::pushWindowManagementButton(const platform::ObjectPtr&)
{
    if (!docwindow_ || !windowManagementMenu_)
        return;
    const Rect frame = docwindow_->frame();
    // A made-up click puts the menu near the top right corner, whatever sent the action: in a
    // window of 800 by 600 the point is (774, 594).
    const platform::Event event = platform::Event::mouseEventWithType(
        platform::EventType::LeftMouseDown, platform::Point(frame.width() - 26, frame.height() - 6), 0, 0,
        docwindow_->windowNumber(), nullptr, 0, 1, 0);
    platform::Menu::popUpContextMenu_withEvent_forView(windowManagementMenu_, event, docwindow_->contentView());
}

// ---- floating and translucency ----

void KQDocument::toggleWindowFloats(const platform::ObjectPtr&)
{
    if (!editor_)
        return;
    // The editor's state is read, turned round and written back, and the tick and the message both
    // use that same new value.
    const bool floats = !editor_->windowFloatsOnTop();
    editor_->makeWindowFloatOnTop(floats);
    setStateOf(windowManagementMenu_, FloatItemTag, floats);
    const QString text = floats ? platform::localized(QStringLiteral("Window floats")) + QLatin1Char('\n') +
                                      platform::localized(QStringLiteral("on top"))
                                : platform::localized(QStringLiteral("Floating")) + QLatin1Char('\n') +
                                      platform::localized(QStringLiteral("disabled"));
    editor_->scheduleBlinkInformation(text, 0);
}

void KQDocument::toggleTransparency(const platform::ObjectPtr&)
{
    const auto window = std::dynamic_pointer_cast<KQManagedWindow>(docwindow_);
    if (!window)
        return;
    const bool translucent = !window->isTransparent();
    window->enableTransparency(translucent);
    // Translucency has a tick in two places, the main menu's window submenu and the title bar's
    // pop-up menu, and both are set here. The first is found by tag in two steps; if one of them
    // fails, just that tick is skipped.
    if (auto mainMenu = std::dynamic_pointer_cast<platform::Menu>(platform::Application::sharedApplication().mainMenu()))
        if (auto windowItem = mainMenu->itemWithTag(MainWindowMenuTag))
            setStateOf(windowItem->submenu(), MainTranslucentItemTag, translucent);
    setStateOf(windowManagementMenu_, TranslucentItemTag, translucent);
}

// ---- docking, enlarging, arranging ----

void KQDocument::placeAtFullScreenHeight(double (*x)(const Rect& screen, double width))
{
    // Shared by dockLeft, dockRight and enlargeCenter. The x function gives the new left edge from
    // the screen's frame and the window's width. It is a plain function pointer, so a lambda
    // passed in can't capture variables.
    if (!docwindow_)
        return;
    // The whole screen, not its visible part: a docked window reaches the
    // bottom edge and the top of the screen.
    const Rect screen = docwindow_->screen().frame();
    // The width is kept, and the screen is the one the window is on, so a window on a second
    // display stays there.
    const double width = docwindow_->frame().width();
    docwindow_->setFrame(Rect(x(screen, width), screen.origin.y, width, screen.height()), true);
}

void KQDocument::dockLeft(const platform::ObjectPtr&)
{
    placeAtFullScreenHeight([](const Rect& screen, double) { return screen.origin.x; });
}

void KQDocument::dockRight(const platform::ObjectPtr&)
{
    // On a screen that starts at 1440 and is 1920 wide, a window 600 wide goes to 1440 + 1920 -
    // 600 = 2760.
    placeAtFullScreenHeight([](const Rect& screen, double width) { return screen.origin.x + screen.width() - width; });
}

void KQDocument::enlargeCenter(const platform::ObjectPtr&)
{
    // For that same window the left edge is 1440 + (1920 - 600) * 0.5 = 2100. The enlarging is in
    // height; the width stays at 600.
    placeAtFullScreenHeight(
        [](const Rect& screen, double width) { return screen.origin.x + (screen.width() - width) * 0.5; });
}

void KQDocument::arrangeAllWindows(const platform::ObjectPtr&)
{
    std::vector<std::shared_ptr<platform::Window>> windows;
    for (const auto& window : platform::Application::sharedApplication().windows()) {
        const unsigned style = window->styleMask();
        if (!window->isVisible() || !(style & platform::WindowStyleMask::Resizable) ||
            (style & platform::WindowStyleMask::FullScreen))
            continue;
        // A tab group counts once: the member taken last stands for it.
        for (const auto& tab : window->tabbedWindows())
            if (tab != window)
                windows.erase(std::remove(windows.begin(), windows.end(), tab), windows.end());
        windows.push_back(window);
    }
    if (windows.empty())
        return;
    const auto n = windows.size();
    const Rect visible = platform::Screen::mainScreen().visibleFrame();
    // The first pass sets sizes. The visible width is shared out equally, then raised where a
    // window's minimum is larger. Three windows on a width of 1200 start at 400 each; if the
    // second needs 500, it and the third get 500, and the total is 1400.
    float width = float(visible.width() / double(n));
    double total = 0;
    for (const auto& window : windows) {
        // The common width only grows, so later windows keep a larger minimum.
        width = std::max(width, float(window->minSize().width));
        const Rect frame = window->frame();
        window->setFrame(Rect(frame.origin.x, frame.origin.y, width, visible.height()), true);
        total += width;
    }
    const platform::Screen main = platform::Screen::mainScreen();
    // The second pass sets positions. Any excess is spread over the n - 1 places where windows
    // meet: a total of 1400 on a width of 1200 with three windows gives a step of 100.
    const double visibleWidth = main.visibleFrame().width();
    // A lone window wider than the screen has nothing to overlap with.
    const double step = total > visibleWidth && n > 1 ? (total - visibleWidth) / double(n - 1) : 0;
    const double y = main.frame().height() - main.visibleFrame().height();
    double x = 0;
    for (const auto& window : windows) {
        // The windows come to the front in turn, so where they overlap a later one covers an
        // earlier one.
        window->orderFront();
        const Rect frame = window->frame();
        // With widths 400, 500, 500 and a step of 100, the first window would start at -100 and is
        // held at 0, leaving x at 400. The second starts at 300 and leaves x at 800. The third
        // starts at 700 and ends at 1200, exactly the visible width.
        const double newX = x - step >= 0 ? x - step : 0;
        x += newX == 0 ? frame.width() : frame.width() - step;
        window->animator().setFrame(Rect(newX, y, frame.width(), frame.height()), true);
    }
}

// ---- theme, clock, fonts ----

void KQDocument::toggleThemeSelector(const platform::ObjectPtr&)
{
    if (editor_)
        editor_->toggleThemeSelector();
}

void KQDocument::setDefaultThemeForAppearance(const std::shared_ptr<platform::Appearance>& appearance)
{
    // A null appearance counts as not dark, so it leads to the default for a light one.
    if (editor_)
        editor_->setDefaultThemeForAppearance(appearance && appearance->isDark());
}

void KQDocument::toggleFullscreenClockToSenderState(const platform::ObjectPtr& sender)
{
    const auto item = std::dynamic_pointer_cast<platform::MenuItem>(sender);
    if (!item)
        return;
    // The menu item's own tick is the state that gets flipped: 0 turns the clock on, another value
    // turns it off. The tick changes even when there is no editor to tell.
    const bool show = item->state() == 0;
    if (editor_)
        editor_->setShowFullscreenClock(show);
    item->setState(show ? 1 : 0);
}

void KQDocument::pushSelectTextFont(const platform::ObjectPtr&)
{
    // Set before the panel opens, so that a font picked there goes to the item text and not to the
    // earlier target.
    sharedFontTarget() = 1;
    platform::FontPanel::sharedFontPanel().makeKeyAndOrderFront();
}

void KQDocument::pushSelectNoteFont(const platform::ObjectPtr&)
{
    sharedFontTarget() = 2;
    platform::FontPanel::sharedFontPanel().makeKeyAndOrderFront();
}

void KQDocument::pushApplyFonts(const platform::ObjectPtr&)
{
    if (!editor_)
        return;
    const platform::Font font = platform::FontManager::sharedFontManager().selectedFont();
    // The starting value 3 matches neither branch, so a font applied before either select command
    // has run changes nothing. The target is shared, but the editor that gets the font is this
    // document's own.
    if (sharedFontTarget() == 1)
        editor_->setItemTextFont(font);
    else if (sharedFontTarget() == 2)
        editor_->setNoteTextFont(font);
}

void KQDocument::orderDocWindowBack()
{
    if (docwindow_)
        docwindow_->orderBack();
}
