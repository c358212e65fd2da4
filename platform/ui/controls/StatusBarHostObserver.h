#pragma once

namespace platform {

class StatusItem;

// What a desktop host needs to hear to show status items as tray icons.
// Headless nobody listens and every desktop counts as having a tray; there
// is at most one listener, the host.
class StatusBarHostObserver {
public:
    virtual ~StatusBarHostObserver() = default;
    virtual void statusItemAdded(StatusItem& item) = 0;
    // Its view or image changed: the icon is drawn again.
    virtual void statusItemChanged(StatusItem& item) = 0;
    virtual void statusItemRemoved(StatusItem& item) = 0;
    // Whether the desktop shows tray icons at all.
    virtual bool isTrayAvailable() const = 0;

    static StatusBarHostObserver* current() { return current_; }
    static void setCurrent(StatusBarHostObserver* observer) { current_ = observer; }

private:
    static inline StatusBarHostObserver* current_ = nullptr;
};

}  // namespace platform
