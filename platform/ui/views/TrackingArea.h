#pragma once

#include "platform/core/base/Geometry.h"
#include "platform/core/base/Object.h"
#include "platform/core/base/Value.h"

#include <memory>

namespace platform {

class Responder;

// Tracking-area options with the original bits.
namespace TrackingAreaOptions {
constexpr unsigned MouseEnteredAndExited = 0x01;
constexpr unsigned MouseMoved = 0x02;
constexpr unsigned CursorUpdate = 0x04;
constexpr unsigned ActiveWhenFirstResponder = 0x10;
constexpr unsigned ActiveInKeyWindow = 0x20;
constexpr unsigned ActiveInActiveApp = 0x40;
constexpr unsigned ActiveAlways = 0x80;
constexpr unsigned AssumeInside = 0x100;
constexpr unsigned InVisibleRect = 0x200;
constexpr unsigned EnabledDuringMouseDrag = 0x400;
}  // namespace TrackingAreaOptions

// A region of a view that reports the mouse entering, leaving and moving to
// its owner (held weakly). With InVisibleRect the rectangle follows the
// view's visible rectangle and the one given is ignored.
class TrackingArea : public Object {
public:
    TrackingArea(Rect rect, unsigned options, const std::shared_ptr<Responder>& owner, Value userInfo = {})
        : rect_(rect), options_(options), owner_(owner), userInfo_(std::move(userInfo)),
          mouseInside_((options & TrackingAreaOptions::AssumeInside) != 0)
    {
    }
    QString className() const override { return QStringLiteral("NSTrackingArea"); }

    Rect rect() const { return rect_; }
    unsigned options() const { return options_; }
    std::shared_ptr<Responder> owner() const { return owner_.lock(); }
    const Value& userInfo() const { return userInfo_; }

    // Where the window last saw the mouse relative to this area.
    bool mouseInside() const { return mouseInside_; }
    void setMouseInside(bool inside) { mouseInside_ = inside; }

private:
    Rect rect_;
    unsigned options_;
    std::weak_ptr<Responder> owner_;
    Value userInfo_;
    bool mouseInside_;
};

}  // namespace platform
