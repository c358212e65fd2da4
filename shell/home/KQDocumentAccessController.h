#pragma once

#include "platform/core/base/Url.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class KQDocumentItem;
using KQDocumentItemPtr = std::shared_ptr<KQDocumentItem>;

// Builds the home window's three document lists from the folders, the
// recent documents and the pinned record. Safe on any thread: every call
// reads the file system and the user defaults afresh.
class KQDocumentAccessController {
public:
    static inline const QString PinnedDocumentKeysKey = QStringLiteral("PinnedDocumentKeys");

    // Newest first (equal dates by name), pinned ones in front.
    static std::vector<KQDocumentItemPtr> templateDocumentItems();
    static std::vector<KQDocumentItemPtr> draftsDocumentItems();
    // The document controller's order, pinned ones in front.
    static std::vector<KQDocumentItemPtr> recentsDocumentItems();

    // The pinned record as stored; anything but an array of strings reads as
    // nothing pinned (stray non-string entries are skipped).
    static QStringList pinnedDocumentKeys();
    // Toggles the key in the pinned record; answers the new pinned state.
    static bool togglePinnedDocumentKey(const QString& key);

    static std::vector<KQDocumentItemPtr> documentItemsInFolder(const platform::Url& folder);
    static std::vector<platform::Url> sortedByModificationDate(const std::vector<platform::Url>& urls);
    static std::vector<std::pair<platform::Url, bool>> pinnedFirst(const std::vector<platform::Url>& urls);
    static std::vector<KQDocumentItemPtr> documentItemsForURLs(const std::vector<platform::Url>& urls, bool sortByDate);

    KQDocumentAccessController() = delete;
};
