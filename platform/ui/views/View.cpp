#include "platform/ui/views/View.h"

#include "platform/core/base/Log.h"
#include "platform/ui/drawing/BezierPath.h"
#include "platform/ui/drawing/Layer.h"
#include "platform/ui/drawing/QtPainter.h"
#include "platform/ui/views/LayoutEngine.h"
#include "platform/ui/views/TrackingArea.h"
#include "platform/ui/views/ViewController.h"
#include "platform/ui/views/Window.h"
#include "platform/ui/views/WindowHostObserver.h"

#include <QImage>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// A hook that keeps changing what layout depends on must not make a pass
// run for ever; after this many rounds the pass gives up for now.
constexpr int MaximumLayoutRounds = 16;

Rect rectFromCorners(Point a, Point b)
{
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(a.x - b.x), std::fabs(a.y - b.y));
}

}  // namespace

// What a view rarely has: names and accessibility texts, a shadow, a layer,
// a scaled coordinate system, tracking areas, the window it hosts. Most
// views of a large outline have none of it, so it costs them one pointer.
struct View::Extras {
    QString identifier;
    QString toolTip;
    QString accessibilityLabel;
    long accessibilityIndex = -1;
    // Boxed: few views cast one, and a shadow is as large as the rest here.
    std::unique_ptr<std::optional<Shadow>> shadow;
    bool layerUsesFilters = false;
    Size unitScale{1, 1};
    std::shared_ptr<Layer> layer;
    std::vector<std::shared_ptr<TrackingArea>> trackingAreas;
    std::weak_ptr<Window> hostingWindow;
};

View::View(Rect frame) : frame_(frame), bounds_(0, 0, frame.size.width, frame.size.height) {}

View::~View()
{
    // Someone else may still hold a constraint this view held.
    for (const auto& constraint : constraints_)
        constraint->holder_ = nullptr;
}

View::Extras& View::extras()
{
    if (!extras_)
        extras_ = std::make_unique<Extras>();
    return *extras_;
}

Layer* View::backingLayer() const
{
    return extras_ ? extras_->layer.get() : nullptr;
}

Size View::unitScale() const
{
    return extras_ ? extras_->unitScale : Size{1, 1};
}

Size View::unitSquareScale() const
{
    return unitScale();
}

std::shared_ptr<Layer> View::layer() const
{
    return extras_ ? extras_->layer : nullptr;
}

const std::weak_ptr<Window>& View::hostingWindow() const
{
    static const std::weak_ptr<Window> none;
    return extras_ ? extras_->hostingWindow : none;
}

void View::setHostingWindow(const std::weak_ptr<Window>& window)
{
    extras().hostingWindow = window;
}

// Reading an unset value never makes the side structure; only a write does.

QString View::identifier() const
{
    return extras_ ? extras_->identifier : QString();
}

void View::setIdentifier(const QString& identifier)
{
    if (!identifier.isNull() || extras_)
        extras().identifier = identifier;
}

QString View::toolTip() const
{
    return extras_ ? extras_->toolTip : QString();
}

void View::setToolTip(const QString& toolTip)
{
    if (!toolTip.isNull() || extras_)
        extras().toolTip = toolTip;
}

QString View::accessibilityLabel() const
{
    return extras_ ? extras_->accessibilityLabel : QString();
}

void View::setAccessibilityLabel(const QString& label)
{
    if (!label.isNull() || extras_)
        extras().accessibilityLabel = label;
}

long View::accessibilityIndex() const
{
    return extras_ ? extras_->accessibilityIndex : -1;
}

void View::setAccessibilityIndex(long index)
{
    if (index != -1 || extras_)
        extras().accessibilityIndex = index;
}

const std::optional<Shadow>& View::shadow() const
{
    static const std::optional<Shadow> none;
    return extras_ && extras_->shadow ? *extras_->shadow : none;
}

bool View::layerUsesCoreImageFilters() const
{
    return extras_ && extras_->layerUsesFilters;
}

void View::setLayerUsesCoreImageFilters(bool uses)
{
    if (uses || extras_)
        extras().layerUsesFilters = uses;
}

const std::vector<std::shared_ptr<TrackingArea>>& View::trackingAreas() const
{
    static const std::vector<std::shared_ptr<TrackingArea>> none;
    return extras_ ? extras_->trackingAreas : none;
}

// ---- geometry ----

void View::setFrame(Rect frame)
{
    setFrameOrigin(frame.origin);
    setFrameSize(frame.size);
}

void View::setFrameOrigin(Point origin)
{
    if (frame_.origin == origin)
        return;
    frame_.origin = origin;
    syncLayerGeometry();
    // Solved frames being applied ask for nothing more; a frame set by hand
    // (or by autoresizing) has to be taken into the next solve.
    if (!LayoutEngine::isApplyingLayout() || translatesAutoresizing_)
        markSelfLayoutDirty();
}

void View::setFrameSize(Size size)
{
    if (frame_.size == size)
        return;
    const Size old = frame_.size;
    frame_.size = size;
    const Size scale = unitScale();
    bounds_.size = Size{size.width / scale.width, size.height / scale.height};
    syncLayerGeometry();
    if (autoresizesSubviews_)
        resizeSubviewsWithOldSize(old);
    if (!LayoutEngine::isApplyingLayout() || translatesAutoresizing_)
        markSelfLayoutDirty();
    setNeedsLayout(true);
    setNeedsDisplay(true);
    // Areas over the bounds follow the new size.
    if (!hostingWindowOfTree().expired())
        updateTrackingAreas();
}

void View::setBounds(Rect bounds)
{
    bounds_ = bounds;
    setNeedsDisplay(true);
}

void View::setBoundsOrigin(Point origin)
{
    bounds_.origin = origin;
    setNeedsDisplay(true);
}

void View::scaleUnitSquareToSize(Size size)
{
    // A zero or negative factor would make the coordinate system singular.
    if (!(size.width > 0) || !(size.height > 0) || (size.width == 1 && size.height == 1))
        return;
    Size& scale = extras().unitScale;
    scale = Size{scale.width * size.width, scale.height * size.height};
    bounds_ = Rect(bounds_.origin.x / size.width, bounds_.origin.y / size.height, bounds_.size.width / size.width,
                   bounds_.size.height / size.height);
    setNeedsDisplay(true);
}

ViewAnimator View::animator()
{
    return ViewAnimator(std::static_pointer_cast<View>(shared_from_this()));
}

void View::setShadow(const std::optional<Shadow>& shadow)
{
    if (shadow)
        extras().shadow = std::make_unique<std::optional<Shadow>>(shadow);
    else if (extras_)
        extras_->shadow.reset();
    setNeedsDisplay(true);
}

Rect View::visibleRect() const
{
    if (isHiddenOrHasHiddenAncestor())
        return Rect();
    Rect r = bounds_;
    const View* v = this;
    while (ViewPtr sup = v->superview()) {
        r = rectFromCorners(v->toSuperview(r.origin), v->toSuperview(Point{r.maxX(), r.maxY()}));
        r = r.intersection(sup->bounds_);
        if (r.isEmpty())
            return Rect();
        v = sup.get();
    }
    if (v == this)
        return r;
    return convertRect_fromView(r, v);
}

// ---- hierarchy ----

void View::addSubview(const ViewPtr& view)
{
    if (view)
        insertSubview(view, subviews_.size());
}

void View::addSubview(const ViewPtr& view, WindowOrderingMode place, const ViewPtr& relativeTo)
{
    if (!view)
        return;
    size_t index = place == WindowOrderingMode::Below ? 0 : subviews_.size();
    if (relativeTo && relativeTo != view && subviews_.contains(relativeTo.get())) {
        const size_t sibling = subviews_.indexOf(relativeTo.get());
        index = sibling + (place == WindowOrderingMode::Below ? 0 : 1);
        // Taking the view out first shifts the target when it sat before it.
        if (subviews_.indexOf(view.get()) < sibling)
            --index;
    }
    insertSubview(view, index);
}

void View::insertSubview(const ViewPtr& view, size_t index)
{
    if (view.get() == this || isDescendantOf(view.get()))
        return;  // would make a cycle
    if (view->superview().get() == this) {
        // Re-adding a subview only reorders; nothing when it stays put.
        const size_t current = subviews_.indexOf(view.get());
        if (current == std::min(index, subviews_.size() - 1))
            return;
        ViewPtr held = view;
        subviews_.erase(view.get());
        subviews_.insert(index, held);
        setNeedsDisplay(true);
        return;
    }
    const std::shared_ptr<Window> oldWindow = view->window();
    const std::shared_ptr<Window> newWindow = window();
    const bool windowChanges = oldWindow != newWindow;
    view->viewWillMoveToSuperview(this);
    if (windowChanges)
        view->moveSubtreeToWindow(oldWindow.get(), newWindow.get(), false);
    if (view->superview())
        view->detachFromSuperview();
    subviews_.insert(index, view);
    view->superview_ = weakAs<View>();
    view->markSubtreeSelfLayoutDirty();
    markLayoutDirty();  // the new subtree may have been dirty on its own already
    view->markSubtreeNeedsLayout();
    didAddSubview(view.get());
    view->viewDidMoveToSuperview();
    if (windowChanges)
        view->moveSubtreeToWindow(oldWindow.get(), newWindow.get(), true);
    setNeedsDisplay(true);
}

void View::removeFromSuperview()
{
    ViewPtr sup = superview();
    if (!sup)
        return;
    ViewPtr self = sharedAs<View>();  // hooks may drop the last outside reference
    const std::shared_ptr<Window> oldWindow = window();
    viewWillMoveToSuperview(nullptr);
    if (oldWindow)
        moveSubtreeToWindow(oldWindow.get(), nullptr, false);
    detachFromSuperview();
    viewDidMoveToSuperview();
    if (oldWindow)
        moveSubtreeToWindow(oldWindow.get(), nullptr, true);
}

void View::detachFromSuperview()
{
    ViewPtr sup = superview();
    if (!sup)
        return;
    if (auto w = window())
        w->viewWillLeave(this);
    sup->willRemoveSubview(this);
    deactivateConstraintsLeavingSubtree(sup.get());
    ViewPtr self = sharedAs<View>();
    sup->subviews_.erase(this);
    superview_.reset();
    sup->markLayoutDirty();
    sup->setNeedsDisplay(true);
    markSelfLayoutDirty();
}

void View::replaceSubview(const ViewPtr& old, const ViewPtr& replacement)
{
    if (!old || old->superview().get() != this)
        return;
    const size_t index = subviews_.indexOf(old.get());
    old->removeFromSuperview();
    if (replacement)
        insertSubview(replacement, index);
}

void View::deactivateConstraintsLeavingSubtree(View* formerSuperview)
{
    for (View* a = formerSuperview; a; a = a->superview().get()) {
        LayoutConstraints leaving;
        for (const auto& c : a->constraints_) {
            auto first = c->firstItem();
            auto second = c->secondItem();
            if ((first && first->isDescendantOf(this)) || (second && second->isDescendantOf(this)))
                leaving.push_back(c);
        }
        for (const auto& c : leaving)
            a->removeConstraint(c);
    }
}

void View::moveSubtreeToWindow(Window* oldWindow, Window* newWindow, bool didMove)
{
    if (didMove)
        viewDidMoveToWindow();
    else
        viewWillMoveToWindow(newWindow);
    const std::vector<ViewPtr> subviews = subviews_.toVector();
    for (const ViewPtr& sub : subviews)
        sub->moveSubtreeToWindow(oldWindow, newWindow, didMove);
    if (didMove && newWindow)
        updateTrackingAreas();
}

bool View::isDescendantOf(const View* view) const
{
    if (!view)
        return false;
    for (const View* v = this; v; v = v->superview().get())
        if (v == view)
            return true;
    return false;
}

ViewPtr View::ancestorSharedWithView(const View* view) const
{
    if (!view)
        return nullptr;
    for (const View* a = this; a; a = a->superview().get())
        if (view->isDescendantOf(a))
            return const_cast<View*>(a)->sharedAs<View>();
    return nullptr;
}

View* View::rootView()
{
    View* v = this;
    while (ViewPtr sup = v->superview())
        v = sup.get();
    return v;
}

const View* View::rootView() const
{
    return const_cast<View*>(this)->rootView();
}

std::shared_ptr<Window> View::window() const
{
    return rootView()->hostingWindow().lock();
}

const std::weak_ptr<Window>& View::hostingWindowOfTree() const
{
    return rootView()->hostingWindow();
}

// ---- state ----

void View::setHidden(bool hidden)
{
    if (hidden_ == hidden)
        return;
    hidden_ = hidden;
    if (hidden) {
        if (auto w = window())
            w->viewWillLeave(this);
    }
    if (auto sup = superview())
        sup->setNeedsDisplay(true);

}

bool View::isHiddenOrHasHiddenAncestor() const
{
    for (const View* v = this; v; v = v->superview().get())
        if (v->hidden_)
            return true;
    return false;
}

void View::setAlphaValue(double alpha)
{
    alpha_ = std::clamp(alpha, 0.0, 1.0);
    if (Layer* layer = backingLayer())
        layer->setOpacity(float(alpha_));
    setNeedsDisplay(true);
}

// ---- autoresizing ----

void View::resizeSubviewsWithOldSize(Size oldSize)
{
    const std::vector<ViewPtr> subviews = subviews_.toVector();
    for (const ViewPtr& sub : subviews)
        if (sub->translatesAutoresizing_)
            sub->resizeWithOldSuperviewSize(oldSize);
}

void View::resizeWithOldSuperviewSize(Size oldSize)
{
    ViewPtr sup = superview();
    if (!sup || autoresizingMask_ == AutoresizingMask::NotSizable)
        return;
    using namespace AutoresizingMask;
    Rect f = frame_;
    // The change along an axis is shared evenly among its flexible parts.
    auto distribute = [](double delta, unsigned mask, unsigned minFlag, unsigned sizeFlag, unsigned maxFlag,
                         double& origin, double& length) {
        const int parts = ((mask & minFlag) ? 1 : 0) + ((mask & sizeFlag) ? 1 : 0) + ((mask & maxFlag) ? 1 : 0);
        if (parts == 0 || delta == 0)
            return;
        const double share = delta / parts;
        if (mask & minFlag)
            origin += share;
        if (mask & sizeFlag)
            length += share;
    };
    distribute(sup->frame_.size.width - oldSize.width, autoresizingMask_, MinXMargin, WidthSizable, MaxXMargin,
               f.origin.x, f.size.width);
    distribute(sup->frame_.size.height - oldSize.height, autoresizingMask_, MinYMargin, HeightSizable,
               MaxYMargin, f.origin.y, f.size.height);
    setFrame(f);
}

void View::setTranslatesAutoresizingMaskIntoConstraints(bool translates)
{
    if (translatesAutoresizing_ == translates)
        return;
    translatesAutoresizing_ = translates;
    markSelfLayoutDirty();
}

// ---- display ----

void View::setNeedsDisplay(bool needs)
{
    needsDisplay_ = needs;
    if (Layer* layer = needs ? backingLayer() : nullptr)
        layer->setNeedsDisplay();
    if (needs)
        tellHostNeedsDisplay(bounds_);
}

void View::setNeedsDisplayInRect(Rect rect)
{
    if (rect.isEmpty())
        return;
    needsDisplay_ = true;
    if (Layer* layer = backingLayer())
        layer->setNeedsDisplay();
    tellHostNeedsDisplay(rect);
}

void View::tellHostNeedsDisplay(Rect rect) const
{
    // Only a desktop host draws; headless this costs one test.
    WindowHostObserver* host = WindowHostObserver::current();
    if (!host || hidden_)
        return;
    if (auto w = window())
        host->windowNeedsDisplay(*w, convertRect_toView(rect, nullptr));
}

void View::displayRectIgnoringOpacity(Rect rect, Painter& painter)
{
    static const std::shared_ptr<Layer> noLayer;
    const std::shared_ptr<Layer>& backing = extras_ ? extras_->layer : noLayer;
    painter.saveGraphicsState();
    painter.setFlipped(isFlipped());
    if (clipsToBounds_)
        painter.clipToRect(bounds_);
    // A backing layer's mask covers everything the view shows, its own
    // drawing and its subviews as well as the layer: the whole view is drawn
    // as one group, laid down through the mask, and the layer is drawn
    // unmasked inside it.
    const std::shared_ptr<Layer> mask = backing ? backing->mask() : nullptr;
    if (mask) {
        backing->setMask(nullptr);
        painter.beginTransparencyLayer();
    }
    if (backing) {
        backing->setBounds(Rect(bounds_.origin, bounds_.size));
        if (wantsUpdateLayer())
            updateLayer();
        // The whole backing tree (content, sublayers, border, mask) in this
        // view's coordinates. The layer's opacity mirrors the view's alpha,
        // which the walk over the views has applied already (and which this
        // view ignores as the one asked to display), so it must not count twice.
        const float opacity = backing->opacity();
        backing->setOpacity(1.0f);
        // What drawRect draws is the layer's content: above its background,
        // clipped by its rounded bounds, under its sublayers and border.
        const auto ownHandler = backing->drawHandler();
        if (!wantsUpdateLayer()) {
            backing->setDrawHandler([&](Painter& p) {
                if (ownHandler)
                    ownHandler(p);
                drawRect(p, rect);
                ++drawCount_;
            });
        }
        backing->renderContentsInContext(painter);
        backing->setDrawHandler(ownHandler);
        backing->setOpacity(opacity);
        backing->displayIfNeeded();
        if (backing->masksToBounds())
            painter.clip(BezierPath::roundedRect(bounds_, backing->cornerRadius(), backing->cornerRadius()));
    } else {
        drawRect(painter, rect);
        ++drawCount_;
    }
    needsDisplay_ = false;
    const std::vector<ViewPtr> subviews = subviewsToDisplayInRect(rect);
    for (const ViewPtr& sub : subviews) {
        if (sub->hidden_)
            continue;
        const Rect subRect = sub->convertRect_fromView(rect, this).intersection(sub->bounds_);
        painter.saveGraphicsState();
        painter.translate(sub->frame_.origin.x, sub->frame_.origin.y);
        if (sub->isFlipped() != isFlipped())
            painter.flipCoordinates(sub->frame_.size.height);
        if (sub->unitScale() != Size{1, 1})
            painter.scale(sub->unitScale().width, sub->unitScale().height);
        painter.translate(-sub->bounds_.origin.x, -sub->bounds_.origin.y);
        painter.setAlpha(painter.state().alpha * sub->alpha_);
        if (sub->extras_ && sub->extras_->shadow)
            painter.setShadow(*sub->extras_->shadow);
        sub->displayRectIgnoringOpacity(subRect, painter);
        painter.restoreGraphicsState();
    }
    if (mask) {
        painter.endTransparencyLayer([mask](Painter& maskPainter) {
            maskPainter.setAlpha(1.0);
            mask->renderInContext(maskPainter);
        });
        backing->setMask(mask);
    }
    painter.restoreGraphicsState();
}

std::vector<ViewPtr> View::subviewsToDisplayInRect(Rect) const
{
    return subviews_.toVector();
}

void View::display()
{
    // Headless there is no screen to draw to; the host paints through
    // displayRectIgnoringOpacity. What is left is the bookkeeping.
    if (backingLayer() && wantsUpdateLayer())
        updateLayer();
    needsDisplay_ = false;
    for (const ViewPtr& sub : subviews_)
        sub->display();
}

void View::displayIfNeeded()
{
    if (needsDisplay_) {
        display();
        return;
    }
    for (const ViewPtr& sub : subviews_)
        sub->displayIfNeeded();
}

// ---- layers ----

void View::setWantsLayer(bool wants)
{
    wantsLayer_ = wants;
    if (wants && !backingLayer()) {
        extras().layer = makeBackingLayer();
        syncLayerGeometry();
    }
}

void View::setLayer(const std::shared_ptr<Layer>& layer)
{
    if (layer || extras_)
        extras().layer = layer;
    syncLayerGeometry();
}

std::shared_ptr<Layer> View::makeBackingLayer()
{
    return Layer::layer();
}

void View::syncLayerGeometry()
{
    if (Layer* layer = backingLayer())
        layer->setFrame(frame_);
}

// ---- snapshots ----

BitmapImageRep View::bitmapImageRepForCachingDisplayInRect(Rect rect) const
{
    auto w = window();
    const double scale = w ? w->backingScaleFactor() : 1.0;
    QImage image(std::max(1, int(std::ceil(rect.width() * scale))), std::max(1, int(std::ceil(rect.height() * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return BitmapImageRep(image);
}

void View::cacheDisplayInRect_toBitmapImageRep(Rect rect, BitmapImageRep& rep)
{
    QImage image = rep.bitmap().isNull() ? bitmapImageRepForCachingDisplayInRect(rect).bitmap() : rep.bitmap();
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const double scale = rect.width() > 0 ? image.width() / rect.width() : 1.0;
    {
        QtPainter painter(&image, rect.size, isFlipped(), scale);
        painter.translate(-rect.origin.x, -rect.origin.y);
        displayRectIgnoringOpacity(rect, painter);
    }
    rep = BitmapImageRep(image);
}

// ---- conversion ----

Point View::toSuperview(Point p) const
{
    ViewPtr sup = superview();
    const bool superFlipped = sup ? sup->isFlipped() : false;
    const Size scale = unitScale();
    const double dx = (p.x - bounds_.origin.x) * scale.width;
    const double dy = (p.y - bounds_.origin.y) * scale.height;
    const double y = isFlipped() == superFlipped ? frame_.origin.y + dy : frame_.origin.y + frame_.size.height - dy;
    return Point{frame_.origin.x + dx, y};
}

Point View::fromSuperview(Point p) const
{
    ViewPtr sup = superview();
    const bool superFlipped = sup ? sup->isFlipped() : false;
    const double dx = p.x - frame_.origin.x;
    const double dy = isFlipped() == superFlipped ? p.y - frame_.origin.y : frame_.origin.y + frame_.size.height - p.y;
    const Size scale = unitScale();
    return Point{bounds_.origin.x + dx / scale.width, bounds_.origin.y + dy / scale.height};
}

Point View::convertPoint_toView(Point point, const View* view) const
{
    if (view == this)
        return point;
    for (const View* v = this; v; v = v->superview().get())
        point = v->toSuperview(point);
    if (!view)
        return point;
    return view->convertPoint_fromView(point, nullptr);
}

Point View::convertPoint_fromView(Point point, const View* view) const
{
    if (view == this)
        return point;
    if (view)
        point = view->convertPoint_toView(point, nullptr);
    std::vector<const View*> chain;
    for (const View* v = this; v; v = v->superview().get())
        chain.push_back(v);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        point = (*it)->fromSuperview(point);
    return point;
}

Rect View::convertRect_toView(Rect rect, const View* view) const
{
    return rectFromCorners(convertPoint_toView(rect.origin, view),
                           convertPoint_toView(Point{rect.origin.x + rect.size.width, rect.origin.y + rect.size.height},
                                               view));
}

Rect View::convertRect_fromView(Rect rect, const View* view) const
{
    return rectFromCorners(
        convertPoint_fromView(rect.origin, view),
        convertPoint_fromView(Point{rect.origin.x + rect.size.width, rect.origin.y + rect.size.height}, view));
}

// ---- live resize ----

bool View::inLiveResize() const
{
    auto w = window();
    return w && w->inLiveResize();
}

// ---- layout ----

void View::setNeedsLayout(bool needs)
{
    needsLayout_ = needs;
    if (!needs)
        return;
    // Up to the first superview that already knows (a subtree that comes
    // with its own flag set still tells its new superviews).
    subtreeNeedsLayout_ = true;
    markRun(SubviewBlock::MayNeedHooks);
    for (View* v = superview().get(); v && !v->subtreeNeedsLayout_; v = v->superview().get()) {
        v->subtreeNeedsLayout_ = true;
        v->markRun(SubviewBlock::MayNeedHooks);
    }
}

void View::markSubtreeNeedsLayout()
{
    setNeedsLayout(true);
    for (const ViewPtr& sub : subviews_)
        sub->markSubtreeNeedsLayout();
}

void View::markLayoutDirty()
{
    // A dirty view has dirty ancestors, so the walk stops at the first one.
    for (View* v = this; v && !v->layoutDirty_; v = v->superview().get()) {
        v->layoutDirty_ = true;
        v->markRun(SubviewBlock::MaySolve);
    }
}

unsigned char View::layoutMarks() const
{
    unsigned char marks = 0;
    if (layoutDirty_ || crossingConstraints_ > 0)
        marks |= SubviewBlock::MaySolve;
    if (subtreeNeedsLayout_)
        marks |= SubviewBlock::MayNeedHooks;
    return marks;
}

void View::markRun(unsigned char marks) const
{
    if (subviewBlock_)
        subviewBlock_->layoutMarks |= marks;
}

void View::markSelfLayoutDirty()
{
    selfLayoutDirty_ = true;
    markLayoutDirty();
}

void View::markSubtreeSelfLayoutDirty()
{
    markSelfLayoutDirty();
    for (const ViewPtr& sub : subviews_)
        sub->markSubtreeSelfLayoutDirty();
}

void View::clearLayoutDirty()
{
    // This view's own change still matters to the pass of its superviews,
    // which solve it; only what lies below is settled here.
    std::vector<View*> stack{this};
    while (!stack.empty()) {
        View* v = stack.back();
        stack.pop_back();
        if (!v->layoutDirty_)
            continue;  // and so is everything below it
        v->layoutDirty_ = false;
        if (v != this || !superview())
            v->selfLayoutDirty_ = false;
        // Every dirty view below is cleared by this walk, so a run keeps
        // its mark only for the constraints that reach into it.
        for (const auto& run : v->subviews_.blocks()) {
            if (!(run->layoutMarks & SubviewBlock::MaySolve))
                continue;
            bool reachedInto = false;
            for (const ViewPtr& sub : run->views) {
                reachedInto = reachedInto || sub->crossingConstraints_ > 0;
                if (sub->layoutDirty_)
                    stack.push_back(sub.get());
            }
            if (!reachedInto)
                run->layoutMarks &= ~SubviewBlock::MaySolve;
        }
    }
}

void View::layoutSubtreeIfNeeded()
{
    ViewPtr keepAlive = sharedAs<View>();
    for (int round = 0; round < MaximumLayoutRounds; ++round) {
        bool worked = false;
        if (layoutDirty_) {
            // The subtree is solved with this view's own frame as given: what
            // places this view belongs to the pass of its superviews.
            LayoutEngine::solve(*this);  // clears the marks it has read
            worked = true;
        }
        if (subtreeNeedsLayout_) {
            runLayoutHooks();
            worked = true;
        }
        if (!worked)
            return;
        if (!layoutDirty_ && !subtreeNeedsLayout_)
            return;
    }
    log(QStringLiteral("Layout did not settle; the remaining changes wait for the next pass"));
}

void View::runLayoutHooks()
{
    // Only where something asked for layout; a hook may ask again, which the
    // next round serves.
    if (!subtreeNeedsLayout_)
        return;
    subtreeNeedsLayout_ = false;
    // Held: a hook may change the subviews.
    std::vector<ViewPtr> subviews;
    for (const auto& run : subviews_.blocks()) {
        if (!(run->layoutMarks & SubviewBlock::MayNeedHooks))
            continue;
        // Each one taken here is served below; one that asks again later
        // marks its run again.
        run->layoutMarks &= ~SubviewBlock::MayNeedHooks;
        for (const ViewPtr& sub : run->views)
            if (sub->subtreeNeedsLayout_)
                subviews.push_back(sub);
    }
    if (needsLayout_) {
        needsLayout_ = false;
        layout();
        if (auto controller = viewController())
            controller->viewDidLayout();
    }
    for (const ViewPtr& sub : subviews)
        sub->runLayoutHooks();
}

void View::invalidateIntrinsicContentSize()
{
    markSelfLayoutDirty();
    // The superviews' layout may depend on this size beyond what the
    // constraints express (a table sizing its rows to their content), so
    // each is asked to lay out again on the next pass.
    View* root = this;
    for (View* v = superview().get(); v; v = v->superview().get()) {
        v->setNeedsLayout(true);
        root = v;
    }
    root->contentSizeDidChangeInDetachedTree();
}

LayoutPriority View::contentHuggingPriorityForOrientation(LayoutConstraintOrientation o) const
{
    return hugging_[int(o)];
}

void View::setContentHuggingPriority(LayoutPriority priority, LayoutConstraintOrientation o)
{
    hugging_[int(o)] = priority;
    markSelfLayoutDirty();
}

LayoutPriority View::contentCompressionResistancePriorityForOrientation(LayoutConstraintOrientation o) const
{
    return compression_[int(o)];
}

void View::setContentCompressionResistancePriority(LayoutPriority priority, LayoutConstraintOrientation o)
{
    compression_[int(o)] = priority;
    markSelfLayoutDirty();
}

void View::addConstraint(const LayoutConstraintPtr& constraint)
{
    if (!constraint)
        return;
    if (auto holder = constraint->holder()) {
        if (holder.get() == this)
            return;
        holder->removeConstraint(constraint);
    }
    constraint->holder_ = this;
    constraints_.push_back(constraint);
    countCrossing(*constraint, +1);
    constraint->invalidateLayout();
    markLayoutDirty();
}

void View::countCrossing(const LayoutConstraint& constraint, int delta)
{
    // Every view between an item and the holder (the item included) has a
    // constraint from outside its subtree on something inside it.
    for (const auto& item : {constraint.firstItem(), constraint.secondItem()})
        for (View* v = item.get(); v && v != this; v = v->superview().get())
        {
            v->crossingConstraints_ = std::max(0, v->crossingConstraints_ + delta);
            if (v->crossingConstraints_ > 0)
                v->markRun(SubviewBlock::MaySolve);
        }
}

void View::addConstraints(const LayoutConstraints& constraints)
{
    // Room for all at once: a row adds its constraints together, and a
    // vector grown one by one keeps up to twice the room it needs. Past
    // that it still grows by doubling, so adding in small batches stays
    // linear.
    const size_t needed = constraints_.size() + constraints.size();
    if (needed > constraints_.capacity())
        constraints_.reserve(std::max(needed, 2 * constraints_.capacity()));
    for (const auto& c : constraints)
        addConstraint(c);
}

void View::removeConstraint(const LayoutConstraintPtr& constraint)
{
    if (!constraint)
        return;
    auto it = std::find(constraints_.begin(), constraints_.end(), constraint);
    if (it == constraints_.end())
        return;
    constraints_.erase(it);
    constraint->holder_ = nullptr;
    countCrossing(*constraint, -1);
    constraint->invalidateLayout();
    markLayoutDirty();
}

void View::removeConstraints(const LayoutConstraints& constraints)
{
    for (const auto& c : constraints)
        removeConstraint(c);
}

LayoutAnchor View::anchor(LayoutAttribute attribute)
{
    return LayoutAnchor(sharedAs<View>(), attribute);
}

// ---- tracking areas ----

void View::addTrackingArea(const std::shared_ptr<TrackingArea>& area)
{
    if (!area)
        return;
    auto& areas = extras().trackingAreas;
    if (std::find(areas.begin(), areas.end(), area) != areas.end())
        return;
    areas.push_back(area);
    if (!(area->options() & TrackingAreaOptions::AssumeInside)) {
        auto w = window();
        bool inside = false;
        if (w && w->hasMouseLocation()) {
            const Rect r = (area->options() & TrackingAreaOptions::InVisibleRect) ? visibleRect() : area->rect();
            inside = mouseInRect(convertPoint_fromView(w->mouseLocationOutsideOfEventStream(), nullptr), r);
        }
        area->setMouseInside(inside);
    }
}

void View::removeTrackingArea(const std::shared_ptr<TrackingArea>& area)
{
    if (!extras_)
        return;
    auto& areas = extras_->trackingAreas;
    auto it = std::find(areas.begin(), areas.end(), area);
    if (it != areas.end())
        areas.erase(it);
}

// ---- hit testing ----

bool View::mouseInRect(Point p, Rect r) const
{
    if (!(p.x >= r.minX() && p.x < r.maxX()))
        return false;
    return isFlipped() ? (p.y >= r.minY() && p.y < r.maxY()) : (p.y > r.minY() && p.y <= r.maxY());
}

ViewPtr View::hitTest(Point point)
{
    if (hidden_)
        return nullptr;
    ViewPtr sup = superview();
    const bool superFlipped = sup ? sup->isFlipped() : false;
    const Rect f = frame_;
    const bool inX = point.x >= f.minX() && point.x < f.maxX();
    const bool inY = superFlipped ? (point.y >= f.minY() && point.y < f.maxY())
                                  : (point.y > f.minY() && point.y <= f.maxY());
    if (!inX || !inY)
        return nullptr;
    const Point local = fromSuperview(point);
    const std::vector<ViewPtr> subviews = subviews_.toVector();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
        if (ViewPtr hit = (*it)->hitTest(local))
            return hit;
    return sharedAs<View>();
}

// ---- responder chain ----

std::shared_ptr<Responder> View::superResponder() const
{
    if (ViewPtr sup = superview())
        return sup;
    return hostingWindow().lock();
}

std::shared_ptr<Responder> View::nextResponder() const
{
    if (auto controller = viewController_.lock())
        return controller;
    if (auto explicitNext = Responder::nextResponder())
        return explicitNext;
    return superResponder();
}

}  // namespace platform
