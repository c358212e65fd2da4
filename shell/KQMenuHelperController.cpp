/*
 * Carries out the application-wide menu commands. Each command arrives by name through the action
 * table and either calls a function from parts_, if one was set, or uses a window controller owned
 * by this helper. Web pages and the Drafts folder go to the desktop's workspace, and their
 * failures end in reportFailure. The product window controller is created in make(), the
 * preferences one on first use, and both live as long as the helper.
 */
#include "shell/KQMenuHelperController.h"

#include "documents/KQDraftsController.h"
#include "documents/KQParserOPML.h"
#include "platform/core/base/Bundle.h"
#include "platform/core/base/Localization.h"
#include "platform/core/base/Strings.h"
#include "platform/core/base/TestReset.h"
#include "platform/core/base/Url.h"
#include "platform/core/base/FileSystem.h"
#include "platform/ui/menus/Menu.h"
#include "platform/ui/panels/Alert.h"
#include "platform/ui/panels/OpenPanel.h"
#include "platform/ui/views/ActionTable.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/views/InterfaceFile.h"
#include "platform/ui/views/Window.h"
#include "platform/ui/workspace/Workspace.h"
#include "shell/KQPreferencesInterfaceFile.h"
#include "shell/KQPreferencesWindowController.h"
#include "shell/KQProductWindowController.h"

using platform::localized;

namespace {

// A function-local static is constructed on first use, so the reset registration below does not
// depend on initialization order. The weak pointer leaves ownership with whoever called make().
std::weak_ptr<KQMenuHelperController>& sharedInstance()
{
    static std::weak_ptr<KQMenuHelperController> shared;
    return shared;
}

// The variable exists only for its initializer, which registers the reset while the program
// starts; hence maybe_unused.
[[maybe_unused]] const bool resetsForTesting = platform::TestReset::add([] { sharedInstance().reset(); });

}  // namespace

KQMenuHelperController::KQMenuHelperController() = default;
KQMenuHelperController::~KQMenuHelperController() = default;

std::shared_ptr<KQMenuHelperController> KQMenuHelperController::make()
{
    auto helper = std::make_shared<KQMenuHelperController>();
    // Its window loads on the first help request.
    helper->productWindowController_ = KQProductWindowController::make();
    // A later helper does not replace a living one. Once the shared helper has been destroyed, the
    // next one made takes its place.
    if (!sharedInstance().lock())
        sharedInstance() = helper;
    return helper;
}

// Gives null before the first make() and after the shared helper has been destroyed, so callers
// have to test it.
std::shared_ptr<KQMenuHelperController> KQMenuHelperController::sharedHelper()
{
    return sharedInstance().lock();
}

void KQMenuHelperController::awakeFromNib()
{
    removeDevelopmentItems(std::dynamic_pointer_cast<platform::Menu>(platform::Application::sharedApplication().mainMenu()));
}

// Looks up the two top-level items by position, not by tag: entry 30 in the first menu, 31 in the
// second. Reordering the top-level items would make it miss them. A second run finds nothing left
// to remove and does no harm.
void KQMenuHelperController::removeDevelopmentItems(const std::shared_ptr<platform::Menu>& mainMenu) const
{
    if (!onlyShowMenusForRelease_ || !mainMenu)
        return;
    for (const auto& [index, tag] : {std::pair{0L, 30L}, std::pair{1L, 31L}}) {
        auto top = mainMenu->itemAtIndex(index);
        auto submenu = top ? top->submenu() : nullptr;
        if (auto item = submenu ? submenu->itemWithTag(tag) : nullptr)
            submenu->removeItem(item);
    }
}

QString KQMenuHelperController::aboutFooterline()
{
    const platform::Bundle& bundle = platform::Bundle::main();
    // The build number passes through an int, so it prints as a plain whole number without leading
    // zeros.
    return QStringLiteral("Version ") + bundle.shortVersionString() + QStringLiteral(" (")
           + QString::number(bundle.version().toInt()) + QStringLiteral(")") + QStringLiteral("  |  ")
           + bundle.copyright();
}

void KQMenuHelperController::pushAboutKelquor(const platform::ObjectPtr&)
{
    platform::Alert about;
    about.setAlertStyle(platform::AlertStyle::Informational);
    about.setMessageText(platform::Bundle::main().name());
    about.setInformativeText(aboutFooterline());
    about.runModal();
}

void KQMenuHelperController::pushPreferences(const platform::ObjectPtr&)
{
    // A supplied function replaces the built-in window completely; preferencesWindowController_ is
    // then not created here.
    if (parts_.showPreferences) {
        parts_.showPreferences();
        return;
    }
    // Made once and kept; a later opening shows what changed meanwhile.
    if (!preferencesWindowController_) {
        // The builder has to be registered before the controller is made, since its window comes
        // from the interface file of that name. An existing registration is kept.
        if (!platform::InterfaceFile::hasBuilder(KQPreferencesWindowController::NibName))
            KQPreferencesInterfaceFile::registerPreferencesWindow();
        preferencesWindowController_ = KQPreferencesWindowController::make();
        // Centred only on the first opening, so a later one does not move the window from where
        // the user put it.
        if (auto window = preferencesWindowController_->window())
            window->center();
    } else {
        preferencesWindowController_->loadSettingsState();
    }
    preferencesWindowController_->showWindow();
}

void KQMenuHelperController::showPrefsWindowSelectTabThemes()
{
    // Opening comes first because it creates the controller that the last branch uses. If only
    // showPreferences was supplied and no controller was made earlier, the window opens without a
    // tab being chosen.
    pushPreferences(nullptr);
    if (parts_.showPreferencesThemesTab)
        parts_.showPreferencesThemesTab();
    else if (preferencesWindowController_)
        preferencesWindowController_->displayTabThemes();
}

void KQMenuHelperController::pushImportOPML(const platform::ObjectPtr&)
{
    auto panel = platform::OpenPanel::openPanel();
    panel->setAllowedFileTypes({QStringLiteral("opml")});
    panel->setPrompt(localized(QStringLiteral("Import file")));
    // The handler holds the panel itself, so the chosen URLs can still be read after this method
    // has returned. Any response other than 1, or an empty selection, ends the import without a
    // message.
    panel->beginWithCompletionHandler([panel](long response) {
        if (response != 1 || panel->URLs().empty())
            return;
        const std::optional<QByteArray> bytes = platform::FileSystem::readFile(panel->URLs().front().path());
        // An unreadable file becomes an empty optional. The parser is called all the same, so
        // dealing with absent text is its task.
        std::optional<QString> text = bytes ? platform::strings::decodeUtf8(*bytes) : std::nullopt;
        std::make_shared<KQParserOPML>()->parseOPMLAndCreateDocument(text);
    });
}

void KQMenuHelperController::pushOpenDrafts(const platform::ObjectPtr&)
{
    // Made when missing, so the desktop has a folder to show.
    const platform::Url folder = KQDraftsController::createDaftsFolderIfNecessary();
    // The creating call hands back a URL and no success flag, so the directory itself is checked.
    // This tells a folder that could not be made from one that exists but will not open, each with
    // its own message.
    if (!platform::FileSystem::isDirectory(folder.path())) {
        reportFailure(localized(QStringLiteral("The Drafts folder could not be created.")), folder.path());
        return;
    }
    if (!platform::Workspace::sharedWorkspace().openURL(folder))
        reportFailure(localized(QStringLiteral("The Drafts folder could not be opened.")), folder.path());
}

void KQMenuHelperController::pushHelp(const platform::ObjectPtr&)
{
    if (parts_.showGettingStarted) {
        parts_.showGettingStarted();
        return;
    }
    if (!productWindowController_)
        return;
    // The window is shown first, then the getting-started steps are requested from the same
    // controller.
    productWindowController_->showWindow();
    productWindowController_->showGettingStartedWindow();
}

void KQMenuHelperController::pushWebsite(const platform::ObjectPtr&)
{
    openWebPage(WebsiteAddress);
}

void KQMenuHelperController::pushSupport(const platform::ObjectPtr&)
{
    openWebPage(SupportAddress);
}

void KQMenuHelperController::pushUsersGuide(const platform::ObjectPtr&)
{
    openWebPage(UsersGuideAddress);
}

bool KQMenuHelperController::openWebPage(const QString& address)
{
    const auto url = platform::Url::URLWithString(address);
    // A malformed address gives no URL and skips the opening, so it ends in the same alert as a
    // refused opening. The return value lets a caller react as well, but the user has already been
    // told by then.
    if (url && platform::Workspace::sharedWorkspace().openURL(*url))
        return true;
    reportFailure(localized(QStringLiteral("The web page could not be opened.")), address);
    return false;
}

// The message is the localized sentence; the detail is the untranslated path or address concerned.
void KQMenuHelperController::reportFailure(const QString& message, const QString& detail)
{
    platform::Alert alert;
    alert.setAlertStyle(platform::AlertStyle::Warning);
    alert.setMessageText(message);
    alert.setInformativeText(detail);
    alert.runModal();
}

const platform::ActionTable& KQMenuHelperController::actionTable() const
{
    // One table serves all instances, with the superclass table as parent. A command that takes a
    // sender is listed with a trailing colon, and showPrefsWindowSelectTabThemes, which takes
    // none, is listed without. A new command needs a row here to be reachable by name.
    static const platform::ActionTable table = platform::ActionTable::of<KQMenuHelperController>(
        &platform::Responder::actionTable(),
        {{"pushAboutKelquor:", &KQMenuHelperController::pushAboutKelquor},
         {"pushPreferences:", &KQMenuHelperController::pushPreferences},
         {"showPrefsWindowSelectTabThemes", &KQMenuHelperController::showPrefsWindowSelectTabThemes},
         {"pushImportOPML:", &KQMenuHelperController::pushImportOPML},
         {"pushOpenDrafts:", &KQMenuHelperController::pushOpenDrafts},
         {"pushHelp:", &KQMenuHelperController::pushHelp},
         {"pushWebsite:", &KQMenuHelperController::pushWebsite},
         {"pushSupport:", &KQMenuHelperController::pushSupport},
         {"pushUsersGuide:", &KQMenuHelperController::pushUsersGuide},
         {"pushInstallMarker:", &KQMenuHelperController::pushInstallMarker}});
    return table;
}
