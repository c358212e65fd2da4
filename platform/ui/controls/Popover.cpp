/*
 * Tracks whether a popover is shown and reports each change in a fixed order: the delegate's
 * "will" call, the new state, the host, then the delegate's "did" call. performClose() asks the
 * delegate before running close(), and clickOutside() goes the same way.
 */
#include "platform/ui/controls/Popover.h"

#include "platform/ui/controls/PopoverHostObserver.h"

#include "platform/ui/views/View.h"
#include "platform/ui/views/ViewController.h"

namespace platform {

void Popover::showRelativeToRect_ofView_preferredEdge(Rect rect, const std::shared_ptr<View>& view, RectEdge edge)
{
    if (!view || !contentViewController_)
        return;
    // An empty rectangle means the view's bounds.
    positioningRect_ = rect.isEmpty() ? view->bounds() : rect;
    positioningView_ = view;
    edge_ = edge;
    // A popover that is already shown takes the new position without telling the delegate or the
    // host again.
    if (shown_)
        return;
    auto d = delegate();
    if (d)
        d->popoverWillShow(this);
    auto content = contentViewController_->view();
    // Fills in the size only while it is unset; the result is kept for later showings.
    if (contentSize_ == Size{} && content)
        contentSize_ = content->frame().size;
    shown_ = true;
    if (auto* host = PopoverHostObserver::current())
        host->popoverShown(*this);
    if (d)
        d->popoverDidShow(this);
}

void Popover::close()
{
    if (!shown_)
        return;
    auto d = delegate();
    if (d)
        d->popoverWillClose(this);
    shown_ = false;
    if (auto* host = PopoverHostObserver::current())
        host->popoverClosed(*this);
    if (d)
        d->popoverDidClose(this);
}

void Popover::performClose(const ObjectPtr&)
{
    if (!shown_)
        return;
    if (auto d = delegate(); d && !d->popoverShouldClose(this))
        return;
    close();
}

void Popover::clickOutside()
{
    if (behavior_ == PopoverBehavior::Transient || behavior_ == PopoverBehavior::Semitransient)
        performClose();
}

}  // namespace platform
