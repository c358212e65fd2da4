#pragma once

#include "platform/core/base/Url.h"

#include <QString>
#include <vector>

namespace platform {

// The recently opened and saved documents, most recent first, at most
// MaximumCount, kept in the standard user defaults as absolute URL strings.
// Safe to use from any thread (the home window lists them in the background).
// A file that no longer exists stays listed (the home window shows it as an
// empty tile) until the next document is noted, which drops it.
class RecentDocumentList {
public:
    static constexpr int MaximumCount = 10;
    static const QString DefaultsKey;

    static std::vector<Url> urls();
    // Moves the file URL to the front (other URLs are ignored).
    static void note(const Url& url);
    static void clear();
};

}  // namespace platform
