#pragma once

#include "platform/ui/views/Screen.h"

#include <memory>
#include <optional>
#include <vector>

namespace platform {

class UndoManager;
class Window;

// What a window tells its delegate, in the original order (see Window).
class WindowDelegate {
public:
    virtual ~WindowDelegate() = default;
    virtual void windowWillStartLiveResize(Window* /*window*/) {}
    virtual void windowDidEndLiveResize(Window* /*window*/) {}
    virtual void windowDidResize(Window* /*window*/) {}
    virtual void windowDidBecomeKey(Window* /*window*/) {}
    virtual void windowDidResignKey(Window* /*window*/) {}
    virtual void windowDidBecomeMain(Window* /*window*/) {}
    virtual void windowDidResignMain(Window* /*window*/) {}
    virtual bool windowShouldClose(Window* /*window*/) { return true; }
    virtual void windowWillClose(Window* /*window*/) {}
    virtual void windowWillEnterFullScreen(Window* /*window*/) {}
    virtual void windowDidEnterFullScreen(Window* /*window*/) {}
    virtual void windowWillExitFullScreen(Window* /*window*/) {}
    virtual void windowDidExitFullScreen(Window* /*window*/) {}
    virtual void windowWillEnterVersionBrowser(Window* /*window*/) {}
    virtual void windowDidExitVersionBrowser(Window* /*window*/) {}
    // Nothing: the window takes the standard full-screen transition.
    virtual std::optional<std::vector<std::shared_ptr<Window>>> customWindowsToEnterFullScreenForWindow(Window*)
    {
        return std::nullopt;
    }
    virtual void window_startCustomAnimationToEnterFullScreenOnScreen_withDuration(Window* /*window*/,
                                                                                   const Screen& /*screen*/,
                                                                                   double /*duration*/)
    {
    }
    // Null: ask the document.
    virtual std::shared_ptr<UndoManager> windowWillReturnUndoManager(Window* /*window*/) { return nullptr; }
};

}  // namespace platform
