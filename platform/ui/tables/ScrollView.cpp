/*
 * Places a clip view inside the scroll view's bounds and passes document, magnification and
 * scrolling requests on to it. Scroller settings and size changes end in tile(), which works out
 * the clip view's frame. Wheel events become live-scroll steps, and one flag pairs each start
 * notification with one end notification.
 */
#include "platform/ui/tables/ScrollView.h"

#include "platform/core/runtime/NotificationCenter.h"
#include "platform/ui/drawing/Painter.h"
#include "platform/ui/views/Event.h"

#include <algorithm>

namespace platform {

const QString ScrollView::WillStartLiveScrollNotification = QStringLiteral("NSScrollViewWillStartLiveScrollNotification");
const QString ScrollView::DidLiveScrollNotification = QStringLiteral("NSScrollViewDidLiveScrollNotification");
const QString ScrollView::DidEndLiveScrollNotification = QStringLiteral("NSScrollViewDidEndLiveScrollNotification");
const QString ScrollView::WillStartLiveMagnifyNotification =
    QStringLiteral("NSScrollViewWillStartLiveMagnifyNotification");
const QString ScrollView::DidEndLiveMagnifyNotification = QStringLiteral("NSScrollViewDidEndLiveMagnifyNotification");

ScrollView::ScrollView(Rect frame) : View(frame) {}

// The document and size getters come through here too, so even asking for the document makes the
// clip view.
ClipViewPtr ScrollView::contentView()
{
    if (!clipView_)
        setContentView(std::make_shared<ClipView>());
    return clipView_;
}

// Null and the current clip view are ignored. Otherwise the old clip view lets go of the document
// before the new one takes it.
void ScrollView::setContentView(const ClipViewPtr& clipView)
{
    if (!clipView || clipView == clipView_)
        return;
    ViewPtr document;
    if (clipView_) {
        document = clipView_->documentView();
        clipView_->setDocumentView(nullptr);
        clipView_->removeFromSuperview();
    }
    clipView_ = clipView;
    addSubview(clipView_);
    clipView_->setMagnificationFactor(magnification_);
    tile();
    // Given last, once magnification and frame have set the visible size, because taking a
    // document constrains the scroll position against that size.
    if (document)
        clipView_->setDocumentView(document);
}

ViewPtr ScrollView::documentView()
{
    return contentView()->documentView();
}

void ScrollView::setDocumentView(const ViewPtr& view)
{
    contentView()->setDocumentView(view);
}

Rect ScrollView::documentVisibleRect()
{
    return contentView()->documentVisibleRect();
}

Size ScrollView::contentSize()
{
    return contentView()->frame().size;
}

void ScrollView::setHasVerticalScroller(bool has)
{
    hasVerticalScroller_ = has;
    tile();
}

void ScrollView::setHasHorizontalScroller(bool has)
{
    hasHorizontalScroller_ = has;
    tile();
}

void ScrollView::setScrollerStyle(ScrollerStyle style)
{
    scrollerStyle_ = style;
    tile();
}

void ScrollView::setMagnification(double m)
{
    magnification_ = std::clamp(m, minMagnification_, maxMagnification_);
    contentView()->setMagnificationFactor(magnification_);
}

// The view must already be owned by a shared_ptr, as shared_from_this requires.
ScrollViewAnimator ScrollView::animator()
{
    return ScrollViewAnimator(std::static_pointer_cast<ScrollView>(shared_from_this()));
}

// The limit is stored before the magnification is raised, since setMagnification clamps against
// it. Raising the minimum to 2 at magnification 1 gives 2.
void ScrollView::setMinMagnification(double m)
{
    minMagnification_ = m;
    if (magnification_ < m)
        setMagnification(m);
}

void ScrollView::setMaxMagnification(double m)
{
    maxMagnification_ = m;
    if (magnification_ > m)
        setMagnification(m);
}

void ScrollView::liveScrollToPoint(Point clipOrigin)
{
    auto& center = NotificationCenter::defaultCenter();
    if (!liveScrolling_) {
        // Set before posting, so an observer that scrolls from the notification doesn't start a
        // second live scroll.
        liveScrolling_ = true;
        center.postNotification(WillStartLiveScrollNotification, this);
    }
    contentView()->scrollToPoint(clipOrigin);
    center.postNotification(DidLiveScrollNotification, this);
}

void ScrollView::scrollWheel(const Event& event)
{
    ViewPtr document = documentView();
    if (!document) {
        View::scrollWheel(event);
        return;
    }
    ClipViewPtr clip = contentView();
    // Deltas are divided by the magnification to become document distances: a delta of 10 at
    // magnification 2 moves the origin by 5.
    const double scale = magnification_ > 0 ? magnification_ : 1.0;
    Rect proposed = clip->bounds();
    proposed.origin.x -= event.scrollingDeltaX() / scale;
    proposed.origin.y += (document->isFlipped() ? -1.0 : 1.0) * event.scrollingDeltaY() / scale;
    liveScrollToPoint(clip->constrainBoundsRect(proposed).origin);
    using namespace EventPhase;
    // An event without either phase is a whole scroll in itself, so it starts, moves and ends in
    // this one call.
    const bool plainWheel = event.phase() == None && event.momentumPhase() == None;
    if (plainWheel || event.phase() == Cancelled || event.momentumPhase() == Ended ||
        (event.phase() == Ended && event.momentumPhase() == None))
        endLiveScroll();
}

void ScrollView::endLiveScroll()
{
    // Ending twice, or without a start, posts nothing.
    if (!liveScrolling_)
        return;
    liveScrolling_ = false;
    NotificationCenter::defaultCenter().postNotification(DidEndLiveScrollNotification, this);
}

// Bounds of 200 by 100 with both legacy scrollers leave the clip view 185 by 85, starting 15 up
// from the bottom. Overlay scrollers take no room, and the sizes stop at zero in a small view.
void ScrollView::tile()
{
    if (!clipView_)
        return;
    Rect area = bounds();
    if (scrollerStyle_ == ScrollerStyle::Legacy) {
        if (hasVerticalScroller_)
            area.size.width = std::max(0.0, area.width() - LegacyScrollerWidth);
        if (hasHorizontalScroller_) {
            // The horizontal scroller runs along the bottom edge.
            area.origin.y += LegacyScrollerWidth;
            area.size.height = std::max(0.0, area.height() - LegacyScrollerWidth);
        }
    }
    clipView_->setFrame(area);
}

void ScrollView::setFrameSize(Size size)
{
    View::setFrameSize(size);
    tile();
}

void ScrollView::drawRect(Painter& painter, Rect dirtyRect)
{
    if (!drawsBackground_)
        return;
    painter.setFillColor(backgroundColor_);
    painter.fillRect(dirtyRect);
}

}  // namespace platform
