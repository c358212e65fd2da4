#pragma once

#include "platform/ui/controls/PopoverHostObserver.h"

#include <map>
#include <memory>

namespace platform {
class Window;
}

namespace host {

// Popovers on the desktop: a shown popover gets a borderless platform
// window holding its content, next to its positioning rectangle on the
// preferred edge; the host shows that window as a frameless popup (one a
// click outside closes, for transient and semitransient popovers).
class HostPopovers : public platform::PopoverHostObserver {
public:
    ~HostPopovers() override;
    void popoverShown(platform::Popover& popover) override;
    void popoverClosed(platform::Popover& popover) override;

    // The popover a window shows, or null.
    static platform::Popover* popoverOf(const platform::Window* window);

private:
    std::map<platform::Popover*, std::shared_ptr<platform::Window>> windows_;
};

}  // namespace host
