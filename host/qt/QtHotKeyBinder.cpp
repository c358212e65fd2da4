#include "host/qt/QtHotKeyBinder.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace host {

bool QtHotKeyBinder::portalAvailable()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << QStringLiteral("org.freedesktop.portal.GlobalShortcuts") << QStringLiteral("version");
    const QDBusMessage reply = bus.call(call, QDBus::Block, 1000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

bool QtHotKeyBinder::bindHotKey(unsigned, unsigned)
{
    // The portal's shortcut sessions are not driven yet: even where the
    // portal answers, the combination stays an in-application one.
    return false;
}

void QtHotKeyBinder::unbindHotKey(unsigned, unsigned) {}

}  // namespace host
