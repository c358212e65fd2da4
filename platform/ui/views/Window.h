#pragma once

#include "platform/core/base/Geometry.h"
#include "platform/ui/views/Event.h"
#include "platform/ui/views/Responder.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/WindowAnimator.h"
#include "platform/ui/views/WindowDelegate.h"
#include "platform/ui/views/WindowOrderingMode.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

class Appearance;
class TitlebarAccessoryViewController;
class View;
class Window;
class WindowController;

namespace WindowStyleMask {
constexpr unsigned Borderless = 0;
constexpr unsigned Titled = 1 << 0;
constexpr unsigned Closable = 1 << 1;
constexpr unsigned Miniaturizable = 1 << 2;
constexpr unsigned Resizable = 1 << 3;
constexpr unsigned FullScreen = 1 << 14;
constexpr unsigned FullSizeContentView = 1 << 15;
}  // namespace WindowStyleMask

namespace WindowLevel {
constexpr int Normal = 0;
constexpr int Floating = 3;
}  // namespace WindowLevel

// How the title bar is set off from the content, with the original values.
enum class TitlebarSeparatorStyle { Automatic = 0, None = 1, Line = 2, Shadow = 3 };

// The user's choice of when new windows open as tabs, with the original values.
enum class WindowUserTabbingPreference { Manual = 0, Always = 1, InFullScreen = 2 };

enum class BackingStoreType { Retained = 0, Nonretained = 1, Buffered = 2 };

// A window: frame in screen coordinates, a frame view holding the content
// view (window coordinates are the frame view's: origin bottom-left), key
// and main state, the first responder, sheets and title-bar accessories.
// Headless a window is a record; the host shows it.
//
// Delegate order: live resize (will start, [resize], did end); becoming key
// and main (resign key/main of the previous window first, then become key,
// become main); close (should close for performClose, will close); full
// screen (will enter, [custom windows], did enter; will exit, did exit).
class Window : public Responder {
public:
    static constexpr double TitlebarHeight = 28;

    Window(Rect contentRect, unsigned styleMask, BackingStoreType backing = BackingStoreType::Buffered,
           bool defer = false);
    ~Window() override;
    QString className() const override { return QStringLiteral("NSWindow"); }

    long windowNumber() const { return windowNumber_; }
    static std::shared_ptr<Window> windowWithNumber(long number);

    // Geometry.
    Rect frame() const { return frame_; }
    void setFrame(Rect frame, bool display);
    void setFrame(Rect frame, bool display, bool animate);
    void setFrameOrigin(Point origin);
    void setContentSize(Size size);
    Rect frameRectForContentRect(Rect contentRect) const;
    Rect contentRectForFrameRect(Rect frameRect) const;
    static Rect frameRectForContentRect(Rect contentRect, unsigned styleMask);
    // The part of the content view below the title bar, in window coordinates.
    Rect contentLayoutRect() const;
    // Centred horizontally; vertically a third of the free space lies above
    // the window and two thirds below, in the screen's visible frame; the
    // origin is rounded to whole points.
    void center();
    Size minSize() const { return minSize_; }
    void setMinSize(Size size) { minSize_ = size; }

    // Views.
    std::shared_ptr<View> contentView() const;
    void setContentView(const std::shared_ptr<View>& view);
    // The content view's superview, as large as the window.
    std::shared_ptr<View> frameView() const;

    QString title() const { return title_; }
    void setTitle(const QString& title);
    unsigned styleMask() const { return styleMask_; }
    void setStyleMask(unsigned mask);
    int level() const { return level_; }
    void setLevel(int level);
    double alphaValue() const { return alpha_; }
    void setAlphaValue(double alpha);
    bool isReleasedWhenClosed() const { return releasedWhenClosed_; }
    void setReleasedWhenClosed(bool released) { releasedWhenClosed_ = released; }
    bool hidesOnDeactivate() const { return hidesOnDeactivate_; }
    void setHidesOnDeactivate(bool hides) { hidesOnDeactivate_ = hides; }
    bool isMovableByWindowBackground() const { return movableByBackground_; }
    void setMovableByWindowBackground(bool movable) { movableByBackground_ = movable; }
    bool titlebarAppearsTransparent() const { return titlebarTransparent_; }
    void setTitlebarAppearsTransparent(bool transparent) { titlebarTransparent_ = transparent; }
    std::shared_ptr<Appearance> appearance() const { return appearance_; }
    void setAppearance(const std::shared_ptr<Appearance>& appearance) { appearance_ = appearance; }
    TitlebarSeparatorStyle titlebarSeparatorStyle() const { return titlebarSeparatorStyle_; }
    void setTitlebarSeparatorStyle(TitlebarSeparatorStyle style) { titlebarSeparatorStyle_ = style; }
    Screen screen() const;
    double backingScaleFactor() const { return backingScaleFactor_; }
    void setBackingScaleFactor(double scale) { backingScaleFactor_ = scale; }

    // Ordering, key and main.
    bool isVisible() const { return visible_; }
    bool isKeyWindow() const;
    bool isMainWindow() const;
    virtual bool canBecomeKeyWindow() const { return true; }
    virtual bool canBecomeMainWindow() const { return (styleMask_ & WindowStyleMask::Titled) != 0; }
    void makeKeyAndOrderFront(const ObjectPtr& sender = nullptr);
    void orderFront(const ObjectPtr& sender = nullptr);
    void orderBack(const ObjectPtr& sender = nullptr);
    void orderOut(const ObjectPtr& sender = nullptr);
    void makeKeyWindow();
    void makeMainWindow();
    // Closing hides the window (and lets the application forget it).
    void close();
    void performClose(const ObjectPtr& sender = nullptr);
    // Hooks a subclass may extend; they raise the delegate messages.
    virtual void becomeKeyWindow();
    virtual void resignKeyWindow();
    virtual void becomeMainWindow();
    virtual void resignMainWindow();

    // First responder: the window itself when no view has the focus.
    std::shared_ptr<Responder> firstResponder() const;
    // Asks the current first responder to resign, then the new one to
    // become; null makes the window first responder. A request for the
    // responder that is in the middle of becoming first responder succeeds
    // at once without a second pass.
    bool makeFirstResponder(const std::shared_ptr<Responder>& responder);
    bool acceptsFirstResponder() const override { return true; }
    std::shared_ptr<View> initialFirstResponder() const { return initialFirstResponder_.lock(); }
    void setInitialFirstResponder(const std::shared_ptr<View>& view);

    // Delegate (held weakly) and controller.
    std::shared_ptr<WindowDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<WindowDelegate>& delegate) { delegate_ = delegate; }
    std::shared_ptr<WindowController> windowController() const { return windowController_.lock(); }
    void setWindowController(const std::shared_ptr<WindowController>& controller);
    std::shared_ptr<Responder> nextResponder() const override;
    // The delegate's, else the document's (through the window controller).
    std::shared_ptr<UndoManager> undoManager() const override;

    // Title-bar accessories.
    const std::vector<std::shared_ptr<TitlebarAccessoryViewController>>& titlebarAccessoryViewControllers() const
    {
        return accessories_;
    }
    void addTitlebarAccessoryViewController(const std::shared_ptr<TitlebarAccessoryViewController>& controller);
    void insertTitlebarAccessoryViewController(const std::shared_ptr<TitlebarAccessoryViewController>& controller,
                                               long index);
    void removeTitlebarAccessoryViewControllerAtIndex(long index);

    // Sheets. The completion handler runs when the sheet ends, as its own
    // top-level event, with the return code given to endSheet.
    static constexpr long ModalResponseStop = -1000;
    static constexpr long ModalResponseAbort = -1001;
    static constexpr long ModalResponseOK = 1;
    static constexpr long ModalResponseCancel = 0;
    void beginSheet(const std::shared_ptr<Window>& sheet, std::function<void(long)> completionHandler);
    void endSheet(const std::shared_ptr<Window>& sheet, long returnCode = ModalResponseStop);
    std::shared_ptr<Window> attachedSheet() const { return attachedSheet_; }
    std::shared_ptr<Window> sheetParent() const { return sheetParent_.lock(); }
    bool isSheet() const { return !sheetParent_.expired(); }

    // Full screen.
    void toggleFullScreen(const ObjectPtr& sender = nullptr);
    // The largest content size the window takes in full screen; unlimited
    // (the screen's size wins) unless set.
    Size maxFullScreenContentSize() const { return maxFullScreenContentSize_; }
    void setMaxFullScreenContentSize(Size size) { maxFullScreenContentSize_ = size; }

    // Tabs. Windows added as tabs of one another form a group; tabbedWindows
    // lists the open windows of this window's group in tab order, and is
    // empty when the window is in no group. Closing a window takes it out.
    std::vector<std::shared_ptr<Window>> tabbedWindows() const;
    void addTabbedWindow(const std::shared_ptr<Window>& window, WindowOrderingMode ordered);
    // From the "AppleWindowTabbingMode" setting ("always", "fullscreen",
    // anything else manual).
    static WindowUserTabbingPreference userTabbingPreference();

    WindowAnimator animator();

    // Live resize, as the host (or a test) reports it.
    void beginLiveResize();
    void endLiveResize();
    bool inLiveResize() const { return liveResize_; }

    // Events. sendEvent delivers one input event as a top-level event: mouse
    // downs to the view hit (which becomes first responder when it accepts),
    // drags and ups to the view that took the down, keys to the first
    // responder; moves update tracking areas.
    void sendEvent(const Event& event);
    Point mouseLocationOutsideOfEventStream() const { return mouseLocation_; }
    bool hasMouseLocation() const { return hasMouseLocation_; }

    // Display and layout.
    void layoutIfNeeded();
    void display();
    void displayIfNeeded();
    bool viewsNeedDisplay() const;
    void setViewsNeedDisplay(bool needs);

private:
    friend class View;
    std::shared_ptr<Window> self() const;
    void viewWillLeave(View* view);  // a view leaves the tree or hides
    void deliver(const Event& event);
    void updateTracking(const Event& event, bool dragging);
    void postNotification(const char* name);
    void layoutFrameView();
    void finishSheet(long returnCode);
    void leaveTabGroup();

    long windowNumber_;
    Rect frame_;
    unsigned styleMask_;
    QString title_;
    int level_ = WindowLevel::Normal;
    double alpha_ = 1.0;
    bool visible_ = false;
    bool releasedWhenClosed_ = true;
    bool hidesOnDeactivate_ = false;
    bool movableByBackground_ = false;
    bool titlebarTransparent_ = false;
    bool liveResize_ = false;
    double backingScaleFactor_ = 1.0;
    Size minSize_;
    Size maxFullScreenContentSize_{1e7, 1e7};
    Rect frameBeforeFullScreen_;
    TitlebarSeparatorStyle titlebarSeparatorStyle_ = TitlebarSeparatorStyle::Automatic;
    std::shared_ptr<std::vector<std::weak_ptr<Window>>> tabGroup_;
    std::shared_ptr<Appearance> appearance_;
    mutable std::shared_ptr<View> frameView_;
    std::shared_ptr<View> contentView_;
    std::weak_ptr<Responder> firstResponder_;
    std::weak_ptr<Responder> becoming_;
    std::weak_ptr<View> initialFirstResponder_;
    std::weak_ptr<WindowDelegate> delegate_;
    std::weak_ptr<WindowController> windowController_;
    std::vector<std::shared_ptr<TitlebarAccessoryViewController>> accessories_;
    std::shared_ptr<Window> attachedSheet_;
    std::weak_ptr<Window> sheetParent_;
    std::function<void(long)> sheetCompletion_;
    std::weak_ptr<View> mouseDownView_;
    Point mouseLocation_;
    bool hasMouseLocation_ = false;
};

using WindowPtr = std::shared_ptr<Window>;

}  // namespace platform
