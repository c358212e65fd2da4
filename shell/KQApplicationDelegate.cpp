/*
 * Sets the application up and answers its launch, menu and quit events. The constructor prepares
 * the document controller and the window registrations; make() then fills parts_ with closures for
 * the home window, the product window and the status-bar item. The methods test a part before
 * calling it, so a delegate without parts still runs. Document commands go on to the one document
 * controller, while closing and undo go to the key window. Menu items name their actions as
 * strings, which actionTable() maps to methods and validateUserInterfaceItem() compares to decide
 * what is enabled.
 */
#include "shell/KQApplicationDelegate.h"

#include "accessories/KQStandardEditorServices.h"
#include "documents/KQDocument.h"
#include "documents/KQDocumentController.h"
#include "documents/KQDocumentEditorAdapter.h"
#include "editor/KQEditorViewController.h"
#include "foundation/KQAppPrefsController.h"
#include "platform/core/base/Localization.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/core/runtime/UndoManager.h"
#include "platform/core/runtime/UserDefaults.h"
#include "platform/ui/menus/Menu.h"
#include "platform/ui/panels/Alert.h"
#include "platform/ui/views/ActionTable.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/views/Event.h"
#include "platform/ui/views/Window.h"
#include "shell/KQFastAccessController.h"
#include "shell/KQMenuController.h"
#include "shell/KQPreferencesInterfaceFile.h"
#include "shell/KQProductWindowController.h"
#include "shell/KQWindowInterfaceFile.h"
#include "shell/home/KQHomeWindowController.h"

using platform::localized;

namespace {

// Each document gets the outline editor with the standard accessories and
// the menu controller.
std::vector<platform::DocumentType> editorDocumentTypes()
{
    KQEditorServices services = KQStandardEditorServices();
    // Added to a local copy of the standard services, and before that copy goes to the adapter's
    // maker below, so the editors made for these documents come with a menu controller.
    services.makeMenuController = [](const std::shared_ptr<KQEditorViewController>& editor) {
        return std::static_pointer_cast<KQMenuService>(KQMenuController::initWithEditor(editor));
    };
    std::vector<platform::DocumentType> types = KQDocument::documentTypes();
    // The adapter's maker gives every editor its operations proxy.
    const KQDocument::EditorMaker makeEditor = KQDocumentEditorAdapter::maker(services);
    // Every type gets the same factory, whatever its extension. It runs whenever a document is
    // wanted, long after this function has returned, and so holds makeEditor by value.
    for (auto& type : types)
        type.documentClass = [makeEditor] {
            auto document = std::make_shared<KQDocument>();
            document->setEditorMaker(makeEditor);
            return document;
        };
    return types;
}

}  // namespace

KQApplicationDelegate::KQApplicationDelegate()
    : urlHandler_(KQURLHandler::Services{&KQApplicationDelegate::showMarkerAlert, nullptr})
{
    // The first document controller made becomes the shared one.
    documentController_ = std::make_shared<KQDocumentController>();
    documentController_->setDocumentTypes(editorDocumentTypes());
    KQWindowInterfaceFile::registerDocumentWindow();
    KQPreferencesInterfaceFile::registerPreferencesWindow();
}

KQApplicationDelegate::~KQApplicationDelegate() = default;

std::shared_ptr<KQApplicationDelegate> KQApplicationDelegate::make()
{
    // The wiring is done here and not in the constructor, because a weak pointer can be taken only
    // once a shared pointer owns the delegate. The closures below hold it weakly: parts_ belongs
    // to the delegate, so a strong pointer in there would keep it alive for good.
    auto delegate = std::make_shared<KQApplicationDelegate>();
    std::weak_ptr<KQApplicationDelegate> weak = delegate;
    // The home window, made on its first showing and kept for the process.
    auto home = std::make_shared<KQHomeWindowController>();
    home->connectTemplatesWindow();
    // The three closures share ownership of the home controller; nothing else here holds it once
    // make() returns.
    delegate->parts_.overview = {[home] { home->show(); }, [home] { home->close(); },
                                 [home] { return home->isVisible(); }};
    // The first run's product window: key, in front and centred, its intro
    // sent a second later.
    delegate->parts_.showProductWindow = [weak] {
        auto d = weak.lock();
        if (!d)
            return;
        // Stored in the delegate, not in a local: the window has to outlive this call, and
        // introAnimation looks for the controller here a second later.
        d->productWindowController_ = KQProductWindowController::make();
        if (auto window = d->productWindowController_->window()) {
            window->makeKeyAndOrderFront(nullptr);
            window->center();
        }
    };
    delegate->parts_.introAnimation = [weak] {
        if (auto d = weak.lock(); d && d->productWindowController_)
            d->productWindowController_->introAnimation();
    };
    delegate->parts_.makeFastAccess = [] { return std::static_pointer_cast<FastAccess>(KQFastAccessController::make()); };
    delegate->documentController_->setCloseOverviewWindow([weak] {
        if (auto d = weak.lock())
            d->closeOverviewWindow();
    });
    // The application object is shared and doesn't belong to the delegate, so a URL may arrive
    // when the delegate is gone; the weak pointer then makes this do nothing.
    platform::Application::sharedApplication().setURLEventHandler([weak](const QString& url) {
        if (auto d = weak.lock())
            d->openArgument(url);
    });
    return delegate;
}

// ---- launch ----

bool KQApplicationDelegate::applicationShouldOpenUntitledFile(platform::Application*)
{
    // The mask keeps bits 16 to 31, and the comparison asks for Shift alone. Flags of 0x20102
    // become 0x20000 and match, so an untitled outline opens; 0x60000 has another modifier bit
    // set, doesn't match, and the home window shows instead.
    const quint64 flags = platform::Event::currentModifierFlags() & DeviceIndependentFlagsMask;
    if (flags == ShiftKeyMask)
        return true;
    showOverviewWindow();
    return false;
}

void KQApplicationDelegate::applicationDidFinishLaunching(platform::Application*)
{
    auto prefs = KQAppPrefsController::sharedController();
    // Stays ahead of the "showMenuitem" read below, which would otherwise miss a default written
    // here.
    prefs->writeFirstPartyDefaultsNonDestructive();
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    // The key's presence decides, not its value. A home window that is already showing is closed
    // first, so that the product window doesn't have to share the screen with it.
    if (!defaults.hasKey(SetupFinishedKey)) {
        if (parts_.overview.isVisible && parts_.overview.isVisible())
            closeOverviewWindow();
        if (parts_.showProductWindow)
            parts_.showProductWindow();
        // The run loop gets a copy of the closure, so replacing the parts with setParts() during
        // the delay doesn't disturb it.
        if (auto intro = parts_.introAnimation)
            platform::RunLoop::main().performAfterDelay(1.0, intro);
        // Set whether or not a product window part was there, and before the delayed intro runs;
        // later launches skip this whole branch.
        defaults.setBool(true, SetupFinishedKey);
    }
    displayMenuitem(prefs->getPrefBoolForKey(QStringLiteral("showMenuitem")));
    registerHotKeys();
}

void KQApplicationDelegate::showOverviewWindow()
{
    if (parts_.overview.show)
        parts_.overview.show();
}

void KQApplicationDelegate::closeOverviewWindow()
{
    if (parts_.overview.close)
        parts_.overview.close();
}

void KQApplicationDelegate::pushShowOverview(const platform::ObjectPtr&)
{
    showOverviewWindow();
}

platform::ObjectPtr KQApplicationDelegate::applicationDockMenu(platform::Application*)
{
    // A new menu is built on each call. The action strings have no colon because they name methods
    // without a sender, and they must match entries in actionTable().
    auto menu = platform::Menu::make();
    auto self = sharedAs<platform::Responder>();
    for (const auto& [title, action] : {std::pair{"New Outline", "newDocumentFromDockMenu"},
                                        std::pair{"Home Window", "showOverviewWindow"}}) {
        auto item = menu->addItemWithTitle_action_keyEquivalent(localized(QString::fromLatin1(title)),
                                                                QString::fromLatin1(action), QString());
        // With the delegate as target, the items don't depend on which window or view is in front.
        item->setTarget(self);
    }
    return menu;
}

void KQApplicationDelegate::newDocumentFromDockMenu()
{
    // Comes first because the launcher's menu can be used while another application is active, and
    // the new outline should open in front.
    platform::Application::sharedApplication().activateIgnoringOtherApps(true);
    documentController_->newDocument(nullptr);
}

void KQApplicationDelegate::applicationDidResignActive(platform::Application*)
{
    if (menuHomeController_)
        menuHomeController_->closePopover();
}

void KQApplicationDelegate::displayMenuitem(bool show)
{
    // Hiding removes the item but keeps its owner, so showing it again uses the same object. If
    // the maker is missing or returns null, nothing is shown and the next call tries again. Hiding
    // before the first showing creates nothing.
    if (show) {
        if (!menuHomeController_ && parts_.makeFastAccess)
            menuHomeController_ = parts_.makeFastAccess();
        if (menuHomeController_)
            menuHomeController_->showMenulet();
    } else if (menuHomeController_) {
        menuHomeController_->removeMenulet();
    }
}

void KQApplicationDelegate::registerHotKeys()
{
    // A given part takes the place of the built-in registration. make() leaves this one empty, so
    // its delegates use registerGlobalHotKey().
    if (parts_.registerHotKeys)
        parts_.registerHotKeys();
    else
        registerGlobalHotKey();
}

// Static, since the constructor hands it to the URL handler as a plain function; it uses no state
// of the delegate. The call returns once the alert is dismissed.
void KQApplicationDelegate::showMarkerAlert()
{
    platform::Alert alert;
    alert.setAlertStyle(platform::AlertStyle::Informational);
    alert.setMessageText(localized(QStringLiteral("RO Rodeva Added to Safari")));
    alert.setInformativeText(localized(QStringLiteral("RO Rodeva has been successfully installed to Safari.")));
    alert.addButtonWithTitle(localized(QStringLiteral("Dismiss")));
    alert.runModal();
}

// ---- the end of the responder chain ----

void KQApplicationDelegate::newDocument(const platform::ObjectPtr& sender)
{
    documentController_->newDocument(sender);
}

void KQApplicationDelegate::openDocument(const platform::ObjectPtr& sender)
{
    documentController_->openDocument(sender);
}

void KQApplicationDelegate::openRecentDocument(const platform::ObjectPtr& sender)
{
    // Works only for a menu item whose represented value is a string that parses as a URL. Any
    // other sender, null included, is ignored without an alert.
    auto item = std::dynamic_pointer_cast<platform::MenuItem>(sender);
    if (!item || !item->representedValue().isString())
        return;
    const auto url = platform::Url::URLWithString(item->representedValue().string());
    if (!url)
        return;
    openFile(*url);
}

void KQApplicationDelegate::openFile(const platform::Url& url)
{
    // The callback holds its own copy of the URL, so it doesn't matter whether it runs before or
    // after this method returns. It acts only on an error, with the path as the second text to
    // tell which file failed.
    documentController_->openDocumentWithContentsOfURL(
        url, true, [url](const platform::DocumentPtr&, bool, const std::optional<platform::DocumentError>& error) {
            if (!error)
                return;
            platform::Alert alert;
            alert.setAlertStyle(platform::AlertStyle::Warning);
            alert.setMessageText(error->localizedDescription);
            alert.setInformativeText(url.path());
            alert.runModal();
        });
}

void KQApplicationDelegate::clearRecentDocuments(const platform::ObjectPtr& sender)
{
    documentController_->clearRecentDocuments(sender);
}

void KQApplicationDelegate::performClose(const platform::ObjectPtr& sender)
{
    if (auto window = platform::Application::sharedApplication().keyWindow())
        window->performClose(sender);
}

void KQApplicationDelegate::undo(const platform::ObjectPtr&)
{
    // canUndo() is tested here as well as in validateUserInterfaceItem(), so a call that came
    // without validation does nothing when there is no step to undo. redo() follows the same
    // pattern.
    if (auto window = platform::Application::sharedApplication().keyWindow())
        if (auto manager = window->undoManager(); manager && manager->canUndo())
            manager->undo();
}

void KQApplicationDelegate::redo(const platform::ObjectPtr&)
{
    if (auto window = platform::Application::sharedApplication().keyWindow())
        if (auto manager = window->undoManager(); manager && manager->canRedo())
            manager->redo();
}

platform::TerminateReply KQApplicationDelegate::applicationShouldTerminate(platform::Application*)
{
    // With terminating_ set, or with no edited documents, quitting goes ahead and nobody is asked.
    if (terminating_ || !documentController_->hasEditedDocuments())
        return platform::TerminateReply::Now;
    // Each edited document asks; one kept open keeps the application running.
    bool closedAll = false;
    // The answer is written to a local by reference and read on the next line, so the callback has
    // to run before this call returns. As closedAll starts false, only a reported true lets the
    // application quit.
    documentController_->closeAllDocumentsWithDelegate([&](bool didCloseAll) { closedAll = didCloseAll; });
    return closedAll ? platform::TerminateReply::Now : platform::TerminateReply::Cancel;
}

void KQApplicationDelegate::terminate(const platform::ObjectPtr& sender)
{
    platform::Application::sharedApplication().terminate(sender);
}

bool KQApplicationDelegate::validateUserInterfaceItem(const platform::ValidatedUserInterfaceItem* item)
{
    // Enabled is the default: a null item and every action not named below give true. Without a
    // key window, "performClose:", "undo:" and "redo:" are off while "newDocument:" stays on.
    if (!item)
        return true;
    const QString action = item->action();
    auto window = platform::Application::sharedApplication().keyWindow();
    if (action == QLatin1String("performClose:"))
        return window != nullptr;
    if (action == QLatin1String("undo:"))
        return window && window->undoManager() && window->undoManager()->canUndo();
    if (action == QLatin1String("redo:"))
        return window && window->undoManager() && window->undoManager()->canRedo();
    if (action == QLatin1String("clearRecentDocuments:"))
        return !documentController_->recentDocumentURLs().empty();
    return true;
}

const platform::ActionTable& KQApplicationDelegate::actionTable() const
{
    // Built on the first call and shared by all delegates, with the Responder's own table passed
    // in as its base. Names that end in a colon belong to methods taking the sender, the last two
    // to methods without one. A new command needs its entry here, and a case in
    // validateUserInterfaceItem() only if it can be disabled.
    static const platform::ActionTable table = platform::ActionTable::of<KQApplicationDelegate>(
        &platform::Responder::actionTable(),
        {{"newDocument:", &KQApplicationDelegate::newDocument},
         {"openDocument:", &KQApplicationDelegate::openDocument},
         {"openRecentDocument:", &KQApplicationDelegate::openRecentDocument},
         {"clearRecentDocuments:", &KQApplicationDelegate::clearRecentDocuments},
         {"performClose:", &KQApplicationDelegate::performClose},
         {"undo:", &KQApplicationDelegate::undo},
         {"redo:", &KQApplicationDelegate::redo},
         {"terminate:", &KQApplicationDelegate::terminate},
         {"pushShowOverview:", &KQApplicationDelegate::pushShowOverview},
         {"showOverviewWindow", &KQApplicationDelegate::showOverviewWindow},
         {"newDocumentFromDockMenu", &KQApplicationDelegate::newDocumentFromDockMenu}});
    return table;
}
