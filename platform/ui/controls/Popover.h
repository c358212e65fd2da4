#pragma once

#include "platform/core/base/Geometry.h"
#include "platform/ui/controls/PopoverDelegate.h"
#include "platform/ui/views/Responder.h"

#include <memory>

namespace platform {

class View;
class ViewController;

enum class PopoverBehavior { ApplicationDefined = 0, Transient = 1, Semitransient = 2 };
enum class RectEdge { MinX = 0, MinY = 1, MaxX = 2, MaxY = 3 };

// Content shown next to a rectangle of a view. Headless it is a record:
// shown, where, and closed by close/performClose or, when transient or
// semitransient, by a click outside it (clickOutside, from the host or a
// test).
class Popover : public Responder {
public:
    QString className() const override { return QStringLiteral("NSPopover"); }

    std::shared_ptr<ViewController> contentViewController() const { return contentViewController_; }
    void setContentViewController(const std::shared_ptr<ViewController>& controller) { contentViewController_ = controller; }
    Size contentSize() const { return contentSize_; }
    void setContentSize(Size size) { contentSize_ = size; }
    PopoverBehavior behavior() const { return behavior_; }
    void setBehavior(PopoverBehavior behavior) { behavior_ = behavior; }
    bool animates() const { return animates_; }
    void setAnimates(bool animates) { animates_ = animates; }
    std::shared_ptr<PopoverDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<PopoverDelegate>& delegate) { delegate_ = delegate; }

    void showRelativeToRect_ofView_preferredEdge(Rect rect, const std::shared_ptr<View>& view, RectEdge edge);
    bool isShown() const { return shown_; }
    std::shared_ptr<View> positioningView() const { return positioningView_.lock(); }
    Rect positioningRect() const { return positioningRect_; }
    RectEdge preferredEdge() const { return edge_; }

    // Closes without asking the delegate.
    void close();
    // Closes unless the delegate refuses.
    void performClose(const ObjectPtr& sender = nullptr);
    void clickOutside();

private:
    std::shared_ptr<ViewController> contentViewController_;
    Size contentSize_;
    PopoverBehavior behavior_ = PopoverBehavior::ApplicationDefined;
    bool animates_ = true;
    std::weak_ptr<PopoverDelegate> delegate_;
    bool shown_ = false;
    std::weak_ptr<View> positioningView_;
    Rect positioningRect_;
    RectEdge edge_ = RectEdge::MinY;
};

using PopoverPtr = std::shared_ptr<Popover>;

}  // namespace platform
