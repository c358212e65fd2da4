#pragma once

#include "platform/core/base/Url.h"

#include <functional>
#include <vector>

namespace platform {

// Opens the links a text view follows, in place of the desktop's workspace.
// The host installs a handler that hands the URL to the desktop; headless
// nothing leaves the process and the opened URLs are only recorded.
class TextLinkOpener {
public:
    using Handler = std::function<bool(const Url& url)>;

    static void setHandler(Handler handler);
    // Records the URL and passes it to the handler; true when it was opened
    // (always headless).
    static bool openURL(const Url& url);
    static const std::vector<Url>& openedURLs();
    static void resetForTesting();
};

}  // namespace platform
