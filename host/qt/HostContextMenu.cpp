/*
 * Builds a popup menu from the request's item dictionaries, waits for the user's choice and turns
 * it into an answer. The type of data stored in an action carries the result from addItems() to
 * present(): a number is a top-level position, a string is a title.
 */
#include "host/qt/HostContextMenu.h"

#include "host/qt/QtHost.h"
#include "host/qt/HostWindow.h"
#include "platform/ui/views/ControlState.h"

#include <QCursor>
#include <QMenu>

namespace host {

namespace {

void addItems(QMenu& menu, const platform::Array& items, bool topLevel)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        const platform::Dictionary d = items.at(i).dictionary();
        if (d.value(QStringLiteral("separator")).boolValue()) {
            menu.addSeparator();
            continue;
        }
        const QString title = d.value(QStringLiteral("title")).string();
        const platform::Value sub = d.value(QStringLiteral("submenu"));
        // A submenu's own entry gets no data, as only its leaves can be the answer.
        if (sub.isArray()) {
            addItems(*menu.addMenu(title), sub.array(), false);
            continue;
        }
        QAction* action = menu.addAction(title);
        action->setEnabled(d.value(QStringLiteral("enabled")).boolValue());
        const qint64 state = d.value(QStringLiteral("state")).longLongValue();
        // Any state but Off makes the entry checkable, but only On ticks it.
        if (state != platform::ControlStateValue::Off) {
            action->setCheckable(true);
            action->setChecked(state == platform::ControlStateValue::On);
        }
        // Separators count in the position: in Cut, separator, Paste, the last has index 2.
        action->setData(topLevel ? QVariant(qlonglong(i)) : QVariant(title));
    }
}

}  // namespace

platform::InteractionAnswer HostContextMenu::present(const platform::InteractionRequest& request)
{
    QMenu menu;
    addItems(menu, request.details.value(QStringLiteral("items")).array(), true);
    // The pointer's place serves when the request's window number matches no host window.
    QPoint at = QCursor::pos();
    if (HostWindow* window = QtHost::hostWindowForNumber(request.windowNumber)) {
        const platform::Point p = request.details.value(QStringLiteral("location")).point();
        at = window->mapToGlobal(window->toWidget(platform::Rect(p.x, p.y, 0, 0)).topLeft().toPoint());
    }
    platform::InteractionAnswer answer;
    QAction* chosen = menu.exec(at);
    // Dismissing the menu returns the answer untouched.
    if (!chosen)
        return answer;
    if (chosen->data().typeId() == QMetaType::QString)
        answer.menuItemTitle = chosen->data().toString();
    else
        answer.menuItemIndex = long(chosen->data().toLongLong());
    return answer;
}

}  // namespace host
