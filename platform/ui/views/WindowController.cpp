/*
 * Ties a controller to its window in both directions and loads that window on first demand.
 * Window() first attaches a window given at construction, then, if there is none and a nib name is
 * set, runs the load between the document's and the controller's own hooks. After a failed load
 * window_ stays null, so the next request tries again.
 */
#include "platform/ui/views/WindowController.h"

#include "platform/core/base/Log.h"
#include "platform/ui/views/InterfaceFile.h"
#include "platform/ui/views/Window.h"
#include "platform/ui/views/WindowDocument.h"

namespace platform {

WindowController::WindowController(const std::shared_ptr<Window>& window) : window_(window), pendingWindow_(true) {}

WindowController::~WindowController() = default;

std::shared_ptr<Window> WindowController::window()
{
    if (pendingWindow_) {
        // A window given to the constructor learns its controller now that
        // the controller is owned by a shared pointer.
        pendingWindow_ = false;
        if (window_)
            window_->setWindowController(sharedAs<WindowController>());
    }
    if (!window_ && !loading_ && !windowNibName_.isEmpty()) {
        auto doc = std::dynamic_pointer_cast<WindowDocument>(document());
        // Set before the hooks run, so a hook that calls window() gets null instead of starting a
        // second load.
        loading_ = true;
        windowWillLoad();
        if (doc)
            doc->windowControllerWillLoadWindow(this);
        loadWindow();
        loading_ = false;
        if (window_) {
            windowDidLoad();
            if (doc)
                doc->windowControllerDidLoadWindow(this);
        }
    }
    return window_;
}

void WindowController::setWindow(const std::shared_ptr<Window>& window)
{
    pendingWindow_ = false;
    // A window that already points at another controller keeps that link.
    if (window_ && window_->windowController().get() == this)
        window_->setWindowController(nullptr);
    window_ = window;
    if (window_)
        window_->setWindowController(sharedAs<WindowController>());
}

void WindowController::loadWindow()
{
    if (!InterfaceFile::hasBuilder(windowNibName_)) {
        log(QStringLiteral("Could not load the interface file \"") + windowNibName_ + QStringLiteral("\""));
        return;
    }
    ObjectPtr owner = owner_.lock();
    InterfaceFile::loadNamed(windowNibName_, owner ? owner : sharedAs<Object>());
}

void WindowController::showWindow(const ObjectPtr& sender)
{
    if (auto w = window())
        w->makeKeyAndOrderFront(sender);
}

void WindowController::close()
{
    // Uses window_ directly, since window() would load a window just to close it.
    if (window_)
        window_->close();
}

}  // namespace platform
