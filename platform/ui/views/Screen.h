#pragma once

#include "platform/core/base/Geometry.h"

#include <vector>

namespace platform {

// A display: its frame in screen coordinates (origin at the bottom-left of
// the main screen) and the part not taken by panels and docks. Headless
// screens are fixed records that tests may replace.
class Screen {
public:
    Screen() = default;
    Screen(Rect frame, Rect visibleFrame, double backingScaleFactor = 1.0)
        : frame_(frame), visibleFrame_(visibleFrame), backingScaleFactor_(backingScaleFactor)
    {
    }

    Rect frame() const { return frame_; }
    Rect visibleFrame() const { return visibleFrame_; }
    double backingScaleFactor() const { return backingScaleFactor_; }

    // The screen of the key window, else the first one.
    static Screen mainScreen();
    static std::vector<Screen> screens();
    // The default is one 1440 x 900 screen with a 25-point menu bar strip.
    static void setScreens(const std::vector<Screen>& screens);

    friend bool operator==(const Screen&, const Screen&) = default;

private:
    Rect frame_;
    Rect visibleFrame_;
    double backingScaleFactor_ = 1.0;
};

}  // namespace platform
