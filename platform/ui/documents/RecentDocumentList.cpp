#include "platform/ui/documents/RecentDocumentList.h"

#include "platform/core/base/FileSystem.h"
#include "platform/core/runtime/UserDefaults.h"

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

QString keyOf(const Url& url)
{
    return path::standardized(url.path());
}

// The stored entries that are file URLs of existing files, in stored order.
std::vector<Url> storedExistingURLs()
{
    std::vector<Url> urls;
    for (const Value& entry : UserDefaults::standardUserDefaults().arrayForKey(RecentDocumentList::DefaultsKey)) {
        if (!entry.isString())
            continue;
        auto url = Url::URLWithString(entry.string());
        if (url && url->isFileURL() && FileSystem::fileExists(url->path()))
            urls.push_back(*url);
    }
    return urls;
}

}  // namespace

std::vector<Url> RecentDocumentList::urls()
{
    std::lock_guard lock(listMutex());
    std::vector<Url> urls = storedExistingURLs();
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
    const QString key = keyOf(url);
    for (const Url& other : storedExistingURLs()) {
        if (stored.size() >= MaximumCount)
            break;
        if (keyOf(other) != key)
            stored.append(other.absoluteString());
    }
    UserDefaults::standardUserDefaults().setObject(stored, DefaultsKey);
}

void RecentDocumentList::clear()
{
    std::lock_guard lock(listMutex());
    UserDefaults::standardUserDefaults().removeObjectForKey(DefaultsKey);
}

}  // namespace platform
