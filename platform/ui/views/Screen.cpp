#include "platform/ui/views/Screen.h"

#include "platform/ui/views/Application.h"
#include "platform/ui/views/Window.h"

namespace platform {

namespace {

std::vector<Screen>& screenList()
{
    static std::vector<Screen> list{Screen(Rect(0, 0, 1440, 900), Rect(0, 0, 1440, 875))};
    return list;
}

}  // namespace

Screen Screen::mainScreen()
{
    if (auto key = Application::sharedApplication().keyWindow())
        return key->screen();
    return screenList().front();
}

std::vector<Screen> Screen::screens()
{
    return screenList();
}

void Screen::setScreens(const std::vector<Screen>& screens)
{
    if (!screens.empty())
        screenList() = screens;
}

}  // namespace platform
