/*
 * Shows the platform's status items as system tray icons and passes clicks on them back to the
 * items. Each added item gets an entry under its address, with a weak pointer to the item and,
 * where the desktop has a tray, an icon. A change redraws the item's view into that icon; a click
 * is mapped to a button number and queued on the main run loop. While an entry has an icon,
 * closing the last window does not quit the program.
 */
#include "host/qt/QtStatusBar.h"

#include "host/qt/KeyMapping.h"
#include "host/qt/ScreenGeometry.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/ui/controls/StatusItem.h"
#include "platform/ui/views/View.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>

namespace host {

QtStatusBar::QtStatusBar()
{
    platform::StatusBarHostObserver::setCurrent(this);
}

QtStatusBar::~QtStatusBar()
{
    // Another observer may have registered since; only this one's own registration is withdrawn.
    if (platform::StatusBarHostObserver::current() == this)
        platform::StatusBarHostObserver::setCurrent(nullptr);
    for (auto& [item, entry] : entries_)
        delete entry.icon;
    // Emptied first, so the call below sees no icon and restores the quit setting if it was
    // changed here.
    entries_.clear();
    keepRunningWithoutWindows();
}

void QtStatusBar::keepRunningWithoutWindows()
{
    // While an icon is in the tray the program stays reachable through it
    // (and its hot key) after its last window closed.
    bool anyIcon = false;
    for (const auto& [item, entry] : entries_)
        anyIcon = anyIcon || entry.icon;
    // The flag records that the setting was switched off here. If it was already off, it is not
    // switched on again when the icons go.
    if (anyIcon && QGuiApplication::quitOnLastWindowClosed()) {
        QGuiApplication::setQuitOnLastWindowClosed(false);
        changedQuitting_ = true;
    } else if (!anyIcon && changedQuitting_) {
        QGuiApplication::setQuitOnLastWindowClosed(true);
        changedQuitting_ = false;
    }
}

// Null when no observer is registered or it is of another type.
QtStatusBar* QtStatusBar::current()
{
    return dynamic_cast<QtStatusBar*>(platform::StatusBarHostObserver::current());
}

bool QtStatusBar::isTrayAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

QtStatusBar::Entry* QtStatusBar::find(const platform::StatusItem& item)
{
    auto it = entries_.find(&item);
    return it == entries_.end() ? nullptr : &it->second;
}

void QtStatusBar::statusItemAdded(platform::StatusItem& item)
{
    Entry entry;
    entry.item = std::static_pointer_cast<platform::StatusItem>(item.shared_from_this());
    if (isTrayAvailable()) {
        entry.icon = new QSystemTrayIcon(this);
        platform::StatusItem* key = &item;
        connect(entry.icon, &QSystemTrayIcon::activated, this, [this, key](QSystemTrayIcon::ActivationReason reason) {
            // Once the item is removed the lookup finds no entry, and a click that still arrives
            // is ignored.
            if (Entry* e = find(*key))
                if (auto live = e->item.lock())
                    activate(*live, reason, QGuiApplication::queryKeyboardModifiers());
        });
    }
    // Stored before the first drawing, because statusItemChanged looks the entry up and returns
    // without it.
    entries_[&item] = std::move(entry);
    keepRunningWithoutWindows();
    statusItemChanged(item);
}

void QtStatusBar::statusItemChanged(platform::StatusItem& item)
{
    Entry* entry = find(item);
    if (!entry)
        return;
    auto view = item.anchorView();
    if (!view || view->bounds().isEmpty())
        return;
    platform::BitmapImageRep rep = view->bitmapImageRepForCachingDisplayInRect(view->bounds());
    view->cacheDisplayInRect_toBitmapImageRep(view->bounds(), rep);
    // Kept even without a tray icon, since iconImage returns it.
    entry->image = rep.bitmap();
    if (!entry->icon)
        return;
    entry->icon->setIcon(QIcon(QPixmap::fromImage(entry->image)));
    entry->icon->setVisible(item.isVisible());
    const QRect geometry = entry->icon->geometry();
    // An empty geometry means the desktop does not tell the place; the item then keeps the frame
    // it had.
    if (!geometry.isEmpty())
        item.setScreenFrame(ScreenGeometry::fromQt(geometry));
}

void QtStatusBar::statusItemRemoved(platform::StatusItem& item)
{
    auto it = entries_.find(&item);
    if (it == entries_.end())
        return;
    if (it->second.icon) {
        it->second.icon->hide();
        it->second.icon->deleteLater();  // it may be delivering the click that removed it
    }
    entries_.erase(it);
    keepRunningWithoutWindows();
}

// True means the click was queued, not that the item has handled it yet.
bool QtStatusBar::activate(platform::StatusItem& item, QSystemTrayIcon::ActivationReason reason,
                           Qt::KeyboardModifiers modifiers)
{
    Entry* entry = find(item);
    if (!entry)
        return false;
    long button = 0;
    switch (reason) {
    case QSystemTrayIcon::Trigger: button = 0; break;
    case QSystemTrayIcon::Context: button = 1; break;
    case QSystemTrayIcon::MiddleClick: button = 2; break;
    // A double click has already been a click.
    case QSystemTrayIcon::DoubleClick:
    case QSystemTrayIcon::Unknown: return false;
    }
    // The tray says where the icon is only now on some desktops.
    if (entry->icon) {
        const QRect geometry = entry->icon->geometry();
        if (!geometry.isEmpty())
            item.setScreenFrame(ScreenGeometry::fromQt(geometry));
    }
    const std::uint64_t flags = KeyMapping::modifierFlags(modifiers);
    // The item may go away before the queued click runs, so it is held weakly and the click is
    // then dropped.
    std::weak_ptr<platform::StatusItem> weak = entry->item;
    platform::RunLoop::main().deliverInput([weak, button, flags] {
        if (auto live = weak.lock())
            live->click(button, flags);
    });
    return true;
}

// A null image for an unknown item or one not drawn yet.
QImage QtStatusBar::iconImage(const platform::StatusItem& item) const
{
    auto it = entries_.find(&item);
    return it == entries_.end() ? QImage() : it->second.image;
}

}  // namespace host
