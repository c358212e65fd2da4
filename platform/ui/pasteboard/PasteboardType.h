#pragma once

#include <QString>

namespace platform {

// The type names pasteboards use, as the desktop and the documents know them.
namespace PasteboardType {
inline const QString String = QStringLiteral("public.utf8-plain-text");
inline const QString PNG = QStringLiteral("public.png");
inline const QString TIFF = QStringLiteral("public.tiff");
inline const QString FileURL = QStringLiteral("public.file-url");
inline const QString URL = QStringLiteral("public.url");
inline const QString RTF = QStringLiteral("public.rtf");
inline const QString Color = QStringLiteral("com.apple.cocoa.pasteboard.color");
// The older list-of-paths type some drop targets register for.
inline const QString FileNames = QStringLiteral("NSFilenamesPboardType");
}  // namespace PasteboardType

// Options for reading objects.
namespace PasteboardReadingOptionKey {
inline const QString URLReadingFileURLsOnly = QStringLiteral("NSPasteboardURLReadingFileURLsOnlyKey");
}  // namespace PasteboardReadingOptionKey

}  // namespace platform
