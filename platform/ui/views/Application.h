#pragma once

#include "platform/ui/views/ApplicationDelegate.h"
#include "platform/ui/views/Responder.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class Application;
class Window;

// The application object: windows, key and main window, activation, the
// launch sequence, URL events and nil-targeted actions. One per process.
class Application : public Responder {
public:
    static const QString WillFinishLaunchingNotification;
    static const QString DidFinishLaunchingNotification;
    static const QString WillBecomeActiveNotification;
    static const QString DidBecomeActiveNotification;
    static const QString WillResignActiveNotification;
    static const QString DidResignActiveNotification;
    static const QString WillTerminateNotification;

    static Application& sharedApplication();
    static std::shared_ptr<Application> shared();
    QString className() const override { return QStringLiteral("NSApplication"); }

    // Held weakly, as the original does.
    std::shared_ptr<ApplicationDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ApplicationDelegate>& delegate) { delegate_ = delegate; }

    // Launch: will finish launching, (main menu in place), did finish
    // launching, then the queued URL events; when none was queued, the
    // untitled-file question. Runs once.
    void finishLaunching();
    bool isLaunched() const { return launched_; }
    bool isRunning() const { return launched_ && !terminated_; }
    // Reopen (the launcher icon clicked again).
    void reopen();
    // What opens an untitled document when the delegate does not (the
    // document controller installs it).
    void setUntitledDocumentOpener(std::function<void()> opener) { untitledOpener_ = std::move(opener); }

    // URL events ("GURL"): delivered to the handler on the main run loop;
    // queued until launching has finished and a handler exists.
    void setURLEventHandler(std::function<void(const QString& url)> handler);
    void deliverURLEvent(const QString& url);

    // Windows in creation order, and those on screen front to back.
    std::vector<std::shared_ptr<Window>> windows() const;
    std::vector<std::shared_ptr<Window>> orderedWindows() const;
    std::shared_ptr<Window> keyWindow() const { return keyWindow_.lock(); }
    std::shared_ptr<Window> mainWindow() const { return mainWindow_.lock(); }
    std::shared_ptr<Window> windowWithWindowNumber(long number) const;

    // Activation.
    bool isActive() const { return active_; }
    void activateIgnoringOtherApps(bool flag);
    int activationRequestCount() const { return activationRequests_; }
    // Becomes or resigns active, with the will/did notifications and the
    // delegate messages; windows that hide on deactivate go and come back.
    void setActive(bool active);
    void deactivate() { setActive(false); }

    // Menus: kept as objects; the menu classes live with the controls.
    ObjectPtr mainMenu() const { return mainMenu_; }
    void setMainMenu(const ObjectPtr& menu) { mainMenu_ = menu; }
    ObjectPtr dockMenu();

    // Actions: the target when given, else the first responder chain of the
    // key window (views, window, its delegate, controller and document), the
    // main window's likewise, then the application and its delegate.
    bool sendAction(const QString& action, const std::shared_ptr<Responder>& target, const ObjectPtr& sender);
    std::shared_ptr<Responder> targetForAction(const QString& action, const std::shared_ptr<Responder>& target,
                                               const ObjectPtr& sender) const;
    // Whether a menu item or control for the action is enabled: there is a
    // target and it validates the item.
    bool validateUserInterfaceItem(const ValidatedUserInterfaceItem* item, const std::shared_ptr<Responder>& target) const;

    // Event boundaries (the run loop's): one top-level event, and the end of
    // work done outside any event.
    static void dispatchEvent(const std::function<void()>& event);
    static void endEvent();

    void terminate(const ObjectPtr& sender = nullptr);
    bool isTerminated() const { return terminated_; }

    // Back to a fresh, not yet launched application (tests); windows still
    // alive are no longer listed.
    void resetForTesting();

private:
    friend class Window;
    Application() = default;
    void windowCreated(Window* window);
    void windowDestroyed(Window* window);
    void orderWindowFront(Window* window);
    void orderWindowBack(Window* window);
    void orderWindowOut(Window* window);
    void setKeyWindow(Window* window);
    void setMainWindow(Window* window);
    void chooseNewKeyWindow(Window* leaving);
    void flushURLEvents();

    std::weak_ptr<ApplicationDelegate> delegate_;
    bool launched_ = false;
    bool terminated_ = false;
    bool active_ = false;
    int activationRequests_ = 0;
    std::vector<Window*> windows_;
    std::vector<Window*> onScreen_;  // front first
    std::vector<Window*> hiddenOnDeactivate_;
    std::weak_ptr<Window> keyWindow_;
    std::weak_ptr<Window> mainWindow_;
    ObjectPtr mainMenu_;
    std::function<void(const QString&)> urlHandler_;
    QStringList pendingURLs_;
    std::function<void()> untitledOpener_;
};

}  // namespace platform
