/*
 * Turns mouse events over the statistics row into calls on its controller: hover on, hover off and
 * the x position for the details popover. awakeFromNib has to run first, as it installs the
 * tracking area for these events.
 */
#include "accessories/KQQuickStatsView.h"

#include "accessories/KQQuickStatsViewController.h"
#include "platform/ui/views/Event.h"
#include "platform/ui/views/TrackingArea.h"

void KQQuickStatsView::awakeFromNib()
{
    namespace Options = platform::TrackingAreaOptions;
    mousetrackingarea_ = std::make_shared<platform::TrackingArea>(
        platform::Rect(),
        Options::MouseEnteredAndExited | Options::MouseMoved | Options::ActiveInKeyWindow | Options::InVisibleRect,
        sharedAs<KQQuickStatsView>());
    addTrackingArea(mousetrackingarea_);
}

void KQQuickStatsView::mouseEntered(const platform::Event& event)
{
    if (auto controller = quickStatsController())
        controller->mouseHover(true);
    // Entering also counts as a move, so the popover gets a position without waiting for the next
    // mouse event.
    mouseMoved(event);
}

void KQQuickStatsView::mouseMoved(const platform::Event& event)
{
    const platform::Point local = convertPoint_fromView(event.locationInWindow(), nullptr);
    displayDetailsPopoverAtPositionX(local.x);
}

void KQQuickStatsView::mouseExited(const platform::Event&)
{
    if (auto controller = quickStatsController())
        controller->mouseHover(false);
}

void KQQuickStatsView::displayDetailsPopoverAtPositionX(double x)
{
    if (auto controller = quickStatsController())
        controller->displayDetailsPopoverAtPositionX(x);
}
