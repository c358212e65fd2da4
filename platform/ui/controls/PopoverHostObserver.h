#pragma once

namespace platform {

class Popover;

// What a desktop host needs to hear to show popovers. Headless nobody
// listens; there is at most one listener, the host.
class PopoverHostObserver {
public:
    virtual ~PopoverHostObserver() = default;
    virtual void popoverShown(Popover& popover) = 0;
    virtual void popoverClosed(Popover& popover) = 0;

    static PopoverHostObserver* current() { return current_; }
    static void setCurrent(PopoverHostObserver* observer) { current_ = observer; }

private:
    static inline PopoverHostObserver* current_ = nullptr;
};

}  // namespace platform
