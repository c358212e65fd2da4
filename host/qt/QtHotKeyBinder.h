#pragma once

#include "platform/ui/workspace/HotKeyBinder.h"

namespace host {

// Global hot keys from the desktop. The offscreen and Wayland platforms
// grant no key grabs to a client, and binding through the desktop portal's
// global shortcuts needs a session bus with that portal; where neither is
// there every binding is refused quietly and the registry keeps working
// inside the application.
class QtHotKeyBinder : public platform::HotKeyBinder {
public:
    bool bindHotKey(unsigned keyCode, unsigned modifiers) override;
    void unbindHotKey(unsigned keyCode, unsigned modifiers) override;

    // Whether the session bus offers the portal's global shortcuts.
    static bool portalAvailable();
};

}  // namespace host
