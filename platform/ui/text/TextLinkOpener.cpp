/*
 * Keeps a process-wide list of the links followed and passes each on to the shared workspace.
 * Empty URLs are refused and not recorded.
 */
#include "platform/ui/text/TextLinkOpener.h"

#include "platform/core/base/TestReset.h"
#include "platform/ui/workspace/Workspace.h"

namespace platform {

namespace {

struct OpenerState {
    std::vector<Url> opened;
};

OpenerState& state()
{
    static OpenerState s;
    return s;
}

[[maybe_unused]] const bool resetsForTesting = TestReset::add(&TextLinkOpener::resetForTesting);

}  // namespace

bool TextLinkOpener::openURL(const Url& url)
{
    if (url.isEmpty())
        return false;
    // Recorded before the workspace is asked, so a URL it fails to open is listed too.
    state().opened.push_back(url);
    return Workspace::sharedWorkspace().openURL(url);
}

const std::vector<Url>& TextLinkOpener::openedURLs()
{
    return state().opened;
}

void TextLinkOpener::resetForTesting()
{
    state() = OpenerState{};
}

}  // namespace platform
