#pragma once

#include "platform/core/base/Geometry.h"

namespace platform {

class Window;

// What a desktop host needs to hear about windows so it can mirror them.
// Headless nobody listens; there is at most one listener, the host.
class WindowHostObserver {
public:
    enum class Change { Visibility, Frame, Title, Style, Level, Alpha, Key, Destroyed };

    virtual ~WindowHostObserver() = default;
    virtual void windowChanged(Window& window, Change change) = 0;
    // Part of the window (window coordinates) must be drawn again.
    virtual void windowNeedsDisplay(Window& window, Rect rectInWindow) = 0;

    static WindowHostObserver* current() { return current_; }
    static void setCurrent(WindowHostObserver* observer) { current_ = observer; }
    static void notify(Window& window, Change change)
    {
        if (current_)
            current_->windowChanged(window, change);
    }

private:
    static inline WindowHostObserver* current_ = nullptr;
};

}  // namespace platform
