#include "platform/ui/text/TextLinkOpener.h"

namespace platform {

namespace {

struct OpenerState {
    TextLinkOpener::Handler handler;
    std::vector<Url> opened;
};

OpenerState& state()
{
    static OpenerState s;
    return s;
}

}  // namespace

void TextLinkOpener::setHandler(Handler handler)
{
    state().handler = std::move(handler);
}

bool TextLinkOpener::openURL(const Url& url)
{
    if (url.isEmpty())
        return false;
    state().opened.push_back(url);
    return state().handler ? state().handler(url) : true;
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
