/*
 * Stores the recent files as URL strings in the user defaults, rewriting the whole list each time
 * a file is noted. Public methods take the mutex and then use storedURLs(), which expects it to be
 * held and must not lock it again.
 */
#include "platform/ui/documents/RecentDocumentList.h"

#include "platform/core/base/FileSystem.h"
#include "platform/core/runtime/UserDefaults.h"
#include "platform/ui/documents/FileKey.h"

#include <mutex>

namespace platform {

const QString RecentDocumentList::DefaultsKey = QStringLiteral("RecentDocumentURLs");

namespace {

// Serialises the read-modify-write of note() across threads; the defaults
// are safe per call, not per sequence of calls.
std::mutex& listMutex()
{
    static std::mutex m;
    return m;
}

// The stored entries that are file URLs, in stored order.
std::vector<Url> storedURLs()
{
    std::vector<Url> urls;
    for (const Value& entry : UserDefaults::standardUserDefaults().arrayForKey(RecentDocumentList::DefaultsKey)) {
        // Entries that are not strings or not file URLs are skipped here, so the next note() drops
        // them from the defaults as well.
        if (!entry.isString())
            continue;
        auto url = Url::URLWithString(entry.string());
        if (url && url->isFileURL())
            urls.push_back(*url);
    }
    return urls;
}

}  // namespace

std::vector<Url> RecentDocumentList::urls()
{
    std::lock_guard lock(listMutex());
    std::vector<Url> urls = storedURLs();
    if (urls.size() > size_t(MaximumCount))
        urls.resize(MaximumCount);
    return urls;
}

void RecentDocumentList::note(const Url& url)
{
    if (!url.isFileURL() || url.path().isEmpty())
        return;
    std::lock_guard lock(listMutex());
    Array stored{url.absoluteString()};
    for (const Url& other : storedURLs()) {
        // The new URL already fills one place. With ten others stored, the nine most recent that
        // still exist are kept and the oldest falls off.
        if (stored.size() >= MaximumCount)
            break;
        if (!isSameFile(other, url) && FileSystem::fileExists(other.path()))
            stored.append(other.absoluteString());
    }
    UserDefaults::standardUserDefaults().setObject(stored, DefaultsKey);
}

void RecentDocumentList::clear()
{
    // Without the lock, a note() under way could write the old entries back after the removal.
    std::lock_guard lock(listMutex());
    UserDefaults::standardUserDefaults().removeObjectForKey(DefaultsKey);
}

}  // namespace platform
