#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QPalette>
#include <optional>

class QDBusVariant;

namespace host {

// Light or dark from the desktop, handed to the platform the way its
// views observe it: the global default "AppleInterfaceStyle" ("Dark", or
// absent for light) and, once per real change, the distributed
// "AppleInterfaceThemeChangedNotification". The desktop portal's colour
// scheme decides where a portal answers with a preference; otherwise the
// lightness of the palette's window colour does. While the portal asks for
// dark over a light palette, the toolkit gets a dark palette for what the
// desktop draws itself, and its own back when the portal stops asking.
class QtAppearance : public QObject {
    Q_OBJECT
public:
    enum class Source { PortalThenPalette, PaletteOnly };
    explicit QtAppearance(Source source = Source::PortalThenPalette,
                          const QDBusConnection& bus = QDBusConnection::sessionBus());
    ~QtAppearance() override;

    bool isDark() const { return dark_; }
    // Looks at the desktop again and posts if the look flipped.
    void refresh();

    static bool isDarkPalette(const QPalette& palette);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private Q_SLOTS:
    void portalSettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value);

private:
    bool detect() const;
    void apply(bool dark, bool post);
    void followPortalInPalette();

    Source source_;
    QDBusConnection bus_;
    // The portal's last word: dark, light, or no preference / no portal.
    std::optional<bool> portalDark_;
    bool dark_ = false;
    // The palette put aside while a dark one stands in for the portal.
    std::optional<QPalette> replacedPalette_;
    bool ownPalette_ = false;
    bool settingPalette_ = false;
};

}  // namespace host
