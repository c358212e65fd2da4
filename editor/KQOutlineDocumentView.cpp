/*
 * Paints two bands over the themed background and turns a click in either into an unhoist on the
 * editor. The band heights are the shared state: the setters store them and ask for a redraw,
 * drawRect fills them, and mouseDown tests clicks against them. Two flags hold layout back, one
 * set from outside and one raised while a subtree layout runs.
 */
#include "editor/KQOutlineDocumentView.h"

#include "platform/ui/drawing/Painter.h"
#include "platform/ui/views/Event.h"

void KQOutlineDocumentView::setBlindBeginningHeight(float height)
{
    blindBeginningHeight_ = height;
    setNeedsDisplay(true);
}

void KQOutlineDocumentView::setBlindEndHeight(float height)
{
    blindEndHeight_ = height;
    setNeedsDisplay(true);
}

void KQOutlineDocumentView::drawRect(platform::Painter& painter, platform::Rect dirtyRect)
{
    KQThemedBackView::drawRect(painter, dirtyRect);
    const auto color = backgroundColorSecondary();
    // Without a secondary colour the bands are not painted, but they still take clicks, since
    // mouseDown looks at the heights alone.
    if (!color)
        return;
    const platform::Size size = bounds().size;
    painter.setFillColor(*color);
    // Flipped: the beginning band is at the top.
    if (blindBeginningHeight_ > 0)
        painter.fillRect(platform::Rect(0, 0, size.width, blindBeginningHeight_));
    if (blindEndHeight_ > 0)
        painter.fillRect(platform::Rect(0, size.height - blindEndHeight_, size.width, blindEndHeight_));
}

void KQOutlineDocumentView::mouseDown(const platform::Event& event)
{
    const platform::Point point = convertPoint_fromView(event.locationInWindow(), nullptr);
    const double height = bounds().size.height;
    // Only a band that is there can be clicked: without bands no click unhoists.
    const bool inBeginning = blindBeginningHeight_ > 0 && point.y < blindBeginningHeight_;
    // In a view 500 high with an end band of 40, y = 470 hits and y = 460 does not.
    const bool inEnd = blindEndHeight_ > 0 && point.y > height - blindEndHeight_;
    if (inBeginning || inEnd)
        clickedOnBlind();
    // Other clicks end here: the next responder never sees them.
}

void KQOutlineDocumentView::clickedOnBlind()
{
    if (auto owner = editor())
        owner->unhoist();
}

void KQOutlineDocumentView::layout()
{
    if (!pauseAutoLayout_)
        KQThemedBackView::layout();
}

void KQOutlineDocumentView::layoutSubtreeIfNeeded()
{
    // A nested call returns with the flag still raised; the outer call lowers it.
    if (subtreeLayoutStarted_)
        return;
    subtreeLayoutStarted_ = true;
    KQThemedBackView::layoutSubtreeIfNeeded();
    subtreeLayoutStarted_ = false;
}
