/*
 * Runs the platform's run loop, windows and popovers inside a Qt application. One process-wide
 * state object holds what start() sets up, and its presence is what counts as started. Window
 * changes reach the mirror through the current observer; it creates a desktop window at the first
 * showing, syncs it on later changes and drops it when the platform window goes. Observers are
 * registered as raw pointers, so stop() unhooks each one before destroying what it points to.
 * Failures held by the pump come out of exec() and processEventsUntil().
 */
#include "host/qt/QtHost.h"

#include "host/qt/HostAccessibility.h"
#include "host/qt/HostBridges.h"
#include "host/qt/HostDrag.h"
#include "host/qt/HostMenuBar.h"
#include "host/qt/HostPopovers.h"
#include "host/qt/HostWindow.h"
#include "host/qt/QtRunLoopDriver.h"
#include "host/qt/RunLoopPump.h"
#include "host/qt/ScreenGeometry.h"
#include "platform/core/runtime/Clock.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/views/Window.h"
#include "platform/ui/views/WindowHostObserver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <map>
#include <memory>

namespace host {

namespace {

using Change = platform::WindowHostObserver::Change;

// Keeps one desktop window per platform window that has shown.
class WindowMirror : public platform::WindowHostObserver {
public:
    // A desktop window that is already gone has left a null QPointer behind, and deleting null
    // does nothing.
    ~WindowMirror() override
    {
        for (auto& [window, host] : windows_)
            delete host.data();
    }

    // Changes to a window without a desktop window are dropped until a visibility change finds it
    // visible; that one creates the desktop window.
    void windowChanged(platform::Window& window, Change change) override
    {
        if (change == Change::Destroyed) {
            auto it = windows_.find(&window);
            if (it == windows_.end())
                return;
            // The pointer is copied out because erase() destroys the map's own. The entry goes
            // before hide(), so a lookup made while hiding no longer finds the dying window.
            QPointer<HostWindow> host = it->second;
            windows_.erase(it);
            if (host) {
                host->hide();
                host->deleteLater();  // it may be handling the event that let the window go
            }
            return;
        }
        HostWindow* host = find(&window);
        if (!host) {
            if (change != Change::Visibility || !window.isVisible())
                return;
            // The lock gives null for a window that no shared_ptr owns or that is already being
            // destroyed; such a window gets no desktop window.
            auto shared = std::dynamic_pointer_cast<platform::Window>(window.weak_from_this().lock());
            if (!shared)
                return;
            host = new HostWindow(shared);
            // find() also answers null for an entry whose desktop window was deleted, so this may
            // overwrite a stale entry as well as add a new one.
            windows_[&window] = host;
            if (!window.isSheet() && (window.styleMask() & platform::WindowStyleMask::Titled) && HostMenuBar::mainMenu())
                host->setMenuBar(new HostMenuBar);
            return;
        }
        switch (change) {
        case Change::Visibility:
            host->syncFlags();  // a window may show again as a sheet
            host->syncVisibility();
            break;
        case Change::Frame: host->syncFrame(); break;
        case Change::Title: host->syncTitle(); break;
        case Change::Style:
        case Change::Level:
            host->syncFlags();
            host->syncFrame();
            break;
        case Change::Alpha: host->syncOpacity(); break;
        case Change::Key: host->syncKey(); break;
        // Handled at the top; listed so that the switch names this value too.
        case Change::Destroyed: break;
        }
    }

    void windowNeedsDisplay(platform::Window& window, platform::Rect rect) override
    {
        if (HostWindow* host = find(&window))
            host->invalidate(rect);
    }

    // Null means either that the window has no entry or that its desktop window has been deleted.
    HostWindow* find(const platform::Window* window) const
    {
        auto it = windows_.find(window);
        return it == windows_.end() ? nullptr : it->second.data();
    }

    // A linear search that dereferences the keys, so an entry has to leave the map through the
    // Destroyed change while its window is still alive.
    HostWindow* findNumber(long number) const
    {
        for (auto& [window, host] : windows_)
            if (window->windowNumber() == number)
                return host.data();
        return nullptr;
    }

    void refreshMenus()
    {
        for (auto& [window, host] : windows_)
            if (host)
                if (auto* bar = host->findChild<HostMenuBar*>())
                    bar->refresh();
    }

private:
    // The keys own nothing and serve as identity; the QPointer turns null by itself when a desktop
    // window is deleted elsewhere.
    std::map<const platform::Window*, QPointer<HostWindow>> windows_;
};

// Everything that lives from one start() to the matching stop().
struct HostState {
    std::unique_ptr<WindowMirror> mirror;
    std::unique_ptr<HostPopovers> popovers;
    std::unique_ptr<RunLoopPump> pump;
    quint64 eventEndObserver = 0;
    // These connections have no receiver object that would end them, so stop() has to cut them by
    // handle.
    QList<QMetaObject::Connection> connections;
};

// Returns the pointer by reference, so that start() can fill it and stop() can empty it; null
// means not started.
std::unique_ptr<HostState>& hostState()
{
    static std::unique_ptr<HostState> state;
    return state;
}

// Throws the failure the pump kept, now that control is back outside Qt's event loop, which
// exceptions must not cross. Does nothing when the host is not started.
void rethrowFailure()
{
    auto& s = hostState();
    if (s && s->pump)
        if (auto failure = s->pump->takeFailure())
            std::rethrow_exception(failure);
}

void watchScreens(HostState& s)
{
    auto* app = qApp;
    auto publish = [] { ScreenGeometry::publishScreens(); };
    // Holding the state by reference works because start() moves only the unique_ptr, not the
    // object, and stop() disconnects before the object is freed.
    auto watch = [&s, publish](QScreen* screen) {
        s.connections << QObject::connect(screen, &QScreen::availableGeometryChanged, publish)
                            << QObject::connect(screen, &QScreen::geometryChanged, publish);
    };
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
    // A screen that arrives later needs its own geometry connections before the list is published
    // again.
    s.connections << QObject::connect(app, &QGuiApplication::screenAdded, [watch, publish](QScreen* screen) {
        watch(screen);
        publish();
    });
    s.connections << QObject::connect(app, &QGuiApplication::screenRemoved, publish)
                        << QObject::connect(app, &QGuiApplication::primaryScreenChanged, publish);
    publish();
}

}  // namespace

void QtHost::start()
{
    start(Options{});
}

void QtHost::start(const Options& options)
{
    // A second start() changes nothing, and its options are ignored.
    if (hostState())
        return;
    auto state = std::make_unique<HostState>();
    auto& loop = platform::RunLoop::main();
    // Clock and driver go together; without this option the loop keeps the ones it has.
    if (options.realClock) {
        loop.setClock(std::make_shared<platform::RealClock>());
        loop.setDriver(std::make_unique<QtRunLoopDriver>());
    }
    watchScreens(*state);
    state->mirror = std::make_unique<WindowMirror>();
    platform::WindowHostObserver::setCurrent(state->mirror.get());
    state->pump = std::make_unique<RunLoopPump>();
    // Taken before the state is moved away below. The observer uses this raw pointer, so stop()
    // removes the observer before it destroys the mirror.
    WindowMirror* mirror = state->mirror.get();
    state->eventEndObserver = loop.addEventEndObserver([mirror] {
        mirror->refreshMenus();
        if (platform::Application::sharedApplication().isTerminated())
            QCoreApplication::quit();
    });
    // The application is active while one of its windows is.
    state->connections << QObject::connect(qApp, &QGuiApplication::applicationStateChanged, [](Qt::ApplicationState s) {
        // Only ApplicationActive counts as active; inactive, hidden and suspended all switch it
        // off.
        platform::Application::dispatchEvent(
            [s] { platform::Application::sharedApplication().setActive(s == Qt::ApplicationActive); });
    });
    state->popovers = std::make_unique<HostPopovers>();
    platform::PopoverHostObserver::setCurrent(state->popovers.get());
    HostAccessibility::install();
    // Stored before the visible windows are replayed, so that hostWindowFor() already works for
    // code that runs while they are created.
    hostState() = std::move(state);
    // Windows already on screen show now.
    for (const auto& window : platform::Application::sharedApplication().windows())
        if (window->isVisible())
            mirror->windowChanged(*window, Change::Visibility);
    installHostBridges();
}

void QtHost::stop()
{
    auto& state = hostState();
    if (!state)
        return;
    // The bridges were installed last and go first, while the rest of the host still stands.
    removeHostBridges();
    HostAccessibility::remove();
    HostDrag::reset();
    auto& loop = platform::RunLoop::main();
    loop.removeEventEndObserver(state->eventEndObserver);
    for (const auto& c : state->connections)
        QObject::disconnect(c);
    platform::PopoverHostObserver::setCurrent(nullptr);
    state->popovers.reset();
    platform::WindowHostObserver::setCurrent(nullptr);
    state->pump.reset();
    state->mirror.reset();
    loop.setDriver(nullptr);
    // The reference names the static itself, so from here isStarted() answers false and start()
    // may run again.
    state.reset();
    // Windows deleted later go now, before anything else can reach them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool QtHost::isStarted()
{
    return hostState() != nullptr;
}

// A kept failure is thrown once the loop has ended, and the exit code is then lost to the caller.
int QtHost::exec()
{
    const int code = QApplication::exec();
    rethrowFailure();
    return code;
}

// Each pass rethrows a failure, tests the condition, then waits for events. With 0 ms the
// condition is tested but no events are processed. An empty condition spins for the whole time and
// answers false.
bool QtHost::processEventsUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    for (;;) {
        rethrowFailure();
        if (condition && condition())
            return true;
        const qint64 left = timeoutMs - elapsed.elapsed();
        if (left <= 0)
            return condition && condition();
        // The timer bounds the wait for the next event.
        QTimer guard;
        // WaitForMoreEvents could block with no event coming; this timer supplies one. With 200 ms
        // left the wait is at most about 10 ms, with 4 ms left about 4, so a condition that
        // changes without an event is still noticed.
        guard.setSingleShot(true);
        guard.start(int(std::min<qint64>(left, 10)));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        // processEvents() does not carry out deleteLater() by itself, so windows let go during
        // this pass are deleted here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Also null while the host is not started.
HostWindow* QtHost::hostWindowFor(const platform::Window* window)
{
    auto& s = hostState();
    return s && s->mirror ? s->mirror->find(window) : nullptr;
}

HostWindow* QtHost::hostWindowForNumber(long number)
{
    auto& s = hostState();
    return s && s->mirror ? s->mirror->findNumber(number) : nullptr;
}

}  // namespace host
