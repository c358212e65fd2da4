/*
 * Manages a document window's title-bar views, theme and opacity. awakeFromNib creates the
 * accessory whose view holds the title-bar views and subscribes to resize and system theme
 * notifications; until then the methods that add or remove views do nothing. Two parallel lists
 * record the views and whether each one is dimmed, and must change together. The theme set by the
 * editor decides the window's appearance, while a system theme change goes to the document, which
 * gets the new default.
 */
#include "shell/KQWindow.h"

#include "documents/KQDocument.h"
#include "foundation/ui/KQAppearanceManager.h"
#include "platform/core/runtime/NotificationCenter.h"
#include "platform/ui/controls/ProgressIndicator.h"
#include "platform/ui/views/Appearance.h"
#include "platform/ui/views/View.h"
#include "shell/KQWindowAccessoriesViewController.h"

#include <algorithm>

using platform::Appearance;
using platform::Rect;

namespace {

const QString ThemeChangedNotification = QStringLiteral("AppleInterfaceThemeChangedNotification");
const QString DidResizeNotification = QStringLiteral("NSWindowDidResizeNotification");
constexpr double ProgressIndicatorDistance = 58;
constexpr double ProgressIndicatorSize = 12;
constexpr double ProgressIndicatorLift = 5;

}  // namespace

KQWindow::KQWindow(Rect contentRect, unsigned styleMask)
    : platform::Window(contentRect, styleMask),
      currentAccent_(platform::Color::blackColor()),
      currentTitlebarViewsAlpha_(KQAppearanceManager::alphaGreyUI())
{
}

KQWindow::~KQWindow()
{
    // The observers registered in awakeFromNib capture this, so both centers must drop them before
    // the window is gone.
    platform::NotificationCenter::distributedCenter().removeObserver(this);
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void KQWindow::awakeFromNib()
{
    platform::Window::awakeFromNib();
    // The two lists are cleared together because they are matched by index.
    titleBarUIArray_.clear();
    titlebarViewsWantAlpha_.clear();
    titleBarViewsHidden_ = false;
    accessoriesViewController_ = std::make_shared<KQWindowAccessoriesViewController>();
    addTitlebarAccessoryViewController(accessoriesViewController_);
    keepContentBelowTitleBar();
    auto& local = platform::NotificationCenter::defaultCenter();
    // Each observer is removed before it is added, so waking twice doesn't leave two of them. The
    // resize observer names this window as the sender and so ignores other windows, while the
    // theme observer further down accepts any sender.
    local.removeObserver(this, DidResizeNotification);
    local.addObserver(this, DidResizeNotification, this, [this](const platform::Notification&) { keepContentBelowTitleBar(); });
    if (userTabbingPreference() == platform::WindowUserTabbingPreference::Always)
        setTitlebarAppearsTransparent(false);
    currentTitlebarViewsAlpha_ = KQAppearanceManager::alphaGreyUI();
    currentAccent_ = platform::Color::blackColor();
    auto& center = platform::NotificationCenter::distributedCenter();
    center.removeObserver(this, ThemeChangedNotification);
    center.addObserver(this, ThemeChangedNotification, nullptr,
                       [this](const platform::Notification& notification) { didChangeOSTheme(notification); });
    setTitlebarSeparatorStyle(platform::TitlebarSeparatorStyle::Line);
}

void KQWindow::keepContentBelowTitleBar()
{
    // A window whose content reaches under the title bar draws the bar's
    // strip itself (the desktop has no room for title-bar views): the
    // content view stays below it, whatever size the window takes.
    if (auto content = contentView())
        content->setFrame(contentLayoutRect());
}

bool KQWindow::inFullScreen() const
{
    return (styleMask() & platform::WindowStyleMask::FullScreen) != 0;
}

// ---- theme ----

void KQWindow::setTheme(KQThemeKind theme)
{
    // Full screen is only looked at during this call. A light window that enters or leaves full
    // screen keeps its old appearance until the theme is set again.
    currentThemeColor_ = theme;
    const auto dark = Appearance::appearanceNamed(Appearance::NameVibrantDark);
    const auto light = Appearance::appearanceNamed(Appearance::NameVibrantLight);
    if (theme == KQThemeKindDark) {
        setAppearance(dark);
        contentViewAppearance_ = dark;
    } else if (inFullScreen()) {
        // The title bar over a full-screen window stays dark.
        setAppearance(dark);
        contentViewAppearance_ = light;
    } else {
        setAppearance(light);
        contentViewAppearance_ = light;
    }
    Appearance::setCurrentDrawingAppearance(nullptr);
}

void KQWindow::didChangeOSTheme(const platform::Notification&)
{
    // With no record yet, the window counts as light, so the first notification makes it dark. The
    // record should therefore be given through setSystemAppearance before a notification arrives.
    // The notification's own contents are not read.
    const bool wasDark = systemAppearance_ && systemAppearance_->isDark();
    systemAppearance_ = Appearance::appearanceNamed(wasDark ? Appearance::NameVibrantLight : Appearance::NameVibrantDark);
    if (auto owner = document())
        owner->setDefaultThemeForAppearance(systemAppearance_);
}

// ---- title-bar views ----

std::shared_ptr<platform::View> KQWindow::accessoryView() const
{
    // Null before awakeFromNib has made the controller; the callers test for that and return.
    return accessoriesViewController_ ? accessoriesViewController_->view() : nullptr;
}

void KQWindow::addToTitleBar_atPositionFromRight_dim(const std::shared_ptr<platform::View>& view, double distance,
                                                     bool dim)
{
    const auto accessory = accessoryView();
    if (!view || !accessory)
        return;
    // Turns a distance from the right edge into an x from the left. In an accessory 200 wide, a
    // view 12 wide at distance 58 gets x = 200 - 58 - 12 = 130. The view must already have its
    // final width, as it enters the sum.
    addToTitleBar_atPosition_dim(view, accessory->frame().width() - distance - view->frame().width(), dim);
}

void KQWindow::addToTitleBar_atPosition_dim(const std::shared_ptr<platform::View>& view, double x, bool dim)
{
    const auto accessory = accessoryView();
    if (!view || !accessory)
        return;
    // Only the width of the view survives; it is moved to y 0 and stretched to the accessory's
    // height. A caller that wants another height must set the frame again afterwards, as
    // showProgessIndicator does.
    view->setFrame(Rect(x, 0, view->frame().width(), accessory->frame().height()));
    // Views in the right half follow the window's right edge as the title
    // bar changes width, the others its left edge.
    using namespace platform::AutoresizingMask;
    view->setAutoresizingMask(x > frame().width() / 2 ? (MinXMargin | MinYMargin) : (MaxXMargin | MinYMargin));
    accessory->addSubview(view);
    titleBarUIArray_.push_back(view);
    titlebarViewsWantAlpha_.push_back(dim);
    // A dimmed view has to take on the alpha in force now, not wait for the next change. An
    // undimmed one is left with the alpha it came with until setAlphaForTitleBarViews next runs.
    if (dim)
        setAlphaForTitleBarViews(currentTitlebarViewsAlpha_);
}

void KQWindow::removeFromTitleBar(const std::shared_ptr<platform::View>& view)
{
    const auto accessory = accessoryView();
    // A view that sits elsewhere is left alone, so this can't pull it out of another parent.
    if (!view || !accessory || view->superview() != accessory)
        return;
    view->removeFromSuperview();
    // The lists only name views that are in the title bar, so the dimming
    // never reaches one that has left it.
    const auto it = std::find(titleBarUIArray_.begin(), titleBarUIArray_.end(), view);
    if (it != titleBarUIArray_.end()) {
        // The flag goes first: its index is computed from the iterator, which is no longer valid
        // once the view has been erased.
        titlebarViewsWantAlpha_.erase(titlebarViewsWantAlpha_.begin() + (it - titleBarUIArray_.begin()));
        titleBarUIArray_.erase(it);
    }
}

void KQWindow::removeAllTitleBarViews()
{
    const auto accessory = accessoryView();
    if (!accessory)
        return;
    // Works on a copy, because each removal changes the accessory's own list of subviews during
    // the loop.
    const std::vector<std::shared_ptr<platform::View>> subviews(accessory->subviews().begin(), accessory->subviews().end());
    for (const auto& view : subviews)
        removeFromTitleBar(view);
}

void KQWindow::setAlphaForTitleBarViews(float alpha)
{
    // The value is remembered so that dimmed views added later start with it. Views not marked for
    // dimming are set to full alpha whatever value is passed.
    currentTitlebarViewsAlpha_ = alpha;
    for (size_t i = 0; i < titleBarUIArray_.size(); ++i)
        titleBarUIArray_[i]->setAlphaValue(titlebarViewsWantAlpha_[i] ? alpha : 1.0);
}

void KQWindow::hideTitleBarViews()
{
    titleBarViewsHidden_ = true;
    for (const auto& view : titleBarUIArray_)
        view->setHidden(true);
}

void KQWindow::showTitleVarViews()
{
    titleBarViewsHidden_ = false;
    for (const auto& view : titleBarUIArray_)
        view->setHidden(false);
}

double KQWindow::heightOfTitleBar() const
{
    const auto content = contentView();
    const auto frameView = content ? content->superview() : nullptr;
    // What the content view leaves free in its superview is taken as the title bar, so the result
    // relies on keepContentBelowTitleBar. A superview 668 high with content 640 high gives 28;
    // without a content view or superview the result is 0.
    return frameView ? frameView->frame().height() - content->frame().height() : 0;
}

void KQWindow::refreshAccessoriesView()
{
    // Relies on the window's accessory being at index 0. The same controller goes back in, so its
    // view and the two lists stay as they are.
    removeTitlebarAccessoryViewControllerAtIndex(0);
    if (accessoriesViewController_)
        addTitlebarAccessoryViewController(accessoriesViewController_);
}

std::shared_ptr<platform::View> KQWindow::getTitleBarViewAtIndexFromRight(long index) const
{
    // The sign is tested before the cast, since a negative index would turn into a huge size_t.
    if (index < 0 || size_t(index) >= titleBarUIArray_.size())
        return nullptr;
    return titleBarUIArray_[size_t(index)];
}

void KQWindow::showProgessIndicator(bool show)
{
    if (!show) {
        if (progressIndicator_) {
            removeFromTitleBar(progressIndicator_);
            progressIndicator_.reset();
        }
        return;
    }
    // Shown only when exactly two views are in the title bar and no indicator is up yet. Otherwise
    // the request is dropped, not kept for later, so the caller must ask again once both views are
    // there.
    if (progressIndicator_ || titleBarUIArray_.size() != 2)
        return;
    progressIndicator_ = std::make_shared<platform::ProgressIndicator>(Rect(0, 0, ProgressIndicatorSize, ProgressIndicatorSize));
    progressIndicator_->setStyle(platform::ProgressIndicatorStyle::Spinning);
    addToTitleBar_atPositionFromRight_dim(progressIndicator_, ProgressIndicatorDistance, true);
    // Adding the view stretched it to the accessory's height. This restores the 12 by 12 size,
    // keeps the computed x and raises it by 5 from the bottom.
    const Rect placed = progressIndicator_->frame();
    progressIndicator_->setFrame(Rect(placed.origin.x, placed.origin.y + ProgressIndicatorLift, ProgressIndicatorSize, ProgressIndicatorSize));
    progressIndicator_->startAnimation();
}

// ---- translucency ----

void KQWindow::enableTransparency(bool enable)
{
    // The flag changes at once, while the alpha moves there through the animator, so isTransparent
    // already gives the new state during the animation.
    isTransparent_ = enable;
    animator().setAlphaValue(enable ? TranslucentAlpha : 1.0);
}
