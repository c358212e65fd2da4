#pragma once

#include "platform/core/base/Geometry.h"

#include <memory>

namespace platform {

class Window;

// The animator proxy of a window: the model changes at once and the change
// is recorded as a move of the current animation group, as for views.
class WindowAnimator {
public:
    explicit WindowAnimator(std::shared_ptr<Window> window) : window_(std::move(window)) {}

    void setAlphaValue(double alpha);
    void setFrame(Rect frame, bool display);

private:
    std::shared_ptr<Window> window_;
};

}  // namespace platform
