#pragma once

#include "platform/core/text/Color.h"
#include "platform/ui/tables/ClipView.h"
#include "platform/ui/tables/ScrollViewAnimator.h"

namespace platform {

enum class ScrollerStyle { Legacy = 0, Overlay = 1 };
enum class BorderType { NoBorder = 0, LineBorder = 1, BezelBorder = 2, GrooveBorder = 3 };

// A clip view onto a document view, with scrollers and magnification.
// Headless nothing scrolls by itself: the host (or a test) reports the
// user's scrolling through the live-scroll calls, which post the original
// notifications with this view as the object.
class ScrollView : public View {
public:
    static const QString WillStartLiveScrollNotification;
    static const QString DidLiveScrollNotification;
    static const QString DidEndLiveScrollNotification;
    static const QString WillStartLiveMagnifyNotification;
    static const QString DidEndLiveMagnifyNotification;
    // Room a legacy scroller takes from the content.
    static constexpr double LegacyScrollerWidth = 15;

    explicit ScrollView(Rect frame = Rect());
    QString className() const override { return QStringLiteral("NSScrollView"); }

    // The clip view; one is made on first use unless a subclass's was set.
    ClipViewPtr contentView();
    void setContentView(const ClipViewPtr& clipView);
    ViewPtr documentView();
    void setDocumentView(const ViewPtr& view);
    Rect documentVisibleRect();
    Size contentSize();

    bool hasVerticalScroller() const { return hasVerticalScroller_; }
    void setHasVerticalScroller(bool has);
    bool hasHorizontalScroller() const { return hasHorizontalScroller_; }
    void setHasHorizontalScroller(bool has);
    bool autohidesScrollers() const { return autohidesScrollers_; }
    void setAutohidesScrollers(bool hides) { autohidesScrollers_ = hides; }
    ScrollerStyle scrollerStyle() const { return scrollerStyle_; }
    virtual void setScrollerStyle(ScrollerStyle style);
    void flashScrollers() { ++flashCount_; }
    int flashCount() const { return flashCount_; }
    BorderType borderType() const { return borderType_; }
    void setBorderType(BorderType type) { borderType_ = type; }
    bool drawsBackground() const { return drawsBackground_; }
    void setDrawsBackground(bool draws) { drawsBackground_ = draws; }
    Color backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const Color& color) { backgroundColor_ = color; }

    // Magnification, kept within [min, max]; the visible document area is
    // the clip size divided by it.
    bool allowsMagnification() const { return allowsMagnification_; }
    void setAllowsMagnification(bool allows) { allowsMagnification_ = allows; }
    double magnification() const { return magnification_; }
    void setMagnification(double magnification);
    // The view's animator, with magnification.
    ScrollViewAnimator animator();
    double minMagnification() const { return minMagnification_; }
    void setMinMagnification(double m);
    double maxMagnification() const { return maxMagnification_; }
    void setMaxMagnification(double m);

    // One step of a user scroll to the given clip origin (posting will-start
    // on the first step, then did-live-scroll), and its end.
    void liveScrollToPoint(Point clipOrigin);
    void endLiveScroll();
    bool inLiveScroll() const { return liveScrolling_; }
    // The user's wheel or touchpad: scrolls the document by the event's
    // deltas (content follows the fingers), kept within the document, as
    // live-scroll steps; the scroll ends with a plain wheel step or when
    // the gesture and its momentum end.
    void scrollWheel(const Event& event) override;

    // Lays the clip view out in the bounds, less the legacy scrollers.
    virtual void tile();
    void setFrameSize(Size size) override;
    void drawRect(Painter& painter, Rect dirtyRect) override;

private:
    ClipViewPtr clipView_;
    bool hasVerticalScroller_ = false;
    bool hasHorizontalScroller_ = false;
    bool autohidesScrollers_ = false;
    ScrollerStyle scrollerStyle_ = ScrollerStyle::Overlay;
    BorderType borderType_ = BorderType::NoBorder;
    bool drawsBackground_ = true;
    Color backgroundColor_ = Color::controlBackgroundColor();
    int flashCount_ = 0;
    bool allowsMagnification_ = false;
    double magnification_ = 1.0;
    double minMagnification_ = 0.25;
    double maxMagnification_ = 4.0;
    bool liveScrolling_ = false;
};

using ScrollViewPtr = std::shared_ptr<ScrollView>;

}  // namespace platform
