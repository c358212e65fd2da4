#pragma once

#include "platform/ui/views/ApplicationDelegate.h"
#include "platform/ui/views/Responder.h"
#include "shell/KQURLHandler.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class KQDocument;
class KQDocumentController;
class KQMenuHelperController;
class KQProductWindowController;

namespace platform {
class Menu;
class Url;
}

// What the application does at launch and on reactivation, the launcher's
// menu, the status-bar item switch and the "kqoutline" URLs. The home
// window, the product window and the status-bar controller come from their
// own parts of the application; until they are given, their calls do
// nothing.
class KQApplicationDelegate : public platform::Responder, public platform::ApplicationDelegate {
public:
    static inline const QString SetupFinishedKey = QStringLiteral("KQSetupFinished-KQ3-Beta2");
    static constexpr quint64 DeviceIndependentFlagsMask = 0xFFFF0000;
    static constexpr quint64 ShiftKeyMask = 0x20000;

    // The home window as the delegate drives it.
    struct OverviewWindow {
        std::function<void()> show;  // made once, reloaded, activated and centred on every call
        std::function<void()> close;
        std::function<bool()> isVisible;
    };
    // The status-bar item's owner, made on first need and kept.
    class FastAccess {
    public:
        virtual ~FastAccess() = default;
        virtual void showMenulet() = 0;
        virtual void removeMenulet() = 0;
        virtual void closePopover() = 0;
        // Opens the popover, or closes it when open.
        virtual void leftButtonHandler() {}
    };
    struct Parts {
        OverviewWindow overview;
        std::function<std::shared_ptr<FastAccess>()> makeFastAccess;
        // The first run's product window: shown key, front and centred.
        std::function<void()> showProductWindow;
        // Sent to the product window a second after it shows.
        std::function<void()> introAnimation;
        std::function<void()> registerHotKeys;
    };

    // Makes the shared document controller, registers the document types
    // (documents get the outline editor) and the URL handler.
    KQApplicationDelegate();
    ~KQApplicationDelegate() override;
    static std::shared_ptr<KQApplicationDelegate> make();
    // The program's start: the delegate, the main menu and its helper, then
    // launching; the files and "kqoutline" URLs given are delivered right
    // after it, and a launch that carries one opens no untitled outline.
    // The delegate and helper live as long as the pointers returned.
    struct Launched {
        std::shared_ptr<KQApplicationDelegate> delegate;
        std::shared_ptr<KQMenuHelperController> helper;
    };
    static Launched launch(const QStringList& arguments);
    // A command-line argument or desktop request: a "kqoutline" URL goes to
    // the URL handler, a file path or file URL is opened, anything else is
    // ignored.
    void openArgument(const QString& argument);
    QString className() const override { return QStringLiteral("KQApplicationDelegate"); }

    void setParts(Parts parts) { parts_ = std::move(parts); }
    const std::shared_ptr<KQDocumentController>& documentController() const { return documentController_; }
    KQURLHandler& urlHandler() { return urlHandler_; }
    std::shared_ptr<KQDocument> lastMarkerDocument() const { return urlHandler_.lastMarkerDocument(); }
    std::shared_ptr<FastAccess> menuHomeController() const { return menuHomeController_; }
    // The first run's product window, kept once made.
    const std::shared_ptr<KQProductWindowController>& productWindowController() const
    {
        return productWindowController_;
    }

    // The application's life.
    bool applicationShouldOpenUntitledFile(platform::Application* app) override;
    void applicationDidFinishLaunching(platform::Application* app) override;
    platform::ObjectPtr applicationDockMenu(platform::Application* app) override;
    void applicationDidResignActive(platform::Application* app) override;
    platform::TerminateReply applicationShouldTerminate(platform::Application* app) override;

    void showOverviewWindow();
    void closeOverviewWindow();
    void pushShowOverview(const platform::ObjectPtr& sender);
    void newDocumentFromDockMenu();
    void displayMenuitem(bool show);
    void registerHotKeys();
    // The global hot key's work: with check, nothing while the preference
    // "enableGlobalShortcut" is off; else the application comes forward
    // and, while the tray icon is wanted, the popover opens or closes.
    static void openDraftsMenuCheckShortcutActive(bool check);
    // The hot key was registered and the desktop didn't take it (the
    // preferences tell the user).
    bool desktopRefusedGlobalShortcut() const;
    void handleURLEvent(const QString& url) { urlHandler_.handleURLEvent(url); }

    // What reaches the end of the responder chain: the document controller's
    // commands, the recent documents, closing, undo and quitting.
    void newDocument(const platform::ObjectPtr& sender);
    void openDocument(const platform::ObjectPtr& sender);
    void openRecentDocument(const platform::ObjectPtr& sender);
    void clearRecentDocuments(const platform::ObjectPtr& sender);
    void performClose(const platform::ObjectPtr& sender);
    void undo(const platform::ObjectPtr& sender);
    void redo(const platform::ObjectPtr& sender);
    void terminate(const platform::ObjectPtr& sender);
    bool validateUserInterfaceItem(const platform::ValidatedUserInterfaceItem* item) override;
    const platform::ActionTable& actionTable() const override;

private:
    static void showMarkerAlert();
    void registerGlobalHotKey();
    // Opens a document file; a failure is told in an alert.
    void openFile(const platform::Url& url);

    Parts parts_;
    std::shared_ptr<KQDocumentController> documentController_;
    std::shared_ptr<FastAccess> menuHomeController_;
    std::shared_ptr<KQProductWindowController> productWindowController_;
    KQURLHandler urlHandler_;
    bool terminating_ = false;
    quint64 hotKeyRef_ = 0;
};
