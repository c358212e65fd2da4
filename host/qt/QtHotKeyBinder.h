#pragma once

#include "platform/ui/workspace/HotKeyBinder.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <vector>

namespace host {

class X11HotKeyGrab;

// Global hot keys from the desktop portal's global shortcuts: one session,
// each combination bound as a shortcut with its preferred trigger
// ("CTRL+ALT+o"), and the portal's activations handed to the registry as
// presses. Where the session bus has no such portal (and the offscreen or
// Wayland platforms grant no key grabs) every binding is refused and the
// registry keeps working inside the application.
class QtHotKeyBinder : public QObject, public platform::HotKeyBinder {
    Q_OBJECT
public:
    // A display name asks for the X11 grab there whatever Qt's platform is;
    // without one it is used only on Qt's X11 platform, on $DISPLAY.
    explicit QtHotKeyBinder(const QDBusConnection& bus = QDBusConnection::sessionBus(),
                            const QByteArray& x11Display = QByteArray());
    ~QtHotKeyBinder() override;

    // True when the portal was asked; whether the user lets it is the
    // desktop's answer, which comes later.
    bool bindHotKey(unsigned keyCode, unsigned modifiers) override;
    void unbindHotKey(unsigned keyCode, unsigned modifiers) override;

    bool portalAvailable() const;
    // The portal's trigger for a combination ("" for a key without one).
    static QString triggerFor(unsigned keyCode, unsigned modifiers);

private Q_SLOTS:
    void sessionCreated(uint response, const QVariantMap& results);
    void shortcutsBound(uint response, const QVariantMap& results);
    void activated(const QDBusObjectPath& session, const QString& shortcutId, qulonglong timestamp,
                   const QVariantMap& options);

private:
    struct Binding {
        unsigned keyCode = 0;
        unsigned modifiers = 0;
        QString id() const;
    };
    QString requestPath(const QString& token) const;
    void createSession();
    void bindAll();

    X11HotKeyGrab* x11Grab();

    QDBusConnection bus_;
    QByteArray x11Display_;
    bool x11Allowed_ = false;
    std::unique_ptr<X11HotKeyGrab> x11Grab_;
    std::vector<Binding> bindings_;
    QString session_;
    bool sessionRequested_ = false;
    int tokens_ = 0;
};

}  // namespace host
