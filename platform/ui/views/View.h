#pragma once

#include "platform/core/base/Geometry.h"
#include "platform/core/graphics/ImageRep.h"
#include "platform/ui/drawing/Shadow.h"
#include "platform/ui/views/LayoutAnchor.h"
#include "platform/ui/views/LayoutConstraint.h"
#include "platform/ui/views/Responder.h"
#include "platform/ui/views/SubviewList.h"
#include "platform/ui/views/ViewAnimator.h"
#include "platform/ui/views/WindowOrderingMode.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

class Layer;
class Painter;
class TrackingArea;
class ViewController;
class Window;

// Autoresizing-mask bits with the original values.
namespace AutoresizingMask {
constexpr unsigned NotSizable = 0;
constexpr unsigned MinXMargin = 1;
constexpr unsigned WidthSizable = 2;
constexpr unsigned MaxXMargin = 4;
constexpr unsigned MinYMargin = 8;
constexpr unsigned HeightSizable = 16;
constexpr unsigned MaxYMargin = 32;
}  // namespace AutoresizingMask

constexpr double ViewNoIntrinsicMetric = -1;

enum class LayoutConstraintOrientation { Horizontal = 0, Vertical = 1 };

class View;
using ViewPtr = std::shared_ptr<View>;

// The retained view: a frame in its superview's coordinates, bounds in its
// own (y up unless isFlipped), ordered subviews held strongly. Every call
// that takes a view accepts null and then does nothing.
class View : public Responder {
public:
    explicit View(Rect frame = Rect());
    ~View() override;
    QString className() const override { return QStringLiteral("NSView"); }

    // Geometry. Changing the size resizes autoresizing subviews and asks for layout.
    Rect frame() const { return frame_; }
    virtual void setFrame(Rect frame);
    virtual void setFrameOrigin(Point origin);
    virtual void setFrameSize(Size size);
    Rect bounds() const { return bounds_; }
    void setBounds(Rect bounds);
    void setBoundsOrigin(Point origin);
    virtual bool isFlipped() const { return false; }
    // The part of the bounds not clipped away by the superviews.
    Rect visibleRect() const;

    // Hierarchy.
    ViewPtr superview() const { return superview_.lock(); }
    const SubviewList& subviews() const { return subviews_; }
    void addSubview(const ViewPtr& view);  // on top of the others
    // Above or below all others (relativeTo null) or a given sibling.
    void addSubview(const ViewPtr& view, WindowOrderingMode place, const ViewPtr& relativeTo);
    virtual void removeFromSuperview();
    void replaceSubview(const ViewPtr& old, const ViewPtr& replacement);
    bool isDescendantOf(const View* view) const;
    ViewPtr ancestorSharedWithView(const View* view) const;
    std::shared_ptr<Window> window() const;
    // Hooks.
    virtual void didAddSubview(View* /*subview*/) {}
    virtual void willRemoveSubview(View* /*subview*/) {}
    virtual void viewWillMoveToSuperview(View* /*newSuperview*/) {}
    virtual void viewDidMoveToSuperview() {}
    virtual void viewWillMoveToWindow(Window* /*newWindow*/) {}
    virtual void viewDidMoveToWindow() {}

    // State.
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    bool isHiddenOrHasHiddenAncestor() const;
    double alphaValue() const { return alpha_; }
    void setAlphaValue(double alpha);
    QString identifier() const;
    void setIdentifier(const QString& identifier);
    QString toolTip() const;
    void setToolTip(const QString& toolTip);
    virtual QString accessibilityLabel() const;
    void setAccessibilityLabel(const QString& label);
    // The view's place in the reading order of its container; -1 when unset.
    long accessibilityIndex() const;
    void setAccessibilityIndex(long index);

    // Changes made through the animator take effect at once and are recorded
    // as moves of the current animation group (see AnimationContext).
    ViewAnimator animator();

    // The shadow cast by everything the view and its subviews draw.
    const std::optional<Shadow>& shadow() const;
    void setShadow(const std::optional<Shadow>& shadow);
    // Whether the backing layer's filters (blur) are applied when drawn.
    bool layerUsesCoreImageFilters() const;
    void setLayerUsesCoreImageFilters(bool uses);

    // Scales the coordinate system so that one unit of the bounds covers
    // size of the current units: scaling by (2, 2) halves the bounds and
    // draws everything twice as large. The scale is kept across frame changes.
    void scaleUnitSquareToSize(Size size);
    // Frame units per bounds unit; (1, 1) unless scaled.
    Size unitSquareScale() const;

    // Autoresizing.
    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool on) { autoresizesSubviews_ = on; }
    virtual void resizeSubviewsWithOldSize(Size oldSize);
    virtual void resizeWithOldSuperviewSize(Size oldSize);
    bool translatesAutoresizingMaskIntoConstraints() const { return translatesAutoresizing_; }
    void setTranslatesAutoresizingMaskIntoConstraints(bool translates);

    // Display.
    bool needsDisplay() const { return needsDisplay_; }
    void setNeedsDisplay(bool needs);
    void setNeedsDisplayInRect(Rect rect);
    virtual void drawRect(Painter& /*painter*/, Rect /*dirtyRect*/) {}
    // Draws the view and its subviews (hidden ones skipped) into a painter
    // set up for this view's bounds, and clears their needsDisplay.
    void displayRectIgnoringOpacity(Rect rect, Painter& painter);
    // The subviews that may draw into rect (bounds coordinates), back to
    // front: all of them, unless a view knows where its subviews lie.
    virtual std::vector<ViewPtr> subviewsToDisplayInRect(Rect rect) const;
    // Redraws now what needs it; headless this only clears the flags.
    void display();
    void displayIfNeeded();
    bool clipsToBounds() const { return clipsToBounds_; }
    void setClipsToBounds(bool clips) { clipsToBounds_ = clips; }
    // How often drawRect ran (tests of redraw policies).
    int drawCount() const { return drawCount_; }

    // Layer backing.
    bool wantsLayer() const { return wantsLayer_; }
    void setWantsLayer(bool wants);
    std::shared_ptr<Layer> layer() const;
    void setLayer(const std::shared_ptr<Layer>& layer);
    virtual std::shared_ptr<Layer> makeBackingLayer();
    // A view answering YES fills its layer in updateLayer instead of drawRect.
    virtual bool wantsUpdateLayer() const { return false; }
    virtual void updateLayer() {}

    // Snapshots.
    BitmapImageRep bitmapImageRepForCachingDisplayInRect(Rect rect) const;
    void cacheDisplayInRect_toBitmapImageRep(Rect rect, BitmapImageRep& rep);

    // Coordinate conversion; a null view means the window (or, outside a
    // window, the coordinates of the tree's topmost frame).
    Point convertPoint_fromView(Point point, const View* view) const;
    Point convertPoint_toView(Point point, const View* view) const;
    Rect convertRect_fromView(Rect rect, const View* view) const;
    Rect convertRect_toView(Rect rect, const View* view) const;

    // Live resize (of the window).
    bool inLiveResize() const;
    virtual void viewWillStartLiveResize() {}
    virtual void viewDidEndLiveResize() {}

    // Layout.
    virtual void layout() {}
    bool needsLayout() const { return needsLayout_; }
    void setNeedsLayout(bool needs);
    // Solves the constraints of this subtree (this view's own frame taken as
    // it is), sets frames and runs layout() where needed until nothing is
    // left to do (bounded, so hooks that keep setting values cannot loop).
    virtual void layoutSubtreeIfNeeded();
    virtual Size intrinsicContentSize() const { return Size{ViewNoIntrinsicMetric, ViewNoIntrinsicMetric}; }
    void invalidateIntrinsicContentSize();
    // Called on the root of a tree (a view without superview) when a size
    // in it changed. A tree that hangs nowhere lays out only once it is put
    // back, so its owner may want to know now (a row kept off screen).
    virtual void contentSizeDidChangeInDetachedTree() {}
    LayoutPriority contentHuggingPriorityForOrientation(LayoutConstraintOrientation o) const;
    void setContentHuggingPriority(LayoutPriority priority, LayoutConstraintOrientation o);
    LayoutPriority contentCompressionResistancePriorityForOrientation(LayoutConstraintOrientation o) const;
    void setContentCompressionResistancePriority(LayoutPriority priority, LayoutConstraintOrientation o);

    // Constraints held by this view (the active ones installed here).
    const LayoutConstraints& constraints() const { return constraints_; }
    void addConstraint(const LayoutConstraintPtr& constraint);
    void addConstraints(const LayoutConstraints& constraints);
    void removeConstraint(const LayoutConstraintPtr& constraint);
    void removeConstraints(const LayoutConstraints& constraints);

    LayoutAnchor leadingAnchor() { return anchor(LayoutAttribute::Leading); }
    LayoutAnchor trailingAnchor() { return anchor(LayoutAttribute::Trailing); }
    LayoutAnchor leftAnchor() { return anchor(LayoutAttribute::Left); }
    LayoutAnchor rightAnchor() { return anchor(LayoutAttribute::Right); }
    LayoutAnchor topAnchor() { return anchor(LayoutAttribute::Top); }
    LayoutAnchor bottomAnchor() { return anchor(LayoutAttribute::Bottom); }
    LayoutAnchor widthAnchor() { return anchor(LayoutAttribute::Width); }
    LayoutAnchor heightAnchor() { return anchor(LayoutAttribute::Height); }
    LayoutAnchor centerXAnchor() { return anchor(LayoutAttribute::CenterX); }
    LayoutAnchor centerYAnchor() { return anchor(LayoutAttribute::CenterY); }

    // Tracking areas.
    const std::vector<std::shared_ptr<TrackingArea>>& trackingAreas() const;
    void addTrackingArea(const std::shared_ptr<TrackingArea>& area);
    void removeTrackingArea(const std::shared_ptr<TrackingArea>& area);
    // Sent when the view enters a window and when its size changes there.
    virtual void updateTrackingAreas() {}

    // Hit testing: point in the superview's coordinates; the deepest
    // visible view containing it, or null.
    virtual ViewPtr hitTest(Point point);
    virtual bool acceptsFirstMouse(const Event* /*event*/) const { return false; }
    // Whether the point (in this view's coordinates) lies in the rectangle,
    // with the edge rule of this view's flippedness.
    bool mouseInRect(Point point, Rect rect) const;

    // Responder chain: the view controller of this view comes first, then
    // the superview (the window for the topmost view).
    std::shared_ptr<Responder> nextResponder() const override;
    // The superview, or the window for the topmost view.
    std::shared_ptr<Responder> superResponder() const;
    std::shared_ptr<ViewController> viewController() const { return viewController_.lock(); }

private:
    friend class LayoutEngine;
    friend class LayoutConstraint;
    friend class SubviewList;
    friend class ViewController;
    friend class Window;

    LayoutAnchor anchor(LayoutAttribute attribute);
    void insertSubview(const ViewPtr& view, size_t index);
    void detachFromSuperview();
    void moveSubtreeToWindow(Window* oldWindow, Window* newWindow, bool didMove);
    View* rootView();
    const View* rootView() const;
    const std::weak_ptr<Window>& hostingWindowOfTree() const;
    // Set on a window's topmost view only.
    const std::weak_ptr<Window>& hostingWindow() const;
    void setHostingWindow(const std::weak_ptr<Window>& window);
    // Something the constraints of this subtree depend on changed.
    void markLayoutDirty();
    // This very view changed (frame, intrinsic size, constraints on it).
    void markSelfLayoutDirty();
    void markSubtreeSelfLayoutDirty();
    void clearLayoutDirty();
    void runLayoutHooks();
    // The marks this view's flags give the run of subviews it sits in.
    unsigned char layoutMarks() const;
    void markRun(unsigned char marks) const;
    void countCrossing(const LayoutConstraint& constraint, int delta);
    void markSubtreeNeedsLayout();
    void deactivateConstraintsLeavingSubtree(View* formerSuperview);
    // Transform of a point from this view's bounds to its superview's.
    Point toSuperview(Point p) const;
    void tellHostNeedsDisplay(Rect rect) const;
    Point fromSuperview(Point p) const;
    void syncLayerGeometry();
    // State most views never use lives on the side, made on first write.
    struct Extras;
    Extras& extras();
    Layer* backingLayer() const;
    Size unitScale() const;

    std::weak_ptr<View> superview_;
    SubviewList subviews_;
    SubviewBlock* subviewBlock_ = nullptr;  // where this view sits in its superview's list
    std::weak_ptr<ViewController> viewController_;
    std::unique_ptr<Extras> extras_;
    Rect frame_;
    Rect bounds_;
    double alpha_ = 1.0;
    unsigned autoresizingMask_ = AutoresizingMask::NotSizable;
    int drawCount_ = 0;
    int crossingConstraints_ = 0;  // active constraints held above that reach into this subtree
    LayoutPriority hugging_[2] = {LayoutPriorities::DefaultLow, LayoutPriorities::DefaultLow};
    LayoutPriority compression_[2] = {LayoutPriorities::DefaultHigh, LayoutPriorities::DefaultHigh};
    LayoutConstraints constraints_;
    bool hidden_ : 1 = false;
    bool autoresizesSubviews_ : 1 = true;
    bool translatesAutoresizing_ : 1 = true;
    bool needsDisplay_ : 1 = false;
    bool clipsToBounds_ : 1 = false;
    bool wantsLayer_ : 1 = false;
    bool needsLayout_ : 1 = false;
    bool subtreeNeedsLayout_ : 1 = false;  // this view or a descendant needs layout
    bool layoutDirty_ : 1 = false;         // this subtree needs a solve
    bool selfLayoutDirty_ : 1 = false;     // and this view is one that changed
};

}  // namespace platform
