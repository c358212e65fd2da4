#include "host/qt/QtAppearance.h"

#include "host/qt/DesktopPortal.h"
#include "platform/core/runtime/NotificationCenter.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/core/runtime/UserDefaults.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace host {

namespace {

const QString AppearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString ColorSchemeKey = QStringLiteral("color-scheme");

// The portal's colour scheme: 1 prefers dark, 2 prefers light, 0 (or
// anything else) states no preference.
std::optional<bool> schemeIsDark(QVariant value)
{
    // Read answers a variant inside a variant.
    while (value.canConvert<QDBusVariant>() && value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    bool ok = false;
    const uint scheme = value.toUInt(&ok);
    if (!ok || (scheme != 1 && scheme != 2))
        return std::nullopt;
    return scheme == 1;
}

std::optional<bool> readPortal(QDBusConnection& bus)
{
    if (!bus.isConnected())
        return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(DesktopPortal::Service, DesktopPortal::Path, DesktopPortal::Settings, QStringLiteral("Read"));
    call << AppearanceNamespace << ColorSchemeKey;
    const QDBusMessage reply = bus.call(call, QDBus::Block, 1000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return schemeIsDark(reply.arguments().constFirst());
}

}  // namespace

QtAppearance::QtAppearance(Source source, const QDBusConnection& bus) : source_(source), bus_(bus)
{
    if (source_ == Source::PortalThenPalette && bus_.isConnected()) {
        portalDark_ = readPortal(bus_);
        bus_.connect(DesktopPortal::Service, DesktopPortal::Path, DesktopPortal::Settings, QStringLiteral("SettingChanged"), this,
                     SLOT(portalSettingChanged(QString, QString, QDBusVariant)));
    }
    qApp->installEventFilter(this);
    // The look at start-up is a fact, not a change: nothing is posted.
    apply(detect(), false);
}

QtAppearance::~QtAppearance()
{
    if (qApp)
        qApp->removeEventFilter(this);
    if (source_ == Source::PortalThenPalette && bus_.isConnected())
        bus_.disconnect(DesktopPortal::Service, DesktopPortal::Path, DesktopPortal::Settings, QStringLiteral("SettingChanged"), this,
                        SLOT(portalSettingChanged(QString, QString, QDBusVariant)));
}

bool QtAppearance::isDarkPalette(const QPalette& palette)
{
    return palette.color(QPalette::Active, QPalette::Window).lightnessF() < 0.5;
}

bool QtAppearance::detect() const
{
    if (portalDark_)
        return *portalDark_;
    return isDarkPalette(QGuiApplication::palette());
}

void QtAppearance::refresh()
{
    apply(detect(), true);
}

bool QtAppearance::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
        refresh();
    return QObject::eventFilter(watched, event);
}

void QtAppearance::portalSettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value)
{
    if (nameSpace != AppearanceNamespace || key != ColorSchemeKey)
        return;
    portalDark_ = schemeIsDark(value.variant());
    refresh();
}

void QtAppearance::apply(bool dark, bool post)
{
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    const bool changed = dark != dark_;
    dark_ = dark;
    defaults.setGlobalDomainObject(dark ? platform::Value(QStringLiteral("Dark")) : platform::Value(),
                                   QStringLiteral("AppleInterfaceStyle"));
    if (!post || !changed)
        return;
    // The theme change arrives as a top-level event of its own.
    platform::RunLoop::main().dispatchEvent([] {
        platform::NotificationCenter::distributedCenter().postNotification(
            QStringLiteral("AppleInterfaceThemeChangedNotification"));
    });
}

}  // namespace host
