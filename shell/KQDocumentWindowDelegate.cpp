/*
 * Reacts to the events of a document window by adjusting that window, its editor and the main
 * menu. Each handler gets the editor from a weak reference, and most go on to the editor's window
 * through docWindow, returning quietly when either is gone. Some events work in pairs: the start
 * of a live resize silences the items and its end wakes them, and losing main status leaves a flag
 * on the window that gaining it reads. The full-screen handlers likewise change the title bar,
 * transparency and appearance on the way in and set the title bar and appearance again on the way
 * out.
 */
#include "shell/KQDocumentWindowDelegate.h"

#include "shell/KQApplicationDelegate.h"

#include "documents/KQDocumentEditorAdapter.h"
#include "editor/KQEditorViewController.h"
#include "editor/KQMenuService.h"
#include "editor/KQOutlineDocumentView.h"
#include "foundation/ui/KQAppearanceManager.h"
#include "foundation/ui/KQThemedBackView.h"
#include "items/KQItemViewController.h"
#include "platform/ui/documents/DocumentController.h"
#include "platform/ui/drawing/AnimationContext.h"
#include "platform/ui/menus/Menu.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/tables/ScrollView.h"
#include "platform/ui/views/Appearance.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/views/WindowController.h"
#include "shell/KQWindow.h"

#include <algorithm>

using platform::Appearance;
using platform::Rect;

namespace {

// The main menu's document menu and the items that need a document window.
constexpr long DocumentMenuTag = 6;
// These must match the tags in KQMainMenu's table: under the menu tagged 6 they are Show
// Checkboxes, Uncheck All Items and Delete Checked Items.
constexpr long DocumentOnlyItemTags[] = {7, 8, 9};

// Takes the first window controller that has a window. The result is null for no document and for
// a document without windows.
std::shared_ptr<platform::Window> windowOf(const platform::DocumentPtr& document)
{
    if (!document)
        return nullptr;
    for (const auto& controller : document->windowControllers())
        if (auto window = controller->window())
            return window;
    return nullptr;
}

// Main status moves between windows as the desktop activates them. Telling
// a window the level it already has would make the desktop show it afresh,
// which activates it again and hands main status straight back: two
// windows would pass it between them without end.
void setLevel(platform::Window& window, int level)
{
    if (window.level() != level)
        window.setLevel(level);
}

}  // namespace

KQDocumentWindowDelegate::KQDocumentWindowDelegate(const std::shared_ptr<KQEditorViewController>& editor)
    : editor_(editor)
{
}

// Callers need shared ownership from the start, because the editor is handed the delegate as a
// shared pointer.
std::shared_ptr<KQDocumentWindowDelegate> KQDocumentWindowDelegate::initWithEditor(
    const std::shared_ptr<KQEditorViewController>& editor)
{
    return std::make_shared<KQDocumentWindowDelegate>(editor);
}

KQDocument::WindowDelegateMaker KQDocumentWindowDelegate::maker()
{
    // A document whose editor is not a KQDocumentEditorAdapter, or whose adapter has no view
    // controller, gets no delegate. Otherwise the editor is given the delegate, and the delegate
    // refers back only weakly, so the two do not keep each other alive.
    return [](KQDocument& document) -> std::shared_ptr<platform::WindowDelegate> {
        const auto adapter = std::dynamic_pointer_cast<KQDocumentEditorAdapter>(document.editor());
        const auto editor = adapter ? adapter->editorViewController() : nullptr;
        if (!editor)
            return nullptr;
        auto delegate = initWithEditor(editor);
        editor->setDocWindowDelegate(delegate);
        return delegate;
    };
}

// Null when the editor is gone, when it has no window, or when its window is not a KQWindow, so
// every caller has to test the result.
std::shared_ptr<KQWindow> KQDocumentWindowDelegate::docWindow() const
{
    const auto ed = editor();
    return ed ? std::dynamic_pointer_cast<KQWindow>(ed->docWindow()) : nullptr;
}

// ---- live resize ----

void KQDocumentWindowDelegate::windowWillStartLiveResize(platform::Window*)
{
    const auto ed = editor();
    if (!ed)
        return;
    // Relaying out every row changes no text: the statistics need not hear of it.
    for (const auto& item : ed->outlineList())
        item->setDontInformOthersAboutTextChanges(true);
}

void KQDocumentWindowDelegate::windowDidEndLiveResize(platform::Window*)
{
    const auto ed = editor();
    if (!ed)
        return;
    const auto scroll = ed->editorScrollView();
    const auto document = ed->outlineDocView();
    // The document view is only ever enlarged here, so that it fills the scroll view. With a
    // scroll view 800 high, a document 500 high takes the scroll view's size, while one 2000 high
    // keeps its own and goes on scrolling.
    if (scroll && document && scroll->frame().height() > document->frame().height())
        document->setFrameSize(scroll->frame().size);
    // Each item hears the resize is over: it redraws and reports its text
    // changes to the statistics again.
    for (const auto& item : ed->outlineList())
        item->windowDidEndLiveResize();
    // The reload comes last, when the view has its new size and the items have been told that the
    // resize is over.
    ed->reloadEditor();
}

// ---- key and main ----

void KQDocumentWindowDelegate::windowDidBecomeKey(platform::Window*)
{
    if (auto window = docWindow())
        window->setAlphaForTitleBarViews(KQAppearanceManager::alphaGreyUI());
    if (auto ed = editor())
        if (auto menu = ed->menuController())
            menu->updateMenuBarForDocument();
    // The quick-access popover gives way as soon as a document window takes the keyboard.
    if (auto app = std::dynamic_pointer_cast<KQApplicationDelegate>(platform::Application::sharedApplication().delegate()))
        if (auto fastAccess = app->menuHomeController())
            fastAccess->closePopover();
}

void KQDocumentWindowDelegate::windowDidResignKey(platform::Window*)
{
    auto& app = platform::Application::sharedApplication();
    const auto current = platform::DocumentController::sharedDocumentController()->currentDocument();
    // When another document's window takes over, it is both the current document's window and the
    // key window, and the menu is left alone. With no current document this is null, which counts
    // as a window that is not a document's.
    const auto currentWindow = windowOf(current);
    // Key status went to a window that is not a document's (the home or the
    // preferences window): the document-only items have nothing to act on.
    if (!currentWindow || currentWindow != app.keyWindow()) {
        if (auto mainMenu = std::dynamic_pointer_cast<platform::Menu>(app.mainMenu()))
            if (auto documentItem = mainMenu->itemWithTag(DocumentMenuTag))
                if (auto submenu = documentItem->submenu()) {
                    // Automatic enabling goes off first, so that the state set on the items below
                    // is the one that counts.
                    submenu->setAutoenablesItems(false);
                    for (long tag : DocumentOnlyItemTags)
                        if (auto item = submenu->itemWithTag(tag))
                            item->setEnabled(false);
                }
    }
    if (auto window = docWindow())
        window->setAlphaForTitleBarViews(KQAppearanceManager::alphaGreyUIInactive());
}

void KQDocumentWindowDelegate::windowDidResignMain(platform::Window*)
{
    const auto ed = editor();
    const auto window = docWindow();
    if (!ed || !window)
        return;
    // Floating applies only while the window is not main; windowDidBecomeMain sets the level back
    // to normal.
    if (ed->windowFloatsOnTop()) {
        setLevel(*window, platform::WindowLevel::Floating);
        if (!window->isTransparent()) {
            window->enableTransparency(true);
            // This records that the translucency came from here. An opaque floating window becomes
            // translucent with the flag set, and is made opaque again when it next becomes main. A
            // window that was already translucent never gets the flag and so keeps its look.
            window->setWantsRestoreOpacity(true);
        }
    } else {
        setLevel(*window, platform::WindowLevel::Normal);
    }
}

void KQDocumentWindowDelegate::windowDidBecomeMain(platform::Window*)
{
    const auto window = docWindow();
    if (!window)
        return;
    // Opaque again only when losing main status made it translucent: a
    // window the user made translucent stays so.
    if (window->wantsRestoreOpacity()) {
        window->enableTransparency(false);
        window->setWantsRestoreOpacity(false);
    }
    setLevel(*window, platform::WindowLevel::Normal);
}

// ---- closing ----

void KQDocumentWindowDelegate::windowWillClose(platform::Window*)
{
    // The editor is passed on to the document's close, so it must still be alive here; without it
    // nothing is closed.
    const auto ed = editor();
    if (!ed)
        return;
    if (auto document = std::dynamic_pointer_cast<KQDocument>(ed->document()))
        document->close(ed);
}

// ---- full screen ----

std::optional<std::vector<std::shared_ptr<platform::Window>>>
KQDocumentWindowDelegate::customWindowsToEnterFullScreenForWindow(platform::Window* window)
{
    if (!window)
        return std::nullopt;
    // The message brings a raw pointer, while the result needs shared ownership, so the window is
    // looked up again by its number. If that finds nothing, the answer is the same as for no
    // window: no custom list.
    if (auto shared = platform::Window::windowWithNumber(window->windowNumber()))
        return std::vector<std::shared_ptr<platform::Window>>{shared};
    return std::nullopt;
}

void KQDocumentWindowDelegate::window_startCustomAnimationToEnterFullScreenOnScreen_withDuration(
    platform::Window* window, const platform::Screen& screen, double duration)
{
    if (!window)
        return;
    auto shared = platform::Window::windowWithNumber(window->windowNumber());
    if (!shared)
        return;
    const Rect visible = screen.visibleFrame();
    const Rect full = screen.frame();
    const platform::Size maxContent = shared->maxFullScreenContentSize();
    const auto content = shared->contentView();
    // The height the frame has beyond its content view, such as 822 - 800 = 22. It is added to the
    // target height so that the content keeps its full allowance below the title bar.
    const double titleBar = content ? shared->frame().height() - content->frame().height() : 0;
    // Centres the window across the screen and limits it to the largest content size. On a 1920 by
    // 1080 screen with a visible origin of 0, a limit of 1200 by 1000 and a title bar of 22, x is
    // (1920 - 1200) / 2 = 360, the width 1200 and the height 1022. A limit wider than the screen
    // would make the offset negative, so it is held at 0 and the width becomes the screen's.
    const Rect target(visible.origin.x + std::max(0.0, (full.width() - maxContent.width) / 2), visible.origin.y,
                      std::min(maxContent.width, full.width()), std::min(maxContent.height, full.height()) + titleBar);
    platform::AnimationContext::runAnimationGroup(
        [&](platform::AnimationContext& context) {
            // Uses the duration the caller passed in, so that the frame change keeps step with the
            // transition.
            context.setDuration(duration);
            shared->animator().setFrame(target, true);
        },
        [] {});
}

void KQDocumentWindowDelegate::windowWillEnterFullScreen(platform::Window*)
{
    if (auto window = docWindow()) {
        window->hideTitleBarViews();
        // The restore flag is left as it is, so windowDidBecomeMain may still act on it later.
        window->enableTransparency(false);
    }
}

void KQDocumentWindowDelegate::windowDidEnterFullScreen(platform::Window*)
{
    const auto ed = editor();
    const auto window = docWindow();
    if (!ed || !window)
        return;
    // The full-screen clock belongs to the editor's accessories; an editor
    // without one has nothing to show.
    if (ed->isViewLoaded()) {
        const auto view = ed->view();
        view->setFrameOrigin(platform::Point(0, 0));
    }
    // Only the light theme needs this split: the window turns dark for full screen while its
    // content stays light. windowWillExitFullScreen tests the same theme and makes both light
    // again.
    if (KQThemedBackView::currentThemeForViewsInWindow(window) == KQThemeKindLight) {
        window->setAppearance(Appearance::appearanceNamed(Appearance::NameVibrantDark));
        window->setContentViewAppearance(Appearance::appearanceNamed(Appearance::NameVibrantLight));
    }
}

void KQDocumentWindowDelegate::windowWillExitFullScreen(platform::Window*)
{
    const auto window = docWindow();
    if (!window)
        return;
    window->showTitleVarViews();
    if (KQThemedBackView::currentThemeForViewsInWindow(window) == KQThemeKindLight) {
        window->setAppearance(Appearance::appearanceNamed(Appearance::NameVibrantLight));
        window->setContentViewAppearance(Appearance::appearanceNamed(Appearance::NameVibrantLight));
    }
}

// ---- version browser ----

void KQDocumentWindowDelegate::windowWillEnterVersionBrowser(platform::Window*)
{
    if (auto window = docWindow())
        window->hideTitleBarViews();
}

void KQDocumentWindowDelegate::windowDidExitVersionBrowser(platform::Window*)
{
    if (auto window = docWindow())
        window->showTitleVarViews();
}
