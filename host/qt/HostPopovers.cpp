/*
 * Gives a popover that can be anchored a borderless platform window and takes it away on close.
 * popoverShown() finds the anchor, either a view in a window or a status item's view that has
 * none, and computes the frame in screen coordinates, where y grows upwards. It records the window
 * in two maps: windows_, which shares ownership of it, and a static one that finds the popover by
 * its window. popoverClosed() undoes this, and the destructor takes down windows still open.
 */
#include "host/qt/HostPopovers.h"

#include "host/qt/ScreenGeometry.h"
#include "platform/ui/controls/Popover.h"
#include "platform/ui/controls/StatusBar.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/ViewController.h"
#include "platform/ui/views/Window.h"

#include <QCursor>
#include <algorithm>

namespace host {

namespace {

// Static so that popoverOf() can search it without an object. It owns neither side, so an entry
// has to go before its window or popover does.
std::map<const platform::Window*, platform::Popover*>& popoverWindows()
{
    static std::map<const platform::Window*, platform::Popover*> windows;
    return windows;
}

// The popover's frame on the screen: centred on the rectangle's edge.
platform::Rect placement(platform::Rect anchor, platform::Size size, platform::RectEdge edge)
{
    using platform::RectEdge;
    const double midX = anchor.origin.x + anchor.width() / 2, midY = anchor.origin.y + anchor.height() / 2;
    switch (edge) {
    // MinY is the lower edge. An anchor at (100, 50) sized 40 by 20 and a popover of 200 by 100
    // give the origin (20, -50) here and (20, 70) for MaxY.
    case RectEdge::MinY: return platform::Rect(midX - size.width / 2, anchor.origin.y - size.height, size.width, size.height);
    case RectEdge::MaxY: return platform::Rect(midX - size.width / 2, anchor.maxY(), size.width, size.height);
    case RectEdge::MinX: return platform::Rect(anchor.origin.x - size.width, midY - size.height / 2, size.width, size.height);
    case RectEdge::MaxX: return platform::Rect(anchor.maxX(), midY - size.height / 2, size.width, size.height);
    }
    return platform::Rect(anchor.origin, size);
}

// A tray icon sits at a screen edge: the popover goes on the preferred side
// when it fits there, else on the opposite one, and stays on the screen.
platform::Rect placementOnScreen(platform::Rect anchor, platform::Size size, platform::RectEdge edge)
{
    using platform::RectEdge;
    platform::Rect screen;
    for (const platform::Screen& s : platform::Screen::screens())
        if (s.frame().intersects(anchor) || s.frame().contains(anchor.origin)) {
            screen = s.visibleFrame();
            break;
        }
    if (screen.isEmpty())
        screen = platform::Screen::mainScreen().visibleFrame();
    platform::Rect frame = placement(anchor, size, edge);
    // With the screen's bottom at 0, an anchor at y 10 of height 20 and a popover 300 high, MinY
    // gives -290, so it flips to MaxY at 30. MinX and MaxX don't flip; they are only clamped.
    if (edge == RectEdge::MinY && frame.origin.y < screen.origin.y)
        frame = placement(anchor, size, RectEdge::MaxY);
    else if (edge == RectEdge::MaxY && frame.maxY() > screen.maxY())
        frame = placement(anchor, size, RectEdge::MinY);
    // The std::max keeps the upper bound from falling below the lower, which std::clamp does not
    // allow; a popover wider than the screen starts at its left edge.
    frame.origin.x = std::clamp(frame.origin.x, screen.origin.x, std::max(screen.origin.x, screen.maxX() - size.width));
    frame.origin.y = std::clamp(frame.origin.y, screen.origin.y, std::max(screen.origin.y, screen.maxY() - size.height));
    return frame;
}

// Where a status item's view is on the screen: the tray's word for it, else
// the pointer (trays that keep their icons' places to themselves).
platform::Rect statusItemAnchor(const platform::StatusItem& item)
{
    if (!item.screenFrame().isEmpty())
        return item.screenFrame();
    return ScreenGeometry::fromQt(QRect(QCursor::pos(), QSize(1, 1)));
}

}  // namespace

HostPopovers::~HostPopovers()
{
    // The static map outlives this object, so entries left in it would point to windows that are
    // gone.
    for (auto& [popover, window] : windows_) {
        popoverWindows().erase(window.get());
        window->orderOut();
    }
}

void HostPopovers::popoverShown(platform::Popover& popover)
{
    auto controller = popover.contentViewController();
    auto content = controller ? controller->view() : nullptr;
    auto anchorView = popover.positioningView();
    auto anchorWindow = anchorView ? anchorView->window() : nullptr;
    auto statusItem = anchorView && !anchorWindow
                          ? platform::StatusBar::systemStatusBar().itemWithAnchorView(anchorView.get())
                          : nullptr;
    if (!content || (!anchorWindow && !statusItem))
        return;  // nowhere to anchor it: it stays a record
    const platform::Size size = popover.contentSize() == platform::Size{} ? content->frame().size : popover.contentSize();
    platform::Rect frame;
    if (statusItem) {
        frame = placementOnScreen(statusItemAnchor(*statusItem), size, popover.preferredEdge());
    } else {
        // A null target means window coordinates; adding the window's origin gives the screen's:
        // (30, 40) in a window at (100, 200) becomes (130, 240).
        platform::Rect anchor = anchorView->convertRect_toView(popover.positioningRect(), nullptr);
        anchor = anchor.offsetBy(anchorWindow->frame().origin.x, anchorWindow->frame().origin.y);
        frame = placement(anchor, size, popover.preferredEdge());
    }
    auto window = std::make_shared<platform::Window>(frame, platform::WindowStyleMask::Borderless);
    window->setReleasedWhenClosed(false);
    window->setContentView(content);
    content->setFrame(platform::Rect(0, 0, size.width, size.height));
    // Entered before the window is shown, because HostWindow asks popoverOf() when it chooses
    // between popup and ordinary window flags.
    popoverWindows()[window.get()] = &popover;
    windows_[&popover] = window;
    window->orderFront();
    window->makeKeyWindow();
}

void HostPopovers::popoverClosed(platform::Popover& popover)
{
    auto it = windows_.find(&popover);
    if (it == windows_.end())
        return;
    // This copy keeps the window alive for the calls below once windows_ lets go of it.
    auto window = it->second;
    windows_.erase(it);
    window->orderOut();
    popoverWindows().erase(window.get());
    // The content goes back to its controller, out of the host's window.
    window->setContentView(nullptr);
}

platform::Popover* HostPopovers::popoverOf(const platform::Window* window)
{
    auto it = popoverWindows().find(window);
    return it == popoverWindows().end() ? nullptr : it->second;
}

}  // namespace host
