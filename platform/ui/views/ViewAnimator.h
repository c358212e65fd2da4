#pragma once

#include "platform/core/base/Geometry.h"

#include <memory>

namespace platform {

class View;

// The animator proxy of a view. Each setter changes the model value at once,
// exactly as the view's own setter would, and records the change as a move of
// the current animation group (AnimationContext), with the group's duration
// and timing, so a screen can show it moving. A proxy of no view does nothing.
class ViewAnimator {
public:
    explicit ViewAnimator(std::shared_ptr<View> view) : view_(std::move(view)) {}
    virtual ~ViewAnimator() = default;

    void setAlphaValue(double alpha);
    void setFrame(Rect frame);
    void setFrameOrigin(Point origin);
    void setFrameSize(Size size);
    void setHidden(bool hidden);
    void setBoundsOrigin(Point origin);

    View* view() const { return view_.get(); }

protected:
    std::shared_ptr<View> view_;
};

}  // namespace platform
