#pragma once

namespace platform {

class Menu;

// Told before a menu shows (to rebuild it) and after it closes.
class MenuDelegate {
public:
    virtual ~MenuDelegate() = default;
    virtual void menuNeedsUpdate(Menu* /*menu*/) {}
    virtual void menuWillOpen(Menu* /*menu*/) {}
    virtual void menuDidClose(Menu* /*menu*/) {}
};

}  // namespace platform
