/*
 * Holds one window's geometry, view tree, focus, tab group and sheet, and routes input events into
 * its views. Geometry setters funnel into setFrame, which lays out the views and then tells the
 * delegate and notification observers of a resize. Input enters through sendEvent, is queued on
 * the run loop and reaches deliver, which picks a view by hit test, mouse-down capture or focus.
 * Key, main and stacking order are kept by the shared Application, while WindowHostObserver hears
 * of the changes the host has to mirror. A window must be owned by a shared pointer before its
 * views can learn which window holds them.
 */
#include "platform/ui/views/Window.h"

#include "platform/core/base/TestReset.h"
#include "platform/core/runtime/NotificationCenter.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/core/runtime/UserDefaults.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/views/TitlebarAccessoryViewController.h"
#include "platform/ui/views/TrackingArea.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/WindowController.h"
#include "platform/ui/views/WindowDocument.h"
#include "platform/ui/views/WindowHostObserver.h"

#include <algorithm>
#include <map>

namespace platform {

namespace {

long g_nextWindowNumber = 1;

// Maps window numbers to raw pointers that own nothing, so the constructor adds an entry and the
// destructor takes it out. As a function-local static it exists by the first use, whatever the
// order in which other static objects are set up.
std::map<long, Window*>& windowRegistry()
{
    static std::map<long, Window*> registry;
    return registry;
}

// Numbering starts again at 1; a window a test left alive is no longer found
// by its number.
[[maybe_unused]] const bool resetsForTesting = TestReset::add([] {
    windowRegistry().clear();
    g_nextWindowNumber = 1;
});

// The view every window keeps under its content view: as large as the
// window, the origin of window coordinates.
class WindowFrameView : public View {
public:
    using View::View;
    QString className() const override { return QStringLiteral("NSThemeFrame"); }
};

// Visits the view itself before its children. Each level walks a copy of its subview list, so fn
// may add or remove subviews without invalidating the loop, and the shared pointers in the copy
// keep every child alive until it has been visited.
void forEachView(View& view, const std::function<void(View&)>& fn)
{
    fn(view);
    const std::vector<ViewPtr> subviews = view.subviews().toVector();
    for (const ViewPtr& sub : subviews)
        forEachView(*sub, fn);
}

}  // namespace

// Only the content view is made here. The frame view waits for the first frameView() call, because
// no shared pointer owns the window yet and self() would give null.
Window::Window(Rect contentRect, unsigned styleMask, BackingStoreType, bool)
    : windowNumber_(g_nextWindowNumber++), frame_(frameRectForContentRect(contentRect, styleMask)),
      styleMask_(styleMask)
{
    contentView_ = std::make_shared<View>(Rect(0, 0, contentRect.width(), contentRect.height()));
    contentView_->setAutoresizingMask(AutoresizingMask::WidthSizable | AutoresizingMask::HeightSizable);
    windowRegistry()[windowNumber_] = this;
    Application::sharedApplication().windowCreated(this);
}

Window::~Window()
{
    WindowHostObserver::notify(*this, WindowHostObserver::Change::Destroyed);
    // Only its own entry: after a reset a newer window may carry the number.
    auto entry = windowRegistry().find(windowNumber_);
    if (entry != windowRegistry().end() && entry->second == this)
        windowRegistry().erase(entry);
    Application::sharedApplication().windowDestroyed(this);
}

// Gives null for an unknown number, and also for a window that no shared pointer holds, as during
// construction or destruction, because the raw entry is turned into an owner only through its weak
// pointer.
std::shared_ptr<Window> Window::windowWithNumber(long number)
{
    auto it = windowRegistry().find(number);
    if (it == windowRegistry().end())
        return nullptr;
    return std::dynamic_pointer_cast<Window>(it->second->weak_from_this().lock());
}

// ---- geometry ----

Rect Window::frameRectForContentRect(Rect contentRect, unsigned styleMask)
{
    const bool titled = (styleMask & WindowStyleMask::Titled) != 0;
    const bool fullSize = (styleMask & WindowStyleMask::FullSizeContentView) != 0;
    if (!titled || fullSize)
        return contentRect;
    return Rect(contentRect.origin.x, contentRect.origin.y, contentRect.width(), contentRect.height() + TitlebarHeight);
}

Rect Window::frameRectForContentRect(Rect contentRect) const
{
    return frameRectForContentRect(contentRect, styleMask_);
}

// Framing an empty rectangle yields just the height the style adds, either TitlebarHeight or 0,
// and taking that off keeps this the exact inverse of frameRectForContentRect.
Rect Window::contentRectForFrameRect(Rect frameRect) const
{
    const Rect withBar = frameRectForContentRect(Rect(0, 0, 0, 0));
    return Rect(frameRect.origin.x, frameRect.origin.y, frameRect.width(), frameRect.height() - withBar.height());
}

// Unlike contentRectForFrameRect, this leaves out the title bar even when the content view runs
// under it: a titled full-size window 500 high has a content view 500 high but a layout area of
// 500 - TitlebarHeight. The height stops at 0 for frames lower than the bar.
Rect Window::contentLayoutRect() const
{
    const bool titled = (styleMask_ & WindowStyleMask::Titled) != 0;
    const double bar = titled ? TitlebarHeight : 0;
    return Rect(0, 0, frame_.width(), std::max(0.0, frame_.height() - bar));
}

// Works in window coordinates, so the frame view starts at 0,0 wherever the window is on screen.
// frameView() calls back here once it has set frameView_, so on the first call the nested run does
// the layout and this one returns.
void Window::layoutFrameView()
{
    if (!frameView_) {
        frameView();  // lays the views out as it makes them
        return;
    }
    frameView_->setFrame(Rect(0, 0, frame_.width(), frame_.height()));
    if (contentView_) {
        const Rect content = contentRectForFrameRect(Rect(0, 0, frame_.width(), frame_.height()));
        contentView_->setFrame(Rect(0, 0, content.width(), content.height()));
    }
    for (const auto& accessory : accessories_) {
        if (auto v = accessory->view()) {
            const double w = v->frame().width();
            // An accessory keeps its own width but takes the height of the bar, flush with the top
            // right corner: 120 wide in a window 800 wide, it starts at x = 680.
            v->setFrame(Rect(frame_.width() - w, frame_.height() - TitlebarHeight, w, TitlebarHeight));
        }
    }
}

// A change of size also counts as moved, since whole rectangles are compared, so the host hears of
// either. Layout, delegate and notification follow a new size only, and the views are laid out
// first so that both listeners see the final geometry.
void Window::setFrame(Rect frame, bool display)
{
    const bool resized = frame.size != frame_.size;
    const bool moved = frame != frame_;
    frame_ = frame;
    if (moved)
        WindowHostObserver::notify(*this, WindowHostObserver::Change::Frame);
    if (resized) {
        layoutFrameView();
        if (auto d = delegate())
            d->windowDidResize(this);
        postNotification("NSWindowDidResizeNotification");
    }
    if (display)
        this->display();
}

void Window::setFrame(Rect frame, bool display, bool)
{
    // Animations run to their end at once: what is observable is the end frame.
    setFrame(frame, display);
}

void Window::setFrameOrigin(Point origin)
{
    setFrame(Rect(origin, frame_.size), false);
}

// With the origin at y = 100 and a height of 300 the top edge is at 400; a new frame height of 200
// therefore gives y = 200.
void Window::setContentSize(Size size)
{
    const Rect f = frameRectForContentRect(Rect(frame_.origin, size));
    // Keep the top edge where it is, as a window grows downwards.
    setFrame(Rect(frame_.origin.x, frame_.maxY() - f.height(), f.width(), f.height()), false);
}

void Window::center()
{
    const Rect vf = screen().visibleFrame();
    const double x = vf.origin.x + (vf.width() - frame_.width()) / 2;
    const double freeHeight = vf.height() - frame_.height();
    // Two thirds of the free height go below the window and one third above. With 900 visible and
    // a window 300 high, 600 is free: 400 below and 200 above.
    const double y = vf.origin.y + freeHeight * 2 / 3;
    setFrameOrigin(Point{std::round(x), std::round(y)});
}

// The first screen in list order that the frame touches wins, not the one with the largest
// overlap. A window off every screen gets the first one, so the list must hold at least one
// screen.
Screen Window::screen() const
{
    const auto all = Screen::screens();
    for (const Screen& s : all)
        if (s.frame().intersects(frame_))
            return s;
    return all.front();
}

// The frame stays as it is and the content view takes up the difference: adding Titled to a
// borderless window 300 high leaves the content view 300 - TitlebarHeight, unless
// FullSizeContentView is set too.
void Window::setStyleMask(unsigned mask)
{
    styleMask_ = mask;
    layoutFrameView();
    WindowHostObserver::notify(*this, WindowHostObserver::Change::Style);
}

void Window::setTitle(const QString& title)
{
    title_ = title;
    WindowHostObserver::notify(*this, WindowHostObserver::Change::Title);
}

void Window::setLevel(int level)
{
    level_ = level;
    WindowHostObserver::notify(*this, WindowHostObserver::Change::Level);
}

void Window::setAlphaValue(double alpha)
{
    alpha_ = alpha;
    WindowHostObserver::notify(*this, WindowHostObserver::Change::Alpha);
}

// ---- views ----

std::shared_ptr<View> Window::frameView() const
{
    if (!frameView_) {
        frameView_ = std::make_shared<WindowFrameView>(Rect(0, 0, frame_.width(), frame_.height()));
        if (contentView_)
            frameView_->addSubview(contentView_);
        const_cast<Window*>(this)->layoutFrameView();
    }
    // A window asked for its views while it is being constructed is not yet
    // held by a shared pointer; the views learn their window on a later call.
    if (frameView_->hostingWindow().expired())
        frameView_->setHostingWindow(self());
    return frameView_;
}

// Null while no shared pointer owns the window, which includes its constructor and destructor.
// Callers that store or pass on the result have to allow for that.
std::shared_ptr<Window> Window::self() const
{
    return std::const_pointer_cast<Window>(std::dynamic_pointer_cast<const Window>(weak_from_this().lock()));
}

std::shared_ptr<View> Window::contentView() const
{
    frameView();  // the content view always sits in the frame view
    return contentView_;
}

void Window::setContentView(const std::shared_ptr<View>& view)
{
    if (view == contentView_)
        return;
    // Asked for before contentView_ changes, so that the outgoing view has been put into the tree
    // and can be removed from it, and so that a frame view made now does not add the new view by
    // itself.
    auto fv = frameView();
    if (contentView_)
        contentView_->removeFromSuperview();
    contentView_ = view;
    if (view) {
        view->removeFromSuperview();
        // Accessory views are siblings in the same frame view, so the content view is put in below
        // them instead of being appended like an accessory.
        fv->addSubview(view, WindowOrderingMode::Below, nullptr);
        layoutFrameView();
    }
}

// ---- ordering, key and main ----

bool Window::isKeyWindow() const
{
    return Application::sharedApplication().keyWindow().get() == this;
}

bool Window::isMainWindow() const
{
    return Application::sharedApplication().mainWindow().get() == this;
}

void Window::orderFront(const ObjectPtr&)
{
    frameView();
    visible_ = true;
    Application::sharedApplication().orderWindowFront(this);
    WindowHostObserver::notify(*this, WindowHostObserver::Change::Visibility);
}

void Window::orderBack(const ObjectPtr&)
{
    visible_ = true;
    Application::sharedApplication().orderWindowBack(this);
    WindowHostObserver::notify(*this, WindowHostObserver::Change::Visibility);
}

void Window::orderOut(const ObjectPtr&)
{
    visible_ = false;
    Application::sharedApplication().orderWindowOut(this);
    WindowHostObserver::notify(*this, WindowHostObserver::Change::Visibility);
}

// Ordering comes first, so the window is already visible when it asks to become key. A window that
// cannot become key or main is still brought forward.
void Window::makeKeyAndOrderFront(const ObjectPtr& sender)
{
    orderFront(sender);
    makeKeyWindow();
    if (canBecomeMainWindow())
        makeMainWindow();
}

void Window::makeKeyWindow()
{
    if (canBecomeKeyWindow())
        Application::sharedApplication().setKeyWindow(this);
}

void Window::makeMainWindow()
{
    if (canBecomeMainWindow())
        Application::sharedApplication().setMainWindow(this);
}

void Window::becomeKeyWindow()
{
    WindowHostObserver::notify(*this, WindowHostObserver::Change::Key);
    if (auto d = delegate())
        d->windowDidBecomeKey(this);
    postNotification("NSWindowDidBecomeKeyNotification");
}

void Window::resignKeyWindow()
{
    if (auto d = delegate())
        d->windowDidResignKey(this);
    postNotification("NSWindowDidResignKeyNotification");
}

void Window::becomeMainWindow()
{
    if (auto d = delegate())
        d->windowDidBecomeMain(this);
    postNotification("NSWindowDidBecomeMainNotification");
}

void Window::resignMainWindow()
{
    if (auto d = delegate())
        d->windowDidResignMain(this);
    postNotification("NSWindowDidResignMainNotification");
}

// The document is asked first and the delegate second; either can veto, and a refusal by the
// document means the delegate is not asked. close() itself asks nobody, so code that must respect
// a veto has to come through here.
void Window::performClose(const ObjectPtr&)
{
    if (auto controller = windowController())
        if (auto document = std::dynamic_pointer_cast<WindowDocument>(controller->document()))
            if (!document->shouldCloseWindowController(controller.get()))
                return;
    if (auto d = delegate())
        if (!d->windowShouldClose(this))
            return;
    close();
}

void Window::close()
{
    // The delegate, an observer or the Application may drop the last reference on the way, and the
    // steps after that still use members of this window.
    auto keepAlive = weak_from_this().lock();
    if (auto d = delegate())
        d->windowWillClose(this);
    postNotification("NSWindowWillCloseNotification");
    // The sheet ends before its parent goes off screen, so its completion handler still gets an
    // answer, ModalResponseAbort, instead of being left waiting.
    if (attachedSheet_)
        endSheet(attachedSheet_, ModalResponseAbort);
    leaveTabGroup();
    orderOut();
}

// ---- tabs ----

std::vector<std::shared_ptr<Window>> Window::tabbedWindows() const
{
    std::vector<std::shared_ptr<Window>> windows;
    if (!tabGroup_)
        return windows;
    for (const auto& weak : *tabGroup_)
        if (auto w = weak.lock())
            windows.push_back(w);
    return windows;
}

void Window::addTabbedWindow(const std::shared_ptr<Window>& window, WindowOrderingMode ordered)
{
    if (!window || window.get() == this)
        return;
    // This must come before the tabGroup_ check. If the window is the only other member of this
    // group, leaving dissolves the group and clears this window's tabGroup_ as well, and a new
    // group has to be started below.
    window->leaveTabGroup();
    if (!tabGroup_)
        tabGroup_ = std::make_shared<std::vector<std::weak_ptr<Window>>>(1, self());
    // All members share one vector, so a single insertion is seen by each of them. In a group of A
    // and B, adding C to A with Above gives A, C, B; any other ordering value gives C, A, B.
    auto& group = *tabGroup_;
    auto here = std::find_if(group.begin(), group.end(), [this](const auto& w) { return w.lock().get() == this; });
    if (ordered == WindowOrderingMode::Above && here != group.end())
        ++here;
    group.insert(here, window);
    window->tabGroup_ = tabGroup_;
    if (visible_)
        window->orderFront();
}

void Window::leaveTabGroup()
{
    if (!tabGroup_)
        return;
    auto& group = *tabGroup_;
    // Entries of windows that have since been destroyed go out along with this one, so the size
    // tested below counts living members only.
    std::erase_if(group, [this](const auto& w) {
        auto locked = w.lock();
        return !locked || locked.get() == this;
    });
    // A lone window is no longer in a group.
    if (group.size() == 1)
        if (auto last = group.front().lock())
            last->tabGroup_.reset();
    // Comes last, because group refers to the vector this pointer keeps alive; the remaining
    // member may already have given up its own share.
    tabGroup_.reset();
}

// A missing setting, or any value other than the two named here, counts as Manual.
WindowUserTabbingPreference Window::userTabbingPreference()
{
    const QString mode =
        UserDefaults::standardUserDefaults().globalDomainObjectForKey(QStringLiteral("AppleWindowTabbingMode")).string();
    if (mode == QLatin1String("always"))
        return WindowUserTabbingPreference::Always;
    if (mode == QLatin1String("fullscreen"))
        return WindowUserTabbingPreference::InFullScreen;
    return WindowUserTabbingPreference::Manual;
}

WindowAnimator Window::animator()
{
    return WindowAnimator(self());
}

// ---- first responder ----

std::shared_ptr<Responder> Window::firstResponder() const
{
    if (auto r = firstResponder_.lock())
        return r;
    return self();
}

// Null and the window itself mean the same thing: no view has the focus. The result is false only
// when the present first responder refuses to resign, in which case nothing changes.
bool Window::makeFirstResponder(const std::shared_ptr<Responder>& responder)
{
    const std::shared_ptr<Responder> target = responder.get() == this ? nullptr : responder;
    auto current = firstResponder_.lock();
    if (target == current)
        return true;
    // The responder in the middle of becoming first responder asks again
    // (its set-up makes itself first responder): it is already on its way.
    if (target && target == becoming_.lock())
        return true;
    if (current && !current->resignFirstResponder())
        return false;
    // Cleared before the new responder is asked, so that a nested request made during its
    // becomeFirstResponder() does not ask the old one to resign a second time. Meanwhile
    // firstResponder() answers with the window.
    firstResponder_.reset();
    if (!target)
        return true;
    // A become may ask for another view (an item taking the focus can
    // activate a different item on the way); the outer one is still on its
    // way afterwards, so the marker is put back rather than cleared.
    const std::weak_ptr<Responder> outer = becoming_;
    becoming_ = target;
    const bool accepted = target->becomeFirstResponder();
    becoming_ = outer;
    if (accepted) {
        // A view that took the focus during the become is told it lost it,
        // so no two views both believe they have the focus.
        auto meanwhile = firstResponder_.lock();
        if (meanwhile && meanwhile != target && !meanwhile->resignFirstResponder())
            return true;
        firstResponder_ = target;
    }
    // A refusal leaves the window first responder (or whichever view took
    // the focus meanwhile); the request still counts as handled, as the
    // original answers.
    return true;
}

void Window::setInitialFirstResponder(const std::shared_ptr<View>& view)
{
    initialFirstResponder_ = view;
}

// Drops the focus and the mouse capture if they lie within the departing subtree. The focused view
// is not asked to resign, so it cannot hold up the removal; afterwards keys go to the window, and
// later drags and releases no longer reach the removed view.
void Window::viewWillLeave(View* view)
{
    auto current = std::dynamic_pointer_cast<View>(firstResponder_.lock());
    if (current && current->isDescendantOf(view))
        firstResponder_.reset();
    if (auto down = mouseDownView_.lock(); down && down->isDescendantOf(view))
        mouseDownView_.reset();
}

// ---- delegate, controller, undo ----

void Window::setWindowController(const std::shared_ptr<WindowController>& controller)
{
    windowController_ = controller;
}

std::shared_ptr<Responder> Window::nextResponder() const
{
    if (auto explicitNext = Responder::nextResponder())
        return explicitNext;
    return windowController();
}

// The delegate has the first word, and a null answer from it falls through to the controller's
// document. The document's answer is final, even when it is null.
std::shared_ptr<UndoManager> Window::undoManager() const
{
    if (auto d = delegate())
        if (auto manager = d->windowWillReturnUndoManager(const_cast<Window*>(this)))
            return manager;
    if (auto controller = windowController())
        if (auto document = std::dynamic_pointer_cast<Responder>(controller->document()))
            return document->undoManager();
    return nullptr;
}

// ---- title-bar accessories ----

void Window::addTitlebarAccessoryViewController(const std::shared_ptr<TitlebarAccessoryViewController>& controller)
{
    insertTitlebarAccessoryViewController(controller, long(accessories_.size()));
}

void Window::insertTitlebarAccessoryViewController(const std::shared_ptr<TitlebarAccessoryViewController>& controller,
                                                   long index)
{
    if (!controller)
        return;
    // Out-of-range positions are pulled to the nearest end: with two accessories, 9 becomes 2 and
    // -1 becomes 0. Removal, by contrast, ignores an index that is out of range.
    index = std::clamp(index, 0L, long(accessories_.size()));
    accessories_.insert(accessories_.begin() + index, controller);
    if (auto v = controller->view())
        frameView()->addSubview(v);
    layoutFrameView();
}

void Window::removeTitlebarAccessoryViewControllerAtIndex(long index)
{
    if (index < 0 || index >= long(accessories_.size()))
        return;
    auto controller = accessories_[size_t(index)];
    accessories_.erase(accessories_.begin() + index);
    if (auto v = controller->view())
        v->removeFromSuperview();
}

// ---- sheets ----

void Window::beginSheet(const std::shared_ptr<Window>& sheet, std::function<void(long)> completionHandler)
{
    if (!sheet || attachedSheet_ || sheet.get() == this)
        return;
    attachedSheet_ = sheet;
    sheet->sheetParent_ = self();
    sheetCompletion_ = std::move(completionHandler);
    sheet->orderFront();
    sheet->makeKeyWindow();
}

void Window::endSheet(const std::shared_ptr<Window>& sheetToEnd, long returnCode)
{
    // The argument may be attachedSheet_ itself: hold the sheet while its
    // own reference goes.
    const std::shared_ptr<Window> sheet = sheetToEnd;
    if (!sheet || sheet != attachedSheet_)
        return;
    // The links go before the sheet is ordered out, so whatever reacts to its disappearance finds
    // this window free to begin another sheet.
    attachedSheet_.reset();
    sheet->sheetParent_.reset();
    sheet->orderOut();
    if (visible_)
        makeKeyWindow();
    finishSheet(returnCode);
}

void Window::finishSheet(long returnCode)
{
    // The member is emptied before the handler is scheduled, so a handler that begins a new sheet
    // can store its own completion. The explicit null is needed because a moved-from std::function
    // may still hold something.
    auto handler = std::move(sheetCompletion_);
    sheetCompletion_ = nullptr;
    if (!handler)
        return;
    // The completion is a top-level event of its own, after the current one.
    RunLoop::main().performOnMainThread([handler, returnCode] { handler(returnCode); });
}

// ---- full screen and live resize ----

void Window::toggleFullScreen(const ObjectPtr&)
{
    auto d = delegate();
    if (!(styleMask_ & WindowStyleMask::FullScreen)) {
        if (d)
            d->windowWillEnterFullScreen(this);
        postNotification("NSWindowWillEnterFullScreenNotification");
        // Saved before the delegate's custom animation can change the frame, since this is what
        // leaving full screen goes back to.
        frameBeforeFullScreen_ = frame_;
        bool animatedByDelegate = false;
        if (d) {
            auto custom = d->customWindowsToEnterFullScreenForWindow(this);
            if (custom && !custom->empty()) {
                d->window_startCustomAnimationToEnterFullScreenOnScreen_withDuration(this, screen(), 0.5);
                animatedByDelegate = true;
            }
        }
        styleMask_ |= WindowStyleMask::FullScreen;
        WindowHostObserver::notify(*this, WindowHostObserver::Change::Style);
        // A delegate that animated the entry chose the full-screen frame.
        if (!animatedByDelegate)
            setFrame(screen().frame(), false);
        if (d)
            d->windowDidEnterFullScreen(this);
        postNotification("NSWindowDidEnterFullScreenNotification");
    } else {
        if (d)
            d->windowWillExitFullScreen(this);
        postNotification("NSWindowWillExitFullScreenNotification");
        styleMask_ &= ~WindowStyleMask::FullScreen;
        // An empty saved frame means there is nothing to restore, and the window keeps its present
        // one. The layout call after it is still needed: setFrame lays out only on a change of
        // size, while the style bit has changed in any case.
        if (!frameBeforeFullScreen_.isEmpty())
            setFrame(frameBeforeFullScreen_, false);
        layoutFrameView();
        WindowHostObserver::notify(*this, WindowHostObserver::Change::Style);
        if (d)
            d->windowDidExitFullScreen(this);
        postNotification("NSWindowDidExitFullScreenNotification");
    }
}

// The flag makes repeated calls harmless, so each start is matched by one end. The delegate and
// observers hear of the start before the views do; endLiveResize tells the views first.
void Window::beginLiveResize()
{
    if (liveResize_)
        return;
    liveResize_ = true;
    if (auto d = delegate())
        d->windowWillStartLiveResize(this);
    postNotification("NSWindowWillStartLiveResizeNotification");
    forEachView(*frameView(), [](View& v) { v.viewWillStartLiveResize(); });
}

void Window::endLiveResize()
{
    if (!liveResize_)
        return;
    liveResize_ = false;
    forEachView(*frameView(), [](View& v) { v.viewDidEndLiveResize(); });
    if (auto d = delegate())
        d->windowDidEndLiveResize(this);
    postNotification("NSWindowDidEndLiveResizeNotification");
}

// ---- events ----

void Window::sendEvent(const Event& event)
{
    // The queued closure holds the window strongly, so it survives until the event is delivered
    // even if everyone else lets go. A window without an owner gives null here, and its event is
    // dropped.
    auto window = self();
    Event e = event;
    e.setWindow(window);
    RunLoop::main().deliverInput([window, e] {
        if (window)
            window->deliver(e);
    });
}

void Window::deliver(const Event& event)
{
    if (event.isMouseEvent() && event.type() != EventType::MouseEntered && event.type() != EventType::MouseExited) {
        // Recorded for presses, drags, releases and moves alike, because updateTracking tests
        // areas against this stored point and not against the event.
        mouseLocation_ = event.locationInWindow();
        hasMouseLocation_ = true;
    }
    auto fv = frameView();
    auto hit = [&]() -> ViewPtr { return fv->hitTest(event.locationInWindow()); };
    switch (event.type()) {
    case EventType::LeftMouseDown:
    case EventType::RightMouseDown:
    case EventType::OtherMouseDown: {
        ViewPtr view = hit();
        if (!view)
            return;
        if (!isKeyWindow()) {
            makeKeyAndOrderFront();
            if (!view->acceptsFirstMouse(&event))
                return;  // the click only brought the window forward
        }
        // Remembered before the handler runs, so that drags and the release go to the pressed view
        // even when the pointer has left it.
        mouseDownView_ = view;
        if (event.type() == EventType::LeftMouseDown) {
            // Only a left press moves the focus, and it does so before mouseDown. The result is
            // not checked, so the view gets its click even when the old first responder refuses to
            // resign.
            if (view.get() != firstResponder().get() && view->acceptsFirstResponder())
                makeFirstResponder(view);
            view->mouseDown(event);
        } else if (event.type() == EventType::RightMouseDown) {
            view->rightMouseDown(event);
        } else {
            view->otherMouseDown(event);
        }
        break;
    }
    case EventType::LeftMouseDragged:
    case EventType::RightMouseDragged:
    case EventType::OtherMouseDragged:
        if (auto view = mouseDownView_.lock()) {
            if (event.type() == EventType::RightMouseDragged)
                view->rightMouseDragged(event);
            else
                view->mouseDragged(event);
        }
        updateTracking(event, true);
        break;
    case EventType::LeftMouseUp:
    case EventType::RightMouseUp:
    case EventType::OtherMouseUp:
        if (auto view = mouseDownView_.lock()) {
            if (event.type() == EventType::LeftMouseUp)
                view->mouseUp(event);
            else if (event.type() == EventType::RightMouseUp)
                view->rightMouseUp(event);
            else
                view->otherMouseUp(event);
        }
        mouseDownView_.reset();
        updateTracking(event, false);
        break;
    case EventType::MouseMoved:
        updateTracking(event, false);
        break;
    case EventType::MouseEntered:
    case EventType::MouseExited:
        break;  // the window makes these itself from tracking areas
    case EventType::KeyDown:
        firstResponder()->keyDown(event);
        break;
    case EventType::KeyUp:
        firstResponder()->keyUp(event);
        break;
    case EventType::FlagsChanged:
        firstResponder()->flagsChanged(event);
        break;
    case EventType::ScrollWheel:
        if (auto view = hit())
            view->scrollWheel(event);
        break;
    case EventType::Magnify:
        if (auto view = hit())
            view->magnifyWithEvent(event);
        break;
    }
}

// Works in two passes: walk the tree collecting what has to be sent, then send it. Handlers may
// thus change views or tracking areas without disturbing the walk, and each Pending entry keeps
// its owner and area alive until its turn.
void Window::updateTracking(const Event& event, bool dragging)
{
    using namespace TrackingAreaOptions;
    struct Pending {
        std::shared_ptr<Responder> owner;
        std::shared_ptr<TrackingArea> area;
        EventType type;
    };
    std::vector<Pending> exits, enters, moves;
    const bool appActive = Application::sharedApplication().isActive();
    const bool key = isKeyWindow();
    auto first = firstResponder();
    std::function<void(View&)> visit = [&](View& view) {
        if (view.isHidden())
            return;
        for (const auto& area : view.trackingAreas()) {
            const unsigned o = area->options();
            const bool active = (o & ActiveAlways) || ((o & ActiveInActiveApp) && appActive)
                                || ((o & ActiveInKeyWindow) && key)
                                || ((o & ActiveWhenFirstResponder) && first.get() == &view);
            // An area skipped here keeps its old inside flag. If the pointer leaves while the area
            // is inactive, the exit is reported by the first tracked event after it becomes active
            // again.
            if (!active || (dragging && !(o & EnabledDuringMouseDrag)))
                continue;
            const Rect r = (o & InVisibleRect) ? view.visibleRect() : area->rect();
            const bool inside = view.mouseInRect(view.convertPoint_fromView(mouseLocation_, nullptr), r);
            auto owner = area->owner();
            if (inside != area->mouseInside()) {
                // The flag is updated even when nobody is told, so it stays right for areas
                // without an owner or without the MouseEnteredAndExited option.
                area->setMouseInside(inside);
                if ((o & MouseEnteredAndExited) && owner)
                    (inside ? enters : exits).push_back({owner, area, inside ? EventType::MouseEntered : EventType::MouseExited});
            }
            if (inside && (o & MouseMoved) && owner)
                moves.push_back({owner, area, event.type()});
        }
        const std::vector<ViewPtr> subviews = view.subviews().toVector();
        for (const ViewPtr& sub : subviews)
            visit(*sub);
    };
    visit(*frameView());
    auto send = [&](const Pending& p) {
        // Entered and exited events are made afresh and carry their tracking area, so an owner of
        // several areas can tell them apart. Moves pass on the original event, which may also be a
        // drag or a release.
        Event e = Event::mouseEventWithType(p.type, mouseLocation_, event.modifierFlags(), event.timestamp(),
                                            windowNumber_, nullptr, 0, 0, 0);
        e.setTrackingArea(p.area);
        if (p.type == EventType::MouseEntered)
            p.owner->mouseEntered(e);
        else if (p.type == EventType::MouseExited)
            p.owner->mouseExited(e);
        else
            p.owner->mouseMoved(event);
    };
    // Exits go out before enters, so when the pointer crosses from one area to the next, the old
    // owner is finished before the new one starts. Moves come last, so an owner hears of the entry
    // before the first move.
    for (const auto& p : exits)
        send(p);
    for (const auto& p : enters)
        send(p);
    for (const auto& p : moves)
        send(p);
}

// ---- display ----

void Window::layoutIfNeeded()
{
    frameView()->layoutSubtreeIfNeeded();
}

// Layout runs before drawing, so that views are drawn at their final frames; displayIfNeeded keeps
// the same order.
void Window::display()
{
    layoutIfNeeded();
    frameView()->display();
}

void Window::displayIfNeeded()
{
    layoutIfNeeded();
    frameView()->displayIfNeeded();
}

bool Window::viewsNeedDisplay() const
{
    bool needs = false;
    forEachView(*frameView(), [&](View& v) { needs = needs || v.needsDisplay(); });
    return needs;
}

void Window::setViewsNeedDisplay(bool needs)
{
    if (contentView_)
        contentView_->setNeedsDisplay(needs);
}

void Window::postNotification(const char* name)
{
    NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(name), this);
}

}  // namespace platform
