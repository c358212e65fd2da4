#pragma once

#include "platform/ui/controls/StatusItem.h"

#include <vector>

namespace platform {

// The desktop's status area. The host shows each item as a tray icon
// where the desktop has a tray.
class StatusBar {
public:
    static constexpr double Thickness = 22;
    static StatusBar& systemStatusBar();

    double thickness() const { return Thickness; }
    StatusItemPtr statusItemWithLength(double length);
    void removeStatusItem(const StatusItemPtr& item);
    // The item whose anchor view this is (popovers shown from a tray icon).
    StatusItemPtr itemWithAnchorView(const View* view) const;
    // Whether the desktop shows status items at all (always, headless).
    bool isAvailable() const;
    const std::vector<StatusItemPtr>& items() const { return items_; }
    void resetForTesting() { items_.clear(); }

private:
    StatusBar() = default;
    std::vector<StatusItemPtr> items_;
};

}  // namespace platform
