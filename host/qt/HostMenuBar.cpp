/*
 * Mirrors the platform's main menu into a Qt menu bar and sends choices back. refresh() compares a
 * text signature of the top level with the last one and rebuilds the bar only when they differ.
 * fill() copies one platform menu into a QMenu, recursing into submenus, and runs again whenever
 * that QMenu is about to open. A chosen entry travels back as an index, through the main run loop.
 */
#include "host/qt/HostMenuBar.h"

#include "host/qt/KeyMapping.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/ui/menus/Menu.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/views/ControlState.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPixmap>

namespace host {

HostMenuBar::HostMenuBar(QWidget* parent) : QMenuBar(parent)
{
    // Inside the window on every desktop, so what the tests see is what shows.
    setNativeMenuBar(false);
    refresh();
}

std::shared_ptr<platform::Menu> HostMenuBar::mainMenu()
{
    return std::dynamic_pointer_cast<platform::Menu>(platform::Application::sharedApplication().mainMenu());
}

QString HostMenuBar::signature() const
{
    auto menu = mainMenu();
    if (!menu)
        return QString();
    // The address makes a new menu object count as a change even when its titles are the same. A
    // menu with File and a hidden Edit gives the address, then File and Edit- on lines of their
    // own.
    QString s = QString::number(quintptr(menu.get()));
    for (const auto& item : menu->itemArray())
        s += QLatin1Char('\n') + (item->submenu() && !item->submenu()->title().isEmpty() ? item->submenu()->title()
                                                                                         : item->title())
             + (item->isHidden() ? QStringLiteral("-") : QString());
    return s;
}

void HostMenuBar::refresh()
{
    const QString now = signature();
    // With no main menu the signature is a null string, equal to the initial signature_, so a
    // first call stops here.
    if (now == signature_)
        return;
    signature_ = now;
    clear();
    auto menu = mainMenu();
    if (!menu)
        return;
    for (const auto& item : menu->itemArray()) {
        auto sub = item->submenu();
        if (!sub || item->isHidden())
            continue;
        const QString title = sub->title().isEmpty() ? item->title() : sub->title();
        QMenu* qmenu = addMenu(title);
        // Held weakly so that the connection, which can last as long as the QMenu, doesn't keep a
        // discarded platform menu alive.
        std::weak_ptr<platform::Menu> weak = sub;
        QObject::connect(qmenu, &QMenu::aboutToShow, qmenu, [qmenu, weak] {
            if (auto m = weak.lock())
                fill(*qmenu, m);
        });
        // Filled once now too, so the shortcuts show before the menu is opened.
        fill(*qmenu, sub);
    }
}

void HostMenuBar::fill(QMenu& qmenu, const std::shared_ptr<platform::Menu>& menu)
{
    // Submenus of the last filling belong to the menu; they go with it.
    for (QMenu* old : qmenu.findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        old->deleteLater();
    qmenu.clear();
    menu->update();
    std::weak_ptr<platform::Menu> weak = menu;
    const auto& items = menu->itemArray();
    for (size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        if (item->isHidden())
            continue;
        if (item->isSeparatorItem()) {
            qmenu.addSeparator();
            continue;
        }
        if (auto sub = item->submenu()) {
            QMenu* child = qmenu.addMenu(item->title());
            child->setEnabled(item->isEnabled());
            std::weak_ptr<platform::Menu> weakSub = sub;
            QObject::connect(child, &QMenu::aboutToShow, child, [child, weakSub] {
                if (auto m = weakSub.lock())
                    fill(*child, m);
            });
            fill(*child, sub);
            continue;
        }
        QAction* action = qmenu.addAction(item->title());
        action->setEnabled(item->isEnabled());
        // An entry in a state other than On or Off is checkable but shows unchecked.
        if (item->state() != platform::ControlStateValue::Off) {
            action->setCheckable(true);
            action->setChecked(item->state() == platform::ControlStateValue::On);
        }
        if (item->image().isValid())
            action->setIcon(QIcon(QPixmap::fromImage(item->image().bitmapForDrawing(qmenu.devicePixelRatioF()))));
        if (!item->toolTip().isEmpty())
            action->setToolTip(item->toolTip());
        // Shown only: the window hands every key to the platform menus.
        action->setShortcut(KeyMapping::shortcut(item->keyEquivalent(), item->keyEquivalentModifierMask()));
        action->setShortcutContext(Qt::WidgetShortcut);
        // The position in the platform's array, hidden items and separators included: with Open, a
        // hidden item and Close, Close is entry 1 in the QMenu but keeps index 2.
        const long index = long(i);
        QObject::connect(action, &QAction::triggered, action, [weak, index] {
            platform::RunLoop::main().deliverInput([weak, index] {
                if (auto m = weak.lock())
                    m->performActionForItemAtIndex(index);
            });
        });
    }
}

// False also when there is no main menu; HostWindow then passes the key to the first responder.
bool HostMenuBar::performKeyEquivalent(const platform::Event& event)
{
    auto menu = mainMenu();
    return menu && menu->performKeyEquivalent(event);
}

}  // namespace host
