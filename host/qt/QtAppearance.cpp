/*
 * Decides whether the desktop looks dark or light and passes the answer to the platform's
 * appearance, its global defaults and its observers. A preference stated by the portal comes
 * first, the application palette second. Portal signals and palette changes both end in refresh,
 * which first brings the Qt palette in line with the portal and then calls apply. The palette put
 * in for the portal is tracked by ownPalette_, replacedPalette_ and settingPalette_, so that it
 * can be taken out again and is not mistaken for the desktop's own.
 */
#include "host/qt/QtAppearance.h"

#include "host/qt/DesktopPortal.h"
#include "platform/core/runtime/NotificationCenter.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/core/runtime/UserDefaults.h"
#include "platform/ui/views/Appearance.h"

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
    // Whatever is not a number, or not 1 or 2, becomes no preference, which leaves the choice to
    // the palette.
    bool ok = false;
    const uint scheme = value.toUInt(&ok);
    if (!ok || (scheme != 1 && scheme != 2))
        return std::nullopt;
    return scheme == 1;
}

std::optional<QDBusMessage> readSetting(QDBusConnection& bus, const QString& method)
{
    QDBusMessage call = QDBusMessage::createMethodCall(DesktopPortal::Service, DesktopPortal::Path, DesktopPortal::Settings, method);
    call << AppearanceNamespace << ColorSchemeKey;
    // Blocks for at most 1000 ms. A timeout, an error and an empty reply all end as nullopt, so
    // readPortal may take the first argument unchecked; when ReadOne fails, Read can add a second
    // wait.
    QDBusMessage reply = bus.call(call, QDBus::Block, 1000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return reply;
}

std::optional<bool> readPortal(QDBusConnection& bus)
{
    if (!bus.isConnected())
        return std::nullopt;
    // ReadOne answers the value itself; portals older than it only know
    // Read, which wraps it in one more variant.
    auto reply = readSetting(bus, QStringLiteral("ReadOne"));
    if (!reply)
        reply = readSetting(bus, QStringLiteral("Read"));
    if (!reply)
        return std::nullopt;
    return schemeIsDark(reply->arguments().constFirst());
}

// What the desktop's own drawing (menu bars, dialogs) takes while the
// portal asks for dark and the palette the toolkit got is light.
QPalette darkPalette()
{
    QPalette p;
    const QColor window(45, 45, 48), base(30, 30, 32), text(230, 230, 230), disabled(128, 128, 128);
    const QColor highlight(42, 130, 218);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::ToolTipBase, window);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, disabled);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Light, window.lighter(150));
    p.setColor(QPalette::Midlight, window.lighter(125));
    p.setColor(QPalette::Mid, window.darker(120));
    p.setColor(QPalette::Dark, window.darker(150));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, highlight);
    // The calls above set a role for all colour groups, so the disabled colours have to come after
    // them.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled);
    return p;
}

}  // namespace

QtAppearance::QtAppearance(Source source, const QDBusConnection& bus) : source_(source), bus_(bus)
{
    if (source_ == Source::PortalThenPalette && bus_.isConnected()) {
        portalDark_ = readPortal(bus_);
        // The slot is matched by its text at run time, so its name and parameter types must agree
        // with this string and the one in the destructor.
        bus_.connect(DesktopPortal::Service, DesktopPortal::Path, DesktopPortal::Settings, QStringLiteral("SettingChanged"), this,
                     SLOT(portalSettingChanged(QString, QString, QDBusVariant)));
    }
    qApp->installEventFilter(this);
    followPortalInPalette();
    // The look at start-up is a fact, not a change: nothing is posted.
    apply(detect(), false);
}

QtAppearance::~QtAppearance()
{
    // The application object may be gone already. The filter is removed first so that restoring
    // the palette does not call back into this object.
    if (qApp) {
        qApp->removeEventFilter(this);
        if (ownPalette_) {
            settingPalette_ = true;
            QGuiApplication::setPalette(*replacedPalette_);
        }
    }
    if (source_ == Source::PortalThenPalette && bus_.isConnected())
        bus_.disconnect(DesktopPortal::Service, DesktopPortal::Path, DesktopPortal::Settings, QStringLiteral("SettingChanged"), this,
                        SLOT(portalSettingChanged(QString, QString, QDBusVariant)));
}

bool QtAppearance::isDarkPalette(const QPalette& palette)
{
    // A window colour of 45, 45, 48 gives about 0.18 and is dark; 240, 240, 240 gives about 0.94
    // and is light.
    return palette.color(QPalette::Active, QPalette::Window).lightnessF() < 0.5;
}

bool QtAppearance::detect() const
{
    // A portal that prefers light wins over a dark palette too.
    if (portalDark_)
        return *portalDark_;
    return isDarkPalette(QGuiApplication::palette());
}

void QtAppearance::refresh()
{
    followPortalInPalette();
    apply(detect(), true);
}

void QtAppearance::followPortalInPalette()
{
    const bool portalWantsDark = portalDark_.value_or(false);
    // A palette that is dark already is left alone. The old one is saved before it is replaced,
    // and replacedPalette_ holds a value whenever ownPalette_ is true.
    if (portalWantsDark && !ownPalette_ && !isDarkPalette(QGuiApplication::palette())) {
        replacedPalette_ = QGuiApplication::palette();
        ownPalette_ = true;
        // setPalette sets off the palette change event that eventFilter listens for; the flag
        // keeps it from being taken for a change by the desktop.
        settingPalette_ = true;
        QGuiApplication::setPalette(darkPalette());
        settingPalette_ = false;
    } else if (!portalWantsDark && ownPalette_) {
        ownPalette_ = false;
        settingPalette_ = true;
        QGuiApplication::setPalette(*replacedPalette_);
        settingPalette_ = false;
        replacedPalette_.reset();
    }
}

bool QtAppearance::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange && !settingPalette_) {
        // The desktop set a palette of its own over the one put in for the
        // portal: that one is what to go back to.
        if (ownPalette_) {
            // With the saved palette forgotten, refresh looks at the desktop's new one: if that is
            // light while the portal still wants dark, it is saved and replaced in turn.
            ownPalette_ = false;
            replacedPalette_.reset();
        }
        refresh();
    }
    return QObject::eventFilter(watched, event);
}

void QtAppearance::portalSettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value)
{
    if (nameSpace != AppearanceNamespace || key != ColorSchemeKey)
        return;
    // A value of 0 empties portalDark_, so detect goes back to the palette.
    portalDark_ = schemeIsDark(value.variant());
    refresh();
}

void QtAppearance::apply(bool dark, bool post)
{
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    // Compared before dark_ is overwritten. The appearance and the default are written on each
    // call; only the notification depends on a change.
    const bool changed = dark != dark_;
    dark_ = dark;
    using platform::Appearance;
    Appearance::setSystemAppearance(Appearance::appearanceNamed(dark ? Appearance::NameDarkAqua : Appearance::NameAqua));
    defaults.setGlobalDomainObject(dark ? platform::Value(QStringLiteral("Dark")) : platform::Value(),
                                   QStringLiteral("AppleInterfaceStyle"));
    if (!post || !changed)
        return;
    // The theme change arrives as a top-level event of its own.
    platform::RunLoop::main().dispatchEvent([] {
        // The appearance and the default are set before this is queued, so observers find the new
        // values. The lambda captures nothing and does not need this object to be alive.
        platform::NotificationCenter::distributedCenter().postNotification(
            QStringLiteral("AppleInterfaceThemeChangedNotification"));
    });
}

}  // namespace host
