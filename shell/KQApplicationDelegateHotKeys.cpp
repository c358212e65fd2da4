#include "shell/KQApplicationDelegate.h"

#include "foundation/KQAppPrefsController.h"
#include "platform/core/base/Log.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/workspace/HotKeyRegistry.h"

namespace {

// Ctrl+Alt+O on this desktop: the O key with the Command and Option bits.
constexpr unsigned HotKeyCode = 31;
constexpr unsigned HotKeyModifiers = platform::HotKeyModifier::CmdKey | platform::HotKeyModifier::OptionKey;
constexpr platform::EventHotKeyID HotKeyID{0x68746b31, 1};  // 'htk1', 1

}  // namespace

void KQApplicationDelegate::registerGlobalHotKey()
{
    // Registered whatever the preferences say: they are read on each press.
    auto& registry = platform::HotKeyRegistry::shared();
    hotKeyRef_ = registry.registerEventHotKey(HotKeyCode, HotKeyModifiers, HotKeyID, [](platform::EventHotKeyID id) {
        if (id.id == HotKeyID.id)
            openDraftsMenuCheckShortcutActive(true);
    });
    if (!registry.isBound(hotKeyRef_))
        platform::log(QStringLiteral("global shortcut not available: the desktop offers no shortcut service, so "
                                     "Ctrl+Alt+O does not reach Kelquor"));
}

bool KQApplicationDelegate::desktopRefusedGlobalShortcut() const
{
    return hotKeyRef_ && !platform::HotKeyRegistry::shared().isBound(hotKeyRef_);
}

void KQApplicationDelegate::openDraftsMenuCheckShortcutActive(bool check)
{
    auto prefs = KQAppPrefsController::sharedController();
    const bool shortcutEnabled = prefs->getPrefBoolForKey(QStringLiteral("enableGlobalShortcut"));
    const bool showMenuitem = prefs->getPrefBoolForKey(QStringLiteral("showMenuitem"));
    if (check && !shortcutEnabled)
        return;
    auto& app = platform::Application::sharedApplication();
    app.activateIgnoringOtherApps(true);
    if (!showMenuitem)
        return;
    auto delegate = std::dynamic_pointer_cast<KQApplicationDelegate>(app.delegate());
    if (!delegate)
        return;
    // The preference may have been switched on behind the application's
    // back, before any icon was made.
    if (auto fastAccess = delegate->menuHomeController())
        fastAccess->leftButtonHandler();
    delegate->closeOverviewWindow();
}
