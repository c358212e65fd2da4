#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QMimeData;

namespace platform {
class Pasteboard;
class PasteboardItem;
}  // namespace platform

namespace host {

// Pasteboard types and the desktop's MIME names, both ways: the common
// types under their usual MIME names, the application's own types under
// "application/x-kelquor-…".
class MimeTypes {
public:
    static QString mimeForType(const QString& pasteboardType);
    // Empty for a MIME name the platform has no type for.
    static QString typeForMime(const QString& mime);

    // Everything on the pasteboard as MIME data of its own, with the
    // formats and data the live clipboard form hands out.
    static QMimeData* mimeDataFromPasteboard(const std::shared_ptr<platform::Pasteboard>& pasteboard);
    // What the MIME data holds as pasteboard items (one per URL, the other
    // contents on the first), not yet on any pasteboard.
    static std::vector<std::shared_ptr<platform::PasteboardItem>> itemsFromMimeData(const QMimeData& data);
    // Replaces the pasteboard's contents with what the MIME data holds.
    static void fillPasteboardFromMimeData(const QMimeData& data, platform::Pasteboard& pasteboard);
    // The pasteboard types the MIME data can be read as.
    static QStringList typesOfMimeData(const QMimeData& data);
};

}  // namespace host
