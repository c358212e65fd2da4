/*
 * Supplies the lists of documents for templates, drafts and recents, and keeps the set of pinned
 * ones. Each list starts as URLs, from a folder or from the document controller, and passes
 * through documentItemsForURLs, which sorts by date if asked, moves pinned documents to the front
 * and wraps each URL in an item. Pins live in the user defaults as absolute URL strings, and the
 * same string serves as the item's key, so both sides must build it the same way.
 */
#include "shell/home/KQDocumentAccessController.h"

#include "documents/KQDraftsController.h"
#include "platform/core/base/FileSystem.h"
#include "platform/core/base/Log.h"
#include "platform/core/runtime/UserDefaults.h"
#include "platform/ui/documents/DocumentController.h"
#include "shell/home/KQDocumentItem.h"
#include "shell/home/KQTemplateViewController.h"

#include <algorithm>
#include <map>

namespace {

// Takes the extension without its dot and compares it case-sensitively.
bool isDocumentExtension(const QString& extension)
{
    return extension == QLatin1String("kqoutline") || extension == QLatin1String("kqdoc") ||
           extension == QLatin1String("kq2doc");
}

}  // namespace

std::vector<KQDocumentItemPtr> KQDocumentAccessController::templateDocumentItems()
{
    return documentItemsInFolder(KQTemplateViewController::createTemplatesFolderIfNecessary());
}

std::vector<KQDocumentItemPtr> KQDocumentAccessController::draftsDocumentItems()
{
    return documentItemsInFolder(KQDraftsController::createDaftsFolderIfNecessary());
}

std::vector<KQDocumentItemPtr> KQDocumentAccessController::recentsDocumentItems()
{
    auto controller = platform::DocumentController::sharedDocumentController();
    if (!controller)
        return {};
    // Recents keep the order the controller gives them, so no date sort is asked for. That path
    // doesn't read file attributes either, so a missing file isn't filtered out here.
    return documentItemsForURLs(controller->recentDocumentURLs(), false);
}

std::vector<KQDocumentItemPtr> KQDocumentAccessController::documentItemsInFolder(const platform::Url& folder)
{
    QString error;
    const QString folderPath = folder.path();
    const QStringList names = platform::FileSystem::contentsOfDirectory(folderPath, &error);
    std::vector<platform::Url> urls;
    for (const QString& name : names) {
        // The directory listing gives bare names, so the folder path has to be put in front before
        // a URL is made.
        if (isDocumentExtension(platform::path::pathExtension(name)))
            urls.push_back(platform::Url::fileURLWithPath(platform::path::appendingPathComponent(folderPath, name)));
    }
    return documentItemsForURLs(urls, true);
}

std::vector<platform::Url> KQDocumentAccessController::sortedByModificationDate(const std::vector<platform::Url>& urls)
{
    // Keyed by URL string, so a URL that occurs twice yields one entry. A file whose attributes
    // can't be read gets no date and drops out of the result, which can therefore be shorter than
    // the input.
    std::map<QString, platform::Date> dates;
    for (const platform::Url& url : urls) {
        const auto attributes = platform::FileSystem::attributesOfItem(url.path());
        if (!attributes)
            continue;
        dates[url.absoluteString()] = attributes->modificationDate;
    }
    struct Dated {
        platform::Url url;
        platform::Date date;
    };
    std::vector<Dated> entries;
    for (const auto& [key, date] : dates) {
        if (auto url = platform::Url::URLWithString(key))
            entries.push_back({*url, date});
    }
    // Equal dates (files copied together) fall back to the name, so the
    // order is the same on every showing.
    std::sort(entries.begin(), entries.end(), [](const Dated& a, const Dated& b) {
        const double ta = a.date.timeIntervalSinceReferenceDate();
        const double tb = b.date.timeIntervalSinceReferenceDate();
        if (ta != tb)
            return ta > tb;
        const QString na = a.url.lastPathComponent();
        const QString nb = b.url.lastPathComponent();
        if (na != nb)
            return na < nb;
        return a.url.absoluteString() < b.url.absoluteString();
    });
    std::vector<platform::Url> sorted;
    sorted.reserve(entries.size());
    for (const Dated& entry : entries)
        sorted.push_back(entry.url);
    return sorted;
}

std::vector<std::pair<platform::Url, bool>> KQDocumentAccessController::pinnedFirst(
    const std::vector<platform::Url>& urls)
{
    const QStringList pinned = pinnedDocumentKeys();
    std::vector<std::pair<platform::Url, bool>> marked;
    size_t pinnedCount = 0;
    for (const platform::Url& url : urls) {
        // Each pinned URL goes in right behind the pinned ones before it, so both groups keep
        // their incoming order. With B and D pinned, A, B, C, D becomes B, D, A, C. The order in
        // which documents were pinned plays no part.
        if (pinned.contains(url.absoluteString())) {
            marked.insert(marked.begin() + qsizetype(pinnedCount), {url, true});
            ++pinnedCount;
        } else {
            marked.push_back({url, false});
        }
    }
    return marked;
}

std::vector<KQDocumentItemPtr> KQDocumentAccessController::documentItemsForURLs(const std::vector<platform::Url>& urls,
                                                                                bool sortByDate)
{
    // Sorting comes before pinning; the other way round, the date sort would scatter the pinned
    // documents again.
    const auto marked = pinnedFirst(sortByDate ? sortedByModificationDate(urls) : urls);
    std::vector<KQDocumentItemPtr> items;
    items.reserve(marked.size());
    for (const auto& [url, isPinned] : marked) {
        // The key must be the absolute string, as pinnedFirst looks for exactly that among the
        // stored pins. The name drops the extension, so "Plan.kqoutline" becomes "Plan".
        items.push_back(std::make_shared<KQDocumentItem>(
            url.absoluteString(), url, platform::path::deletingPathExtension(url.lastPathComponent()), isPinned));
    }
    return items;
}

QStringList KQDocumentAccessController::pinnedDocumentKeys()
{
    const platform::Value stored = platform::UserDefaults::standardUserDefaults().objectForKey(PinnedDocumentKeysKey);
    QStringList keys;
    // Stored defaults may hold anything: a value that is no array counts as no pins, and entries
    // that aren't strings are skipped.
    if (!stored.isArray())
        return keys;
    for (const platform::Value& key : stored.array()) {
        if (key.isString())
            keys << key.string();
    }
    return keys;
}

// Returns the new state: true when the key is now pinned, false when its pin was removed.
bool KQDocumentAccessController::togglePinnedDocumentKey(const QString& key)
{
    QStringList keys = pinnedDocumentKeys();
    // Read before the clean-up below, which may remove this very key. It then still counts as
    // pinned, and the call unpins it instead of adding it again.
    const bool wasPinned = keys.contains(key);
    // Only keys that can never name a file again are cleaned up: a pinned
    // document on a drive that is not mounted right now keeps its pin.
    const QStringList read = keys;
    for (const QString& stored : read) {
        const auto url = platform::Url::URLWithString(stored);
        if (!url || !url->isFileURL() || url->path().isEmpty()) {
            keys.removeAll(stored);
            platform::logf(QStringLiteral("Info: Cleaned up pinned document %@, because it is no longer accessible."),
                           stored);
        }
    }
    // removeAll also clears out duplicates, so no second copy of the key can keep the document
    // pinned.
    if (wasPinned)
        keys.removeAll(key);
    else
        keys.append(key);
    platform::Array array;
    for (const QString& k : keys)
        array.append(k);
    // The whole list is written back, which also stores the result of the clean-up.
    platform::UserDefaults::standardUserDefaults().setObject(array, PinnedDocumentKeysKey);
    return !wasPinned;
}
