#include "items/KQItemBackView.h"

#include "items/KQItemViewController.h"
#include "platform/ui/views/LayoutConstraint.h"
#include "platform/ui/views/TrackingArea.h"

using platform::Event;
using platform::Rect;
using platform::Size;

KQItemBackView::KQItemBackView(Rect frame) : NSView_BackgroundColor(frame)
{
}

void KQItemBackView::removeBackgroundColor()
{
}

void KQItemBackView::setCategoryColor(const std::optional<platform::Color>& color)
{
    categoryColor_ = color;
    setNeedsDisplay(true);
}

void KQItemBackView::setCategoryShapeRect(Rect rect)
{
    categoryShapeRect_ = rect;
    setNeedsDisplay(true);
}

void KQItemBackView::deactivateRelatedEditorConstraints()
{
}

void KQItemBackView::removeFromSuperview()
{
    NSView_BackgroundColor::removeFromSuperview();
}

bool KQItemBackView::acceptsFirstMouse(const Event* /*event*/) const
{
    return false;
}

void KQItemBackView::updateTrackingAreas()
{
}

void KQItemBackView::mouseEntered(const Event& /*event*/)
{
}

void KQItemBackView::mouseExited(const Event& /*event*/)
{
}

void KQItemBackView::mouseDown(const Event& /*event*/)
{
}

void KQItemBackView::mouseUp(const Event& /*event*/)
{
}

void KQItemBackView::magnifyWithEvent(const Event& /*event*/)
{
}

void KQItemBackView::drawRect(platform::Painter& painter, Rect dirtyRect)
{
    NSView_BackgroundColor::drawRect(painter, dirtyRect);
}

void KQItemBackView::setFrameSize(Size size)
{
    NSView_BackgroundColor::setFrameSize(size);
}

void KQItemBackView::layoutSubtreeIfNeeded()
{
    NSView_BackgroundColor::layoutSubtreeIfNeeded();
}
