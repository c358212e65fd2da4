#include "host/qt/HostWindow.h"

#include "platform/ui/views/Appearance.h"

#include "host/qt/HostDrag.h"
#include "host/qt/HostMenuBar.h"
#include "host/qt/HostPopovers.h"
#include "host/qt/KeyMapping.h"
#include "host/qt/QtHost.h"
#include "host/qt/ScreenGeometry.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/ui/controls/Popover.h"
#include "platform/ui/controls/StatusBar.h"
#include "platform/ui/drawing/ColorBridge.h"
#include "platform/ui/drawing/QtPainter.h"
#include "platform/ui/text/TextView.h"
#include "platform/ui/views/Appearance.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/Window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QInputMethodEvent>
#include <QMenuBar>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QStyleHints>
#include <QWheelEvent>

#include <cmath>

namespace host {

namespace {

bool isFromTray(const platform::Popover& popover)
{
    auto view = popover.positioningView();
    return view && !view->window() && platform::StatusBar::systemStatusBar().itemWithAnchorView(view.get());
}

}  // namespace

namespace {

using platform::EventType;

// Wheel notches come in eighths of a degree, 15 degrees a notch; a notch
// scrolls three lines of about ten points, as the desktop does.
constexpr double PointsPerNotch = 30.0;

// How long resizes must pause before a live resize counts as over (ms).
constexpr int LiveResizePause = 200;

void updateCurrentModifiers(Qt::KeyboardModifiers modifiers)
{
    platform::Event::setCurrentModifierFlags(KeyMapping::modifierFlags(modifiers));
}

}  // namespace

HostWindow::HostWindow(const std::shared_ptr<platform::Window>& window)
    : window_(window), windowNumber_(window ? window->windowNumber() : 0)
{
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    grabGesture(Qt::PinchGesture);
    liveResizeEnd_.setSingleShot(true);
    liveResizeEnd_.setInterval(LiveResizePause);
    connect(&liveResizeEnd_, &QTimer::timeout, this, [this] {
        if (auto w = window_.lock())
            platform::Application::dispatchEvent([w] { w->endLiveResize(); });
    });
    syncAll();
}

HostWindow::~HostWindow() = default;

int HostWindow::top() const
{
    return menuBar_ ? menuBar_->sizeHint().height() : 0;
}

void HostWindow::setMenuBar(QMenuBar* bar)
{
    if (menuBar_ == bar)
        return;
    delete menuBar_;
    menuBar_ = bar;
    if (bar) {
        bar->setParent(this);
        bar->setGeometry(0, 0, width(), bar->sizeHint().height());
        bar->show();
    }
    syncFrame();
}

platform::Rect HostWindow::contentInWindow() const
{
    auto w = window_.lock();
    if (!w)
        return platform::Rect(0, 0, width(), height());
    const platform::Rect frame = w->frame();
    const platform::Rect content = w->contentRectForFrameRect(frame);
    return content.offsetBy(-frame.origin.x, -frame.origin.y);
}

platform::Point HostWindow::toWindow(QPointF p) const
{
    const platform::Rect c = contentInWindow();
    return platform::Point{c.origin.x + p.x(), c.origin.y + c.height() - (p.y() - top())};
}

QRectF HostWindow::toWidget(platform::Rect r) const
{
    const platform::Rect c = contentInWindow();
    return QRectF(r.origin.x - c.origin.x, top() + c.maxY() - r.maxY(), r.width(), r.height());
}

// ---- mirroring the platform window ----

void HostWindow::syncAll()
{
    syncFlags();
    syncTitle();
    syncFrame();
    syncOpacity();
    syncVisibility();
}

void HostWindow::syncFrame()
{
    auto w = window_.lock();
    if (!w || syncing_)
        return;
    syncing_ = true;
    const platform::Rect content = w->contentRectForFrameRect(w->frame());
    QRect g = ScreenGeometry::toQt(content);
    g.setTop(g.top() - top());
    if (geometry() != g)
        setGeometry(g);
    if (menuBar_)
        menuBar_->setGeometry(0, 0, g.width(), top());
    // A window that cannot be resized keeps its size on the desktop too.
    if (!(w->styleMask() & platform::WindowStyleMask::Resizable))
        setFixedSize(g.size());
    else
        setMinimumSize(int(w->minSize().width), int(w->minSize().height) + top());
    w->setBackingScaleFactor(devicePixelRatioF());
    syncing_ = false;
    update();
}

void HostWindow::syncTitle()
{
    if (auto w = window_.lock())
        setWindowTitle(w->title());
}

void HostWindow::syncFlags()
{
    auto w = window_.lock();
    if (!w)
        return;
    using namespace platform::WindowStyleMask;
    const unsigned mask = w->styleMask();
    Qt::WindowFlags flags = Qt::Window;
    if (w->isSheet())
        flags = Qt::Sheet;
    if (!(mask & Titled)) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (mask & Closable)
            flags |= Qt::WindowCloseButtonHint;
        if (mask & Miniaturizable)
            flags |= Qt::WindowMinimizeButtonHint;
        if (mask & Resizable)
            flags |= Qt::WindowMaximizeButtonHint;
        // Qt adds the system menu to a customised title bar with any of
        // these buttons; asking for it too keeps the comparison below honest, or
        // every change would re-parent and re-show (and so reactivate) the
        // window.
        if (flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint))
            flags |= Qt::WindowSystemMenuHint;
    }
    if (w->level() >= platform::WindowLevel::Floating)
        flags |= Qt::WindowStaysOnTopHint;
    if (platform::Popover* popover = HostPopovers::popoverOf(w.get())) {
        // Transient popovers close on a click outside, which a popup does.
        const bool transient = popover->behavior() != platform::PopoverBehavior::ApplicationDefined;
        flags = (transient && !isFromTray(*popover) ? Qt::Popup : Qt::Tool) | Qt::FramelessWindowHint;
        if (isFromTray(*popover))
            flags |= Qt::WindowStaysOnTopHint;
    }
    // A sheet belongs to its parent's desktop window, modal to it alone.
    auto sheetParent = w->sheetParent();
    QWidget* parent = sheetParent ? QtHost::hostWindowFor(sheetParent.get()) : nullptr;
    const bool wasVisible = isVisible();
    if (windowFlags() != flags || parentWidget() != parent) {
        setParent(parent, flags);  // hides the window
        setWindowModality(parent ? Qt::WindowModal : Qt::NonModal);
        if (wasVisible)
            show();
    }
    const bool fullScreen = mask & FullScreen;
    if (fullScreen != isFullScreen() && isVisible())
        fullScreen ? showFullScreen() : showNormal();
}

void HostWindow::syncOpacity()
{
    if (auto w = window_.lock())
        setWindowOpacity(std::clamp(w->alphaValue(), 0.0, 1.0));
}

void HostWindow::syncVisibility()
{
    auto w = window_.lock();
    if (!w)
        return;
    if (w->isVisible() == isVisible())
        return;
    if (w->isVisible()) {
        (w->styleMask() & platform::WindowStyleMask::FullScreen) ? showFullScreen() : show();
        raise();
        syncKey();
    } else {
        hide();
    }
}

void HostWindow::syncKey()
{
    auto w = window_.lock();
    if (w && w->isKeyWindow() && isVisible() && !isActiveWindow())
        activateWindow();
}

void HostWindow::invalidate(platform::Rect r)
{
    const QRectF area = toWidget(r).intersected(QRectF(0, top(), width(), height() - top()));
    if (area.isEmpty())
        return;
    update(area.toAlignedRect());
}

// ---- painting ----

void HostWindow::render(QPainter& qp, const QRect& area)
{
    auto w = window_.lock();
    if (!w)
        return;
    const QRect canvas(0, top(), width(), height() - top());
    const QRect dirty = area.intersected(canvas);
    if (dirty.isEmpty())
        return;
    qp.save();
    qp.setClipRect(dirty);
    // A window in a dark look (its own, or the desktop's while it has none)
    // gets a dark ground, so the title bar strip doesn't stay light.
    const auto look = w->appearance() ? w->appearance() : platform::Appearance::systemAppearance();
    const QColor ground = look && look->isDark()
                              ? QColor(50, 50, 50)
                              : platform::ColorBridge::toQColor(platform::Color::windowBackgroundColor());
    qp.fillRect(dirty, ground);
    w->layoutIfNeeded();
    const platform::Rect c = contentInWindow();
    {
        // The platform painter sets its own transforms, so the menu bar's
        // offset cannot travel in the Qt painter's: the canvas is the whole
        // widget instead, whose bottom is the content's bottom.
        platform::QtPainter painter(&qp, platform::Size{double(canvas.width()), double(height())}, false);
        // The painter starts at the content's bottom-left; the frame view's
        // coordinates are the window's.
        painter.translate(-c.origin.x, -c.origin.y);
        const QRect local = dirty.translated(0, -top());
        const platform::Rect dirtyInWindow(c.origin.x + local.x(), c.origin.y + c.height() - local.bottom() - 1,
                                           local.width(), local.height());
        w->frameView()->displayRectIgnoringOpacity(dirtyInWindow, painter);
    }
    qp.restore();
}

void HostWindow::paintEvent(QPaintEvent* event)
{
    QPainter qp(this);
    render(qp, event->rect());
}

// ---- geometry from the desktop ----

void HostWindow::applyFrameFromQt()
{
    auto w = window_.lock();
    if (!w || syncing_ || !isVisible())
        return;
    QRect g = geometry();
    g.setTop(g.top() + top());
    const platform::Rect frame = w->frameRectForContentRect(ScreenGeometry::fromQt(g));
    if (frame == w->frame())
        return;
    syncing_ = true;
    platform::Application::dispatchEvent([w, frame] { w->setFrame(frame, false); });
    syncing_ = false;
}

void HostWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (menuBar_)
        menuBar_->setGeometry(0, 0, width(), top());
    // The desktop does not say when a user's resize starts or ends: a burst
    // of resizes is one live resize, over once they pause.
    auto w = window_.lock();
    if (w && !syncing_ && isVisible()) {
        if (!w->inLiveResize())
            platform::Application::dispatchEvent([w] { w->beginLiveResize(); });
        liveResizeEnd_.start();
    }
    applyFrameFromQt();
}

void HostWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    applyFrameFromQt();
}

void HostWindow::closeEvent(QCloseEvent* event)
{
    // The close button asks the delegate; the platform hides the window. A
    // popup closing by itself was clicked outside of.
    event->ignore();
    auto w = window_.lock();
    if (!w)
        return;
    if (platform::Popover* popover = HostPopovers::popoverOf(w.get())) {
        auto keep = std::dynamic_pointer_cast<platform::Popover>(popover->shared_from_this());
        platform::RunLoop::main().deliverInput([keep] { keep->clickOutside(); });
        return;
    }
    platform::RunLoop::main().deliverInput([w] { w->performClose(); });
}

void HostWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    auto w = window_.lock();
    if (!w)
        return;
    if (event->type() == QEvent::WindowStateChange) {
        const bool platformFull = w->styleMask() & platform::WindowStyleMask::FullScreen;
        if (isFullScreen() != platformFull && !syncing_)
            platform::RunLoop::main().deliverInput([w] { w->toggleFullScreen(); });
    } else if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        platform::Application::dispatchEvent([w] {
            platform::Application::sharedApplication().setActive(true);
            if (!w->isKeyWindow())
                w->makeKeyWindow();
            if (!w->isMainWindow())
                w->makeMainWindow();
        });
    } else if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
        // A tray's popover has the keyboard as a window of its own (a popup
        // would close as soon as the window system moves the focus, as when
        // the home window goes under it); losing it is its click outside.
        if (platform::Popover* popover = HostPopovers::popoverOf(w.get()); popover && isFromTray(*popover)) {
            auto keep = std::dynamic_pointer_cast<platform::Popover>(popover->shared_from_this());
            platform::RunLoop::main().deliverInput([keep] { keep->clickOutside(); });
        }
    } else if (event->type() == QEvent::ScreenChangeInternal) {
        w->setBackingScaleFactor(devicePixelRatioF());
        update();
    }
}

bool HostWindow::event(QEvent* event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            if (auto w = window_.lock()) {
                w->sendEvent(platform::Event::magnify(toWindow(gesture->position()), gesture->value()));
                return true;
            }
        }
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // Every key goes to the platform, which offers it to the menus first.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

// ---- keys and text ----

void HostWindow::sendKey(QKeyEvent* event)
{
    auto w = window_.lock();
    if (!w)
        return;
    updateCurrentModifiers(event->modifiers());
    platform::Event e = KeyMapping::keyEvent(*event, windowNumber_);
    e.setWindow(w);
    // Key equivalents go to the main menu before the key reaches the first
    // responder, as one event.
    platform::RunLoop::main().deliverInput([w, e] {
        if (e.type() == EventType::KeyDown && (e.modifierFlags() & (platform::EventModifierFlags::Command |
                                                                     platform::EventModifierFlags::Control)))
            if (HostMenuBar::performKeyEquivalent(e))
                return;
        auto responder = w->firstResponder();
        if (e.type() == EventType::FlagsChanged)
            responder->flagsChanged(e);
        else if (e.type() == EventType::KeyDown)
            responder->keyDown(e);
        else
            responder->keyUp(e);
    });
}

void HostWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && HostDrag::cancel())
        return;
    sendKey(event);
}

void HostWindow::keyReleaseEvent(QKeyEvent* event)
{
    sendKey(event);
}

void HostWindow::inputMethodEvent(QInputMethodEvent* event)
{
    // Composed text (input methods, dead keys) arrives whole, as typing.
    const QString text = event->commitString();
    auto w = window_.lock();
    if (!w || text.isEmpty())
        return;
    platform::RunLoop::main().deliverInput([w, text] {
        if (auto view = std::dynamic_pointer_cast<platform::TextView>(w->firstResponder()))
            view->insertText(text);
    });
}

QVariant HostWindow::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        if (auto w = window_.lock())
            return bool(std::dynamic_pointer_cast<platform::TextView>(w->firstResponder()));
        return false;
    case Qt::ImCursorRectangle:
        if (auto w = window_.lock())
            if (auto view = std::dynamic_pointer_cast<platform::View>(w->firstResponder()))
                return toWidget(view->convertRect_toView(view->bounds(), nullptr)).toRect();
        return QRect();
    default:
        return QWidget::inputMethodQuery(query);
    }
}

// ---- mouse ----

long HostWindow::countClick(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    const bool again = lastClick_.isValid() && event->button() == lastClickButton_
                       && lastClick_.elapsed() <= QApplication::doubleClickInterval()
                       && (p - lastClickPosition_).manhattanLength() <= QApplication::startDragDistance();
    clickCount_ = again ? clickCount_ + 1 : 1;
    lastClick_.start();
    lastClickPosition_ = p;
    lastClickButton_ = event->button();
    return clickCount_;
}

void HostWindow::sendMouse(EventType type, QMouseEvent* event, long clickCount)
{
    auto w = window_.lock();
    if (!w)
        return;
    updateCurrentModifiers(event->modifiers());
    platform::Event e = platform::Event::mouseEventWithType(
        type, toWindow(event->position()), KeyMapping::modifierFlags(event->modifiers()),
        double(event->timestamp()) / 1000.0, windowNumber_, nullptr, ++eventNumber_, clickCount,
        type == EventType::LeftMouseUp || type == EventType::MouseMoved ? 0.0f : 1.0f);
    // Moves and drags carry how far the pointer went since the last mouse
    // event, in points with y growing downwards, as the original reports it.
    const QPointF position = event->position();
    if (lastMousePosition_ && (type == EventType::MouseMoved || type == EventType::LeftMouseDragged ||
                               type == EventType::RightMouseDragged || type == EventType::OtherMouseDragged))
        e.setDelta(position.x() - lastMousePosition_->x(), position.y() - lastMousePosition_->y());
    lastMousePosition_ = position;
    switch (event->button() != Qt::NoButton ? event->button() : event->buttons() & Qt::LeftButton ? Qt::LeftButton
            : event->buttons() & Qt::RightButton ? Qt::RightButton : event->buttons() ? Qt::MiddleButton : Qt::NoButton) {
    case Qt::RightButton: e.setButtonNumber(1); break;
    case Qt::LeftButton:
    case Qt::NoButton: e.setButtonNumber(0); break;
    case Qt::MiddleButton: e.setButtonNumber(2); break;
    default: e.setButtonNumber(3); break;
    }
    w->sendEvent(e);
}

void HostWindow::mousePressEvent(QMouseEvent* event)
{
    // A popup sees the clicks outside it first: they close it.
    if ((windowFlags() & Qt::WindowType_Mask) == Qt::Popup && !rect().contains(event->position().toPoint())) {
        close();
        return;
    }
    if (event->position().y() < top())
        return;
    const long clicks = countClick(event);
    const EventType type = event->button() == Qt::LeftButton    ? EventType::LeftMouseDown
                           : event->button() == Qt::RightButton ? EventType::RightMouseDown
                                                                : EventType::OtherMouseDown;
    sendMouse(type, event, clicks);
    HostDrag::noteMouseDown(*this);
}

void HostWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt's own double-click detection is not needed: presses count themselves.
    mousePressEvent(event);
}

void HostWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (HostDrag::mouseReleased(*this, event->position()))
        return;
    const EventType type = event->button() == Qt::LeftButton    ? EventType::LeftMouseUp
                           : event->button() == Qt::RightButton ? EventType::RightMouseUp
                                                                : EventType::OtherMouseUp;
    sendMouse(type, event, clickCount_);
}

void HostWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (HostDrag::mouseMoved(*this, event->position(), event->buttons()))
        return;
    const Qt::MouseButtons buttons = event->buttons();
    const EventType type = buttons & Qt::LeftButton    ? EventType::LeftMouseDragged
                           : buttons & Qt::RightButton ? EventType::RightMouseDragged
                           : buttons                   ? EventType::OtherMouseDragged
                                                       : EventType::MouseMoved;
    sendMouse(type, event, buttons ? clickCount_ : 0);
    HostDrag::noteMouseDragged(*this);
}

void HostWindow::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    auto w = window_.lock();
    if (!w)
        return;
    // A move to nowhere inside lets the window send the exits of its areas.
    platform::Event e = platform::Event::mouse(EventType::MouseMoved, platform::Point{-1e6, -1e6}, 0);
    w->sendEvent(e);
}

void HostWindow::wheelEvent(QWheelEvent* event)
{
    auto w = window_.lock();
    if (!w)
        return;
    updateCurrentModifiers(event->modifiers());
    // Touchpads report points; wheels report notches.
    double dx, dy;
    if (!event->pixelDelta().isNull()) {
        dx = event->pixelDelta().x();
        dy = event->pixelDelta().y();
    } else {
        dx = event->angleDelta().x() / 120.0 * PointsPerNotch;
        dy = event->angleDelta().y() / 120.0 * PointsPerNotch;
    }
    platform::Event e = platform::Event::scroll(toWindow(event->position()), dx, dy);
    e.setWindow(w);
    using namespace platform::EventPhase;
    switch (event->phase()) {
    case Qt::ScrollBegin: e.setPhases(Began, None); break;
    case Qt::ScrollUpdate: e.setPhases(Changed, None); break;
    case Qt::ScrollEnd: e.setPhases(Ended, None); break;
    case Qt::ScrollMomentum: e.setPhases(None, Changed); break;
    case Qt::NoScrollPhase: break;
    }
    e.setTimestamp(double(event->timestamp()) / 1000.0);
    w->sendEvent(e);
}

// ---- drops ----

void HostWindow::dragEnterEvent(QDragEnterEvent* event)
{
    HostDrag::dragMoved(*this, event);
}

void HostWindow::dragMoveEvent(QDragMoveEvent* event)
{
    HostDrag::dragMoved(*this, event);
}

void HostWindow::dragLeaveEvent(QDragLeaveEvent* event)
{
    HostDrag::dragLeft(*this);
    QWidget::dragLeaveEvent(event);
}

void HostWindow::dropEvent(QDropEvent* event)
{
    HostDrag::dropped(*this, event);
}

}  // namespace host
