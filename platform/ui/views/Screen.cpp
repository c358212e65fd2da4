/*
 * Keeps the process-wide list of screens, handed out by copy, and picks the main one.
 */
#include "platform/ui/views/Screen.h"

#include "platform/core/base/TestReset.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/views/Window.h"

namespace platform {

namespace {

// One screen until the host (or a test) says otherwise.
std::vector<Screen> defaultScreens()
{
    // With y growing upwards from the bottom, the missing 900 - 875 = 25 points lie at the top.
    return {Screen(Rect(0, 0, 1440, 900), Rect(0, 0, 1440, 875))};
}

std::vector<Screen>& screenList()
{
    static std::vector<Screen> list = defaultScreens();
    return list;
}

[[maybe_unused]] const bool resetsForTesting = TestReset::add([] { screenList() = defaultScreens(); });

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
    // An empty list is ignored because mainScreen calls front().
    if (!screens.empty())
        screenList() = screens;
}

}  // namespace platform
