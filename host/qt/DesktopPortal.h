#pragma once

#include <QString>

namespace host {

// Where the desktop portal answers on the session bus, and the interfaces
// of it the host uses.
namespace DesktopPortal {
inline const QString Service = QStringLiteral("org.freedesktop.portal.Desktop");
inline const QString Path = QStringLiteral("/org/freedesktop/portal/desktop");
inline const QString Settings = QStringLiteral("org.freedesktop.portal.Settings");
inline const QString GlobalShortcuts = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
inline const QString Request = QStringLiteral("org.freedesktop.portal.Request");
}  // namespace DesktopPortal

}  // namespace host
