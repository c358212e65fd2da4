#pragma once

#include "host/qt/HostContextMenu.h"
#include "platform/ui/interaction/InteractionPresenter.h"

#include <QApplication>
#include <QList>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// Answers the broker's context-menu questions with the host's popup menu.
class ContextMenuPresenter : public platform::InteractionPresenter {
public:
    platform::InteractionAnswer presentModal(const platform::InteractionRequest& request) override
    {
        return host::HostContextMenu::present(request);
    }
    void presentSheet(const platform::InteractionRequest& request,
                      std::function<void(platform::InteractionAnswer)> completion) override
    {
        completion(host::HostContextMenu::present(request));
    }
};

// Once a popup menu shows, types the keys into whichever popup is open,
// one a tick (so submenus get to open), after noting what the first showed.
inline void typeIntoPopup(QList<int> keys, const std::function<void(QMenu&)>& look = {})
{
    auto* timer = new QTimer;
    auto looked = std::make_shared<bool>(false);
    QObject::connect(timer, &QTimer::timeout, [timer, keys, look, looked]() mutable {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        if (!*looked && look)
            look(*menu);
        *looked = true;
        if (keys.isEmpty()) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        QTest::keyClick(menu, Qt::Key(keys.takeFirst()));
    });
    timer->start(5);
}
