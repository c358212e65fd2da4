/*
 * Creates the desktop bridges and plugs them into the platform's shared services. The clipboard,
 * appearance and status bar bridges are owned here, while the rest are handed over as shared
 * pointers. The stored Bridges also marks the installed state, so repeated calls to install or
 * remove do nothing.
 */
#include "host/qt/HostBridges.h"

#include "host/qt/QtAppearance.h"
#include "host/qt/QtClipboardBridge.h"
#include "host/qt/QtHotKeyBinder.h"
#include "host/qt/QtInteractionPresenter.h"
#include "host/qt/QtPrinterSpool.h"
#include "host/qt/QtStatusBar.h"
#include "host/qt/QtWorkspace.h"
#include "platform/ui/interaction/InteractionBroker.h"
#include "platform/ui/workspace/HotKeyRegistry.h"
#include "platform/ui/workspace/Workspace.h"

#include <memory>

namespace {

struct Bridges {
    std::unique_ptr<host::QtClipboardBridge> clipboard;
    std::unique_ptr<host::QtAppearance> appearance;
    std::unique_ptr<host::QtStatusBar> statusBar;
};

// Null until installation; returned by reference so that callers can fill or reset it.
std::unique_ptr<Bridges>& installed()
{
    static std::unique_ptr<Bridges> bridges;
    return bridges;
}

}  // namespace

void installHostBridges()
{
    if (installed())
        return;
    auto bridges = std::make_unique<Bridges>();
    bridges->clipboard = std::make_unique<host::QtClipboardBridge>();
    bridges->appearance = std::make_unique<host::QtAppearance>();
    bridges->statusBar = std::make_unique<host::QtStatusBar>();
    auto spool = std::make_shared<host::QtPrinterSpool>();
    platform::PrintSpooler::setShared(spool);
    // The dialogs get the spool's own printer, so both work with the same one.
    platform::InteractionBroker::shared().setPresenter(std::make_shared<host::QtInteractionPresenter>(spool->printer()));
    platform::Workspace::sharedWorkspace().setHost(std::make_shared<host::QtWorkspace>());
    platform::HotKeyRegistry::shared().setBinder(std::make_shared<host::QtHotKeyBinder>());
    installed() = std::move(bridges);
}

void removeHostBridges()
{
    if (!installed())
        return;
    // Undoes the installation in reverse order, detaching the shared services before the owned
    // bridges are destroyed.
    platform::HotKeyRegistry::shared().setBinder(nullptr);
    platform::Workspace::sharedWorkspace().setHost(nullptr);
    platform::InteractionBroker::shared().setPresenter(nullptr);
    platform::PrintSpooler::setShared(nullptr);
    installed().reset();
}
