#include "platform/ui/tables/ClipView.h"

#include "platform/ui/tables/TableView.h"

#include <algorithm>

namespace platform {

namespace {

// The origin along one axis that brings [start, start + length) into the
// visible span [visible, visible + extent) with the least movement.
double scrolledOrigin(double visible, double extent, double start, double length, bool leadingIsMin)
{
    const double end = start + length;
    if (start >= visible && end <= visible + extent)
        return visible;
    if (length >= extent) {
        // Too large to show whole: keep it if it already fills the view,
        // else show its leading edge.
        if (start <= visible && end >= visible + extent)
            return visible;
        return leadingIsMin ? start : end - extent;
    }
    return start < visible ? start : end - extent;
}

double clampedOrigin(double origin, double extent, double docMin, double docMax)
{
    const double highest = std::max(docMin, docMax - extent);
    return std::clamp(origin, docMin, highest);
}

}  // namespace

ClipView::ClipView(Rect frame) : View(frame) {}

bool ClipView::isFlipped() const
{
    auto doc = documentView();
    return doc && doc->isFlipped();
}

void ClipView::setDocumentView(const ViewPtr& view)
{
    auto old = documentView();
    if (old == view)
        return;
    if (old)
        old->removeFromSuperview();
    documentView_ = view;
    if (view)
        addSubview(view);
    scrollToPoint(bounds().origin);
}

Rect ClipView::documentRect() const
{
    auto doc = documentView();
    return doc ? doc->frame() : Rect();
}

Rect ClipView::documentVisibleRect() const
{
    auto doc = documentView();
    if (!doc)
        return Rect();
    const Rect docFrame = doc->frame();
    const Rect visible = bounds().intersection(docFrame);
    const Point origin = doc->bounds().origin;
    return Rect(visible.origin.x - docFrame.origin.x + origin.x, visible.origin.y - docFrame.origin.y + origin.y,
                visible.width(), visible.height());
}

Rect ClipView::constrainBoundsRect(Rect proposed) const
{
    const Rect doc = documentRect();
    proposed.origin.x = clampedOrigin(proposed.origin.x, proposed.width(), doc.minX(), doc.maxX());
    proposed.origin.y = clampedOrigin(proposed.origin.y, proposed.height(), doc.minY(), doc.maxY());
    return proposed;
}

void ClipView::scrollToPoint(Point point)
{
    const Rect constrained = constrainBoundsRect(Rect(point, bounds().size));
    if (constrained.origin != bounds().origin) {
        setBoundsOrigin(constrained.origin);
        documentVisibleRectChanged();
    }
}

void ClipView::documentVisibleRectChanged()
{
    // A table has row views only near what shows and frames only the rows
    // in view: rows coming near get their views, those now in view take
    // their places (nothing moves when they stand there already).
    if (auto table = std::dynamic_pointer_cast<TableView>(documentView()))
        table->placeVisibleRows();
}

bool ClipView::scrollRectToVisible(Rect rect)
{
    const Rect b = bounds();
    const Point wanted{scrolledOrigin(b.origin.x, b.width(), rect.minX(), rect.width(), true),
                       scrolledOrigin(b.origin.y, b.height(), rect.minY(), rect.height(), isFlipped())};
    const Point before = b.origin;
    scrollToPoint(wanted);
    return bounds().origin != before;
}

void ClipView::setMagnificationFactor(double magnification)
{
    magnification_ = magnification > 0 ? magnification : 1.0;
    updateBoundsSize();
}

void ClipView::setFrameSize(Size size)
{
    View::setFrameSize(size);
    updateBoundsSize();
}

void ClipView::updateBoundsSize()
{
    const Size size{frame().width() / magnification_, frame().height() / magnification_};
    Rect b = bounds();
    if (b.size != size) {
        b.size = size;
        setBounds(b);
        documentVisibleRectChanged();
    }
    scrollToPoint(bounds().origin);
}

}  // namespace platform
