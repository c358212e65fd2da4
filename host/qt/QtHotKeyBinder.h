#pragma once

#include "platform/ui/workspace/HotKeyBinder.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <vector>

namespace host {

// Global hot keys from the desktop portal's global shortcuts: one session,
// each combination bound as a shortcut with its preferred trigger
// ("CTRL+ALT+o"), and the portal's activations handed to the registry as
// presses. Where the session bus has no such portal (and the offscreen or
// Wayland platforms grant no key grabs) every binding is refused and the
// registry keeps working inside the application.
class QtHotKeyBinder : public QObject, public platform::HotKeyBinder {
    Q_OBJECT
public:
    explicit QtHotKeyBinder(const QDBusConnection& bus = QDBusConnection::sessionBus());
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

    QDBusConnection bus_;
    std::vector<Binding> bindings_;
    QString session_;
    bool sessionRequested_ = false;
    int tokens_ = 0;
};

}  // namespace host
