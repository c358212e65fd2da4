#pragma once

#include "platform/core/base/Url.h"

#include <vector>

namespace platform {

// Opens the links a text view follows through the shared workspace (the
// desktop's opener in the host; headless nothing leaves the process) and
// records them.
class TextLinkOpener {
public:
    // Records the URL and hands it to the workspace; true when it was opened.
    static bool openURL(const Url& url);
    static const std::vector<Url>& openedURLs();
    static void resetForTesting();
};

}  // namespace platform
