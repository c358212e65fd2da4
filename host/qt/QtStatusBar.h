#pragma once

#include "platform/ui/controls/StatusBarHostObserver.h"

#include <QObject>
#include <QSystemTrayIcon>
#include <map>
#include <memory>

namespace platform {
class StatusItem;
}

namespace host {

// Status items as tray icons: each item's view is drawn into its icon, and
// the icon's clicks come back to the item as mouse downs (left, right,
// middle) with the keys held. Where the desktop has no tray the items stay
// records; a popover shown from one then opens at the pointer.
class QtStatusBar : public QObject, public platform::StatusBarHostObserver {
    Q_OBJECT
public:
    QtStatusBar();
    ~QtStatusBar() override;
    // The bridge the host installed, or null.
    static QtStatusBar* current();

    void statusItemAdded(platform::StatusItem& item) override;
    void statusItemChanged(platform::StatusItem& item) override;
    void statusItemRemoved(platform::StatusItem& item) override;
    bool isTrayAvailable() const override;

    // What the icon's activation does; public so the host's tests drive it
    // where the desktop has no tray. Answers whether it reached an item.
    bool activate(platform::StatusItem& item, QSystemTrayIcon::ActivationReason reason,
                  Qt::KeyboardModifiers modifiers);
    // The picture the icon shows (null before the item has a view).
    QImage iconImage(const platform::StatusItem& item) const;

private:
    struct Entry {
        std::weak_ptr<platform::StatusItem> item;
        QSystemTrayIcon* icon = nullptr;
        QImage image;
    };
    Entry* find(const platform::StatusItem& item);
    void keepRunningWithoutWindows();

    std::map<const platform::StatusItem*, Entry> entries_;
    bool changedQuitting_ = false;
};

}  // namespace host
