/*
 * Binds global key combinations through the desktop portal, or through an X11 grab when no portal
 * answers, and passes portal activations to the hot key registry. The first portal binding
 * requests a session; its answer stores the handle and sends the whole list of bindings, and later
 * bindings send the list again over the same session. Apart from the availability probe, portal
 * calls do not block: answers come back as Response signals, long after bindHotKey() has returned.
 * A refusal therefore shows up only in the log.
 */
#include "host/qt/QtHotKeyBinder.h"

#include "host/qt/DesktopPortal.h"
#include "host/qt/KeyMapping.h"
#include "host/qt/X11HotKeyGrab.h"
#include "platform/core/base/Log.h"
#include "platform/ui/workspace/HotKeyRegistry.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QGuiApplication>
#include <QKeySequence>

namespace {

// One entry of the portal's shortcut list: an id and its properties.
struct PortalShortcut {
    // Comes back in the portal's Activated signal, where it is matched against Binding::id().
    QString id;
    QVariantMap properties;
};
using PortalShortcuts = QList<PortalShortcut>;

// Writes the D-Bus structure (sa{sv}). The order of the fields is the wire format, so it has to
// match the reading operator below.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

// Registering the type with QtDBus takes both directions, reading as well as writing.
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

}  // namespace

// Has to stand outside any namespace and ahead of the first use in a QVariant; the QList of it is
// then known to the meta-type system as well.
Q_DECLARE_METATYPE(PortalShortcut)

namespace host {

// Built from the combination alone, so it can be computed again to recognise an activation. Key
// code 31 with modifiers 256 gives "hotkey-31-256".
QString QtHotKeyBinder::Binding::id() const
{
    return QStringLiteral("hotkey-%1-%2").arg(keyCode).arg(modifiers);
}

QtHotKeyBinder::QtHotKeyBinder(const QDBusConnection& bus, const QByteArray& x11Display)
    : bus_(bus), x11Display_(x11Display),
      x11Allowed_(!x11Display.isEmpty() || QGuiApplication::platformName() == QLatin1String("xcb"))
{
    // Both types must be registered before bindAll() puts the list into a message, or QtDBus
    // cannot marshal it.
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<PortalShortcuts>();
}

// Closing the session makes the portal drop its shortcuts; the call does not wait for an answer.
// The destructor is defined here because the header only declares X11HotKeyGrab, and the
// unique_ptr needs the full type to delete it.
QtHotKeyBinder::~QtHotKeyBinder()
{
    if (!session_.isEmpty() && bus_.isConnected()) {
        bus_.disconnect(DesktopPortal::Service, DesktopPortal::Path, DesktopPortal::GlobalShortcuts, QStringLiteral("Activated"), this,
                        SLOT(activated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
        bus_.call(QDBusMessage::createMethodCall(DesktopPortal::Service, session_, QStringLiteral("org.freedesktop.portal.Session"),
                                                 QStringLiteral("Close")),
                  QDBus::NoBlock);
    }
}

// Asks for the interface's version and takes any proper reply as a yes, whatever the number. An
// error or one second without an answer is a no, so a caller can block that long.
bool QtHotKeyBinder::portalAvailable() const
{
    if (!bus_.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(DesktopPortal::Service, DesktopPortal::Path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("Get"));
    call << DesktopPortal::GlobalShortcuts << QStringLiteral("version");
    return bus_.call(call, QDBus::Block, 1000).type() == QDBusMessage::ReplyMessage;
}

// Command becomes CTRL and Control becomes LOGO, so the two stay distinct. Shift and Control with
// F5 give "SHIFT+LOGO+F5"; only one-character names are lowered. A key code without a Qt key gives
// an empty string, which bindHotKey() treats as a refusal.
QString QtHotKeyBinder::triggerFor(unsigned keyCode, unsigned modifiers)
{
    const int key = KeyMapping::qtKeyForKeyCode(keyCode);
    if (!key)
        return QString();
    QStringList parts;
    if (modifiers & platform::HotKeyModifier::CmdKey)
        parts << QStringLiteral("CTRL");
    if (modifiers & platform::HotKeyModifier::OptionKey)
        parts << QStringLiteral("ALT");
    if (modifiers & platform::HotKeyModifier::ShiftKey)
        parts << QStringLiteral("SHIFT");
    if (modifiers & platform::HotKeyModifier::ControlKey)
        parts << QStringLiteral("LOGO");
    QString name = QKeySequence(key).toString(QKeySequence::PortableText);
    // Letters go by their key symbol names, which are lower case.
    if (name.size() == 1)
        name = name.toLower();
    parts << name;
    return parts.join(QLatin1Char('+'));
}

// The portal derives a request's object path from the caller's unique bus name and the token, so
// it can be worked out before the call. Sender ":1.42" with token "t1" loses the colon, turns the
// dot into an underscore and ends in "request/1_42/t1".
QString QtHotKeyBinder::requestPath(const QString& token) const
{
    QString sender = bus_.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

// A key without a trigger is refused on both routes. The portal is probed on each call, and X11 is
// tried only when the probe fails; a combination grabbed there does not enter bindings_.
bool QtHotKeyBinder::bindHotKey(unsigned keyCode, unsigned modifiers)
{
    if (triggerFor(keyCode, modifiers).isEmpty())
        return false;
    if (!portalAvailable()) {
        X11HotKeyGrab* grab = x11Grab();
        return grab && grab->grab(keyCode, modifiers);
    }
    // A combination already listed counts as bound and sends nothing, which also keeps the list
    // free of duplicates.
    for (const Binding& b : bindings_)
        if (b.keyCode == keyCode && b.modifiers == modifiers)
            return true;
    bindings_.push_back(Binding{keyCode, modifiers});
    // While a session request is pending session_ is still empty and createSession() returns at
    // once; the new binding then goes out with the others when the session arrives.
    if (session_.isEmpty())
        createSession();
    else
        bindAll();
    return true;
}

// The grab object is made at first need and kept even if it did not connect, so a failed
// connection is not tried again with a new object. Null means that X11 is not allowed here or not
// connected.
X11HotKeyGrab* QtHotKeyBinder::x11Grab()
{
    if (!x11Allowed_)
        return nullptr;
    if (!x11Grab_)
        x11Grab_ = std::make_unique<X11HotKeyGrab>(x11Display_);
    return x11Grab_->isConnected() ? x11Grab_.get() : nullptr;
}

void QtHotKeyBinder::unbindHotKey(unsigned keyCode, unsigned modifiers)
{
    if (x11Grab_)
        x11Grab_->ungrab(keyCode, modifiers);
    // The portal keeps a session's shortcuts until the session closes; an
    // activation of a dropped one is simply not passed on.
    std::erase_if(bindings_, [&](const Binding& b) { return b.keyCode == keyCode && b.modifiers == modifiers; });
}

void QtHotKeyBinder::createSession()
{
    if (sessionRequested_)
        return;
    // One request at a time; the flag is cleared when the answer comes.
    sessionRequested_ = true;
    // The counter gives each request its own token and so its own path, which keeps one request's
    // answer from being taken for another's.
    const QString token = QStringLiteral("kelquor%1").arg(++tokens_);
    // Listening before asking: the answer may come before the call returns.
    bus_.connect(DesktopPortal::Service, requestPath(token), DesktopPortal::Request, QStringLiteral("Response"), this,
                 SLOT(sessionCreated(uint, QVariantMap)));
    QDBusMessage call = QDBusMessage::createMethodCall(DesktopPortal::Service, DesktopPortal::Path, DesktopPortal::GlobalShortcuts,
                                                       QStringLiteral("CreateSession"));
    call << QVariantMap{{QStringLiteral("handle_token"), token},
                        {QStringLiteral("session_handle_token"), QStringLiteral("kelquor")}};
    bus_.call(call, QDBus::NoBlock);
}

void QtHotKeyBinder::sessionCreated(uint response, const QVariantMap& results)
{
    // Cleared on refusal too, so that the next new combination asks for a session again. The
    // bindings stay listed and go out if that one succeeds.
    sessionRequested_ = false;
    if (response != 0) {
        platform::log(QStringLiteral("The desktop refused global shortcuts"));
        return;
    }
    session_ = results.value(QStringLiteral("session_handle")).toString();
    if (session_.isEmpty())
        return;
    // Activations are listened for once there is a session to compare them with, and before the
    // shortcuts are bound.
    bus_.connect(DesktopPortal::Service, DesktopPortal::Path, DesktopPortal::GlobalShortcuts, QStringLiteral("Activated"), this,
                 SLOT(activated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    bindAll();
}

// Sends the full current list, not just the newest entry. Needs a session handle, which both
// callers make sure of.
void QtHotKeyBinder::bindAll()
{
    PortalShortcuts shortcuts;
    for (const Binding& b : bindings_)
        shortcuts.append(PortalShortcut{b.id(), {{QStringLiteral("description"), QStringLiteral("Show Kelquor")},
                                                 {QStringLiteral("preferred_trigger"), triggerFor(b.keyCode, b.modifiers)}}});
    const QString token = QStringLiteral("kelquor%1").arg(++tokens_);
    bus_.connect(DesktopPortal::Service, requestPath(token), DesktopPortal::Request, QStringLiteral("Response"), this,
                 SLOT(shortcutsBound(uint, QVariantMap)));
    QDBusMessage call = QDBusMessage::createMethodCall(DesktopPortal::Service, DesktopPortal::Path, DesktopPortal::GlobalShortcuts,
                                                       QStringLiteral("BindShortcuts"));
    // The handle is kept as a string but travels as an object path, hence the wrapping. The order
    // of the arguments is the method's D-Bus signature.
    call << QVariant::fromValue(QDBusObjectPath(session_)) << QVariant::fromValue(shortcuts) << QString()
         << QVariantMap{{QStringLiteral("handle_token"), token}};
    bus_.call(call, QDBus::NoBlock);
}

// Only logs: bindHotKey() has already answered true, and the list stays as it is.
void QtHotKeyBinder::shortcutsBound(uint response, const QVariantMap&)
{
    if (response != 0)
        platform::log(QStringLiteral("The desktop did not bind the global shortcuts"));
}

void QtHotKeyBinder::activated(const QDBusObjectPath& session, const QString& shortcutId, qulonglong,
                               const QVariantMap&)
{
    // The signal can concern another session on the same portal object; only this one's shortcuts
    // count.
    if (session.path() != session_)
        return;
    for (const Binding& b : bindings_)
        if (b.id() == shortcutId) {
            // Returning right after the press matters: a handler that binds or unbinds changes the
            // vector being walked. An id that matches nothing, such as that of an unbound
            // combination, is dropped.
            platform::HotKeyRegistry::shared().press(b.keyCode, b.modifiers);
            return;
        }
}

}  // namespace host
