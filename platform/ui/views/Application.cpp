/*
 * Runs the application's shared state: launch, queued URLs, the window lists, key and main window,
 * activation, action routing and termination. Windows register as raw pointers and are reordered
 * in onScreen_, front first, from which a new key window is picked when the old one leaves. Launch
 * and activation changes tell the delegate before posting the matching notification. Actions
 * without a target are searched for from the key window outwards, and validation uses the same
 * search. URLs wait in a queue until launch is done and a handler is set.
 */
#include "platform/ui/views/Application.h"

#include "platform/core/base/TestReset.h"
#include "platform/core/runtime/NotificationCenter.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/ui/views/Window.h"
#include "platform/ui/views/WindowController.h"

#include <algorithm>

namespace platform {

const QString Application::WillFinishLaunchingNotification = QStringLiteral("NSApplicationWillFinishLaunchingNotification");
const QString Application::DidFinishLaunchingNotification = QStringLiteral("NSApplicationDidFinishLaunchingNotification");
const QString Application::WillBecomeActiveNotification = QStringLiteral("NSApplicationWillBecomeActiveNotification");
const QString Application::DidBecomeActiveNotification = QStringLiteral("NSApplicationDidBecomeActiveNotification");
const QString Application::WillResignActiveNotification = QStringLiteral("NSApplicationWillResignActiveNotification");
const QString Application::DidResignActiveNotification = QStringLiteral("NSApplicationDidResignActiveNotification");
const QString Application::WillTerminateNotification = QStringLiteral("NSApplicationWillTerminateNotification");

namespace {

// Turns a listed raw pointer into an owning one. The window must still exist, as it is
// dereferenced; the result is null once its last owner has let go, for instance during its
// destructor.
std::shared_ptr<Window> lock(Window* w)
{
    return w ? std::dynamic_pointer_cast<Window>(w->weak_from_this().lock()) : nullptr;
}

// The lambda only runs at a reset, so registering it does not create the application during static
// initialisation.
[[maybe_unused]] const bool resetsForTesting = TestReset::add([] { Application::sharedApplication().resetForTesting(); });

}  // namespace

std::shared_ptr<Application> Application::shared()
{
    static std::shared_ptr<Application> app(new Application);
    return app;
}

Application& Application::sharedApplication()
{
    return *shared();
}

// ---- launch ----

void Application::finishLaunching()
{
    // Makes a second call harmless: the delegate and observers hear of a launch once.
    if (launched_)
        return;
    auto d = delegate();
    if (d)
        d->applicationWillFinishLaunching(this);
    NotificationCenter::defaultCenter().postNotification(WillFinishLaunchingNotification, this);
    // Set only after the "will" callbacks, so a URL delivered during them stays in the queue until
    // the flush below.
    launched_ = true;
    if (d)
        d->applicationDidFinishLaunching(this);
    NotificationCenter::defaultCenter().postNotification(DidFinishLaunchingNotification, this);
    // A launch that opens something does not ask for an untitled document.
    const bool opensSomething = !pendingURLs_.isEmpty();
    // Must follow the check above, because flushing empties the queue. Without a handler the URLs
    // stay queued and still hold back the untitled document.
    flushURLEvents();
    if (!opensSomething && (!d || d->applicationShouldOpenUntitledFile(this))) {
        // The delegate gets the first chance to open the document; untitledOpener_ runs only if
        // there is no delegate or it returns false.
        if (!(d && d->applicationOpenUntitledFile(this)) && untitledOpener_)
            untitledOpener_();
    }
}

void Application::reopen()
{
    bool visible = false;
    for (Window* w : windows_)
        visible = visible || w->isVisible();
    auto d = delegate();
    // The delegate is asked even when windows are visible, and false from it ends the reopen.
    // Without a delegate the default steps apply.
    if (d && !d->applicationShouldHandleReopen_hasVisibleWindows(this, visible))
        return;
    if (!visible && (!d || d->applicationShouldOpenUntitledFile(this))) {
        if (!(d && d->applicationOpenUntitledFile(this)) && untitledOpener_)
            untitledOpener_();
    }
}

// ---- URL events ----

void Application::setURLEventHandler(std::function<void(const QString&)> handler)
{
    urlHandler_ = std::move(handler);
    // URLs that arrived after launch but before any handler are delivered now.
    if (launched_)
        flushURLEvents();
}

void Application::deliverURLEvent(const QString& url)
{
    pendingURLs_.append(url);
    if (launched_)
        flushURLEvents();
}

void Application::flushURLEvents()
{
    if (!urlHandler_)
        return;
    // The queue is copied and emptied before delivery, so a URL that arrives while a handler runs
    // is neither lost nor delivered twice.
    const QStringList urls = pendingURLs_;
    pendingURLs_.clear();
    for (const QString& url : urls) {
        // The closure owns a copy of the handler, so replacing urlHandler_ does not affect a
        // delivery already handed over.
        auto handler = urlHandler_;
        RunLoop::main().deliverInput([handler, url] { handler(url); });
    }
}

// ---- windows ----

void Application::windowCreated(Window* window)
{
    // The list does not own the window; windowDestroyed() must be called before the pointer goes
    // stale.
    windows_.push_back(window);
}

void Application::windowDestroyed(Window* window)
{
    // The pointer has to leave all three lists, as each is later walked and dereferenced.
    windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
    onScreen_.erase(std::remove(onScreen_.begin(), onScreen_.end(), window), onScreen_.end());
    hiddenOnDeactivate_.erase(std::remove(hiddenOnDeactivate_.begin(), hiddenOnDeactivate_.end(), window),
                              hiddenOnDeactivate_.end());
}

std::vector<std::shared_ptr<Window>> Application::windows() const
{
    std::vector<std::shared_ptr<Window>> out;
    for (Window* w : windows_)
        if (auto p = lock(w))
            out.push_back(p);
    return out;
}

std::vector<std::shared_ptr<Window>> Application::orderedWindows() const
{
    std::vector<std::shared_ptr<Window>> out;
    for (Window* w : onScreen_)
        if (auto p = lock(w))
            out.push_back(p);
    return out;
}

std::shared_ptr<Window> Application::windowWithWindowNumber(long number) const
{
    return Window::windowWithNumber(number);
}

void Application::orderWindowFront(Window* window)
{
    // Removing first keeps a window in the list at most once: bringing C forward in A, B, C gives
    // C, A, B.
    onScreen_.erase(std::remove(onScreen_.begin(), onScreen_.end(), window), onScreen_.end());
    onScreen_.insert(onScreen_.begin(), window);
}

void Application::orderWindowBack(Window* window)
{
    onScreen_.erase(std::remove(onScreen_.begin(), onScreen_.end(), window), onScreen_.end());
    onScreen_.push_back(window);
}

void Application::orderWindowOut(Window* window)
{
    onScreen_.erase(std::remove(onScreen_.begin(), onScreen_.end(), window), onScreen_.end());
    // Only a window that was key or main needs a successor; ordering out another one leaves both
    // roles alone.
    if (keyWindow_.lock().get() == window || mainWindow_.lock().get() == window)
        chooseNewKeyWindow(window);
}

void Application::setKeyWindow(Window* window)
{
    auto old = keyWindow_.lock();
    if (old.get() == window)
        return;
    // The new key window is stored before the callbacks, so code they run already sees it. old is
    // a shared pointer and keeps the previous window alive through its own callback. A null window
    // just clears the role.
    keyWindow_ = lock(window);
    if (old)
        old->resignKeyWindow();
    if (window)
        window->becomeKeyWindow();
}

void Application::setMainWindow(Window* window)
{
    auto old = mainWindow_.lock();
    if (old.get() == window)
        return;
    // Same order as for the key window: store first, then tell the old window, then the new one.
    mainWindow_ = lock(window);
    if (old)
        old->resignMainWindow();
    if (window)
        window->becomeMainWindow();
}

void Application::chooseNewKeyWindow(Window* leaving)
{
    Window* next = nullptr;
    // Takes the frontmost visible window that can become key, skipping the one leaving.
    for (Window* w : onScreen_)
        if (w != leaving && w->isVisible() && w->canBecomeKeyWindow()) {
            next = w;
            break;
        }
    if (keyWindow_.lock().get() == leaving)
        setKeyWindow(next);
    // The same candidate is used for main. If it cannot be main the role is left empty; windows
    // further back are not tried.
    if (mainWindow_.lock().get() == leaving)
        setMainWindow(next && next->canBecomeMainWindow() ? next : nullptr);
}

// ---- activation ----

void Application::activateIgnoringOtherApps(bool)
{
    // Counts requests even when the application is already active and setActive() returns at once.
    ++activationRequests_;
    setActive(true);
}

void Application::setActive(bool active)
{
    if (active_ == active)
        return;
    auto d = delegate();
    auto& center = NotificationCenter::defaultCenter();
    if (active) {
        if (d)
            d->applicationWillBecomeActive(this);
        center.postNotification(WillBecomeActiveNotification, this);
        active_ = true;
        // Works on a copy because ordering a window front can lead to changes in the lists while
        // the loop runs.
        const std::vector<Window*> returning = hiddenOnDeactivate_;
        hiddenOnDeactivate_.clear();
        for (Window* w : returning)
            w->orderFront();
        if (d)
            d->applicationDidBecomeActive(this);
        center.postNotification(DidBecomeActiveNotification, this);
    } else {
        if (d)
            d->applicationWillResignActive(this);
        center.postNotification(WillResignActiveNotification, this);
        active_ = false;
        // A copy again, since ordering out removes windows from onScreen_, which would upset a
        // loop over it.
        const std::vector<Window*> shown = onScreen_;
        for (Window* w : shown)
            if (w->hidesOnDeactivate() && w->isVisible()) {
                // Remembered so that the next activation brings back just the windows hidden here,
                // not those the user had closed.
                hiddenOnDeactivate_.push_back(w);
                w->orderOut();
            }
        if (d)
            d->applicationDidResignActive(this);
        center.postNotification(DidResignActiveNotification, this);
    }
}

ObjectPtr Application::dockMenu()
{
    auto d = delegate();
    return d ? d->applicationDockMenu(this) : nullptr;
}

// ---- actions ----

std::shared_ptr<Responder> Application::targetForAction(const QString& action,
                                                        const std::shared_ptr<Responder>& target,
                                                        const ObjectPtr&) const
{
    // An explicit target is final: if it does not respond the result is null, with no search along
    // the chain.
    if (target)
        return target->respondsToAction(action) ? target : nullptr;
    // Shared by the whole search, so a responder reachable from both windows, or by several
    // routes, is asked once.
    std::vector<const Responder*> visited;
    auto tryOne = [&](const std::shared_ptr<Responder>& r) -> bool {
        if (!r || std::find(visited.begin(), visited.end(), r.get()) != visited.end())
            return false;
        visited.push_back(r.get());
        return r->respondsToAction(action);
    };
    auto walkWindow = [&](const std::shared_ptr<Window>& w) -> std::shared_ptr<Responder> {
        if (!w)
            return nullptr;
        // The chain from the first responder up to the window and beyond.
        for (auto r = w->firstResponder(); r; r = r->nextResponder()) {
            // Whatever lies above a responder already seen was tried before, so the walk can stop;
            // this also ends a chain that loops back on itself.
            if (std::find(visited.begin(), visited.end(), r.get()) != visited.end())
                break;
            if (tryOne(r))
                return r;
        }
        // Delegate, window controller and document come after the chain, so a view or window that
        // responds wins over them. Those that are not responders become null in the cast and are
        // skipped.
        if (auto d = std::dynamic_pointer_cast<Responder>(w->delegate()); tryOne(d))
            return d;
        if (auto controller = w->windowController()) {
            if (tryOne(controller))
                return controller;
            if (auto doc = std::dynamic_pointer_cast<Responder>(controller->document()); tryOne(doc))
                return doc;
        }
        return nullptr;
    };
    // The key window goes before the main one; the application and then its delegate are the last
    // resort.
    if (auto r = walkWindow(keyWindow()))
        return r;
    if (auto r = walkWindow(mainWindow()))
        return r;
    auto self = std::const_pointer_cast<Application>(std::dynamic_pointer_cast<const Application>(
        std::static_pointer_cast<const Object>(weak_from_this().lock())));
    if (tryOne(self))
        return self;
    if (auto d = std::dynamic_pointer_cast<Responder>(delegate()); tryOne(d))
        return d;
    return nullptr;
}

bool Application::validateUserInterfaceItem(const ValidatedUserInterfaceItem* item,
                                            const std::shared_ptr<Responder>& target) const
{
    if (!item)
        return false;
    auto r = targetForAction(item->action(), target, nullptr);
    // Asks the responder that would receive the action, so an item is valid only if something
    // handles it and that object agrees.
    return r && r->validateUserInterfaceItem(item);
}

bool Application::sendAction(const QString& action, const std::shared_ptr<Responder>& target, const ObjectPtr& sender)
{
    auto r = targetForAction(action, target, sender);
    // True needs both a responder and its own report that it performed the action.
    return r && r->performAction(action, sender);
}

// ---- events and termination ----

void Application::dispatchEvent(const std::function<void()>& event)
{
    RunLoop::main().dispatchEvent(event);
}

void Application::endEvent()
{
    RunLoop::main().endEvent();
}

void Application::terminate(const ObjectPtr&)
{
    auto d = delegate();
    // Any reply other than Now stops here, before observers or the delegate hear of a termination.
    if (d && d->applicationShouldTerminate(this) != TerminateReply::Now)
        return;
    NotificationCenter::defaultCenter().postNotification(WillTerminateNotification, this);
    if (d)
        d->applicationWillTerminate(this);
    // Only records the outcome; nothing in this method ends the process.
    terminated_ = true;
}

void Application::resetForTesting()
{
    delegate_.reset();
    launched_ = false;
    terminated_ = false;
    active_ = false;
    activationRequests_ = 0;
    windows_.clear();
    onScreen_.clear();
    hiddenOnDeactivate_.clear();
    // Cleared directly instead of through the setters, so no window gets a resign callback during
    // a reset.
    keyWindow_.reset();
    mainWindow_.reset();
    mainMenu_.reset();
    urlHandler_ = nullptr;
    pendingURLs_.clear();
    untitledOpener_ = nullptr;
}

}  // namespace platform
