/*
 * Keeps a process-wide list of themed views and a theme kind per window, and recolours the views
 * when either a window's kind or the global one changes. The class-level setters change that
 * shared state first and then walk the list, and each view resolves its own kind in
 * updateAppearance. The lookup goes from the view's window, or the one it last left, to the kind
 * recorded for it, and falls back to the global kind. The list holds plain pointers, so
 * construction and destruction have to keep it in step with the living views.
 */
#include "foundation/ui/KQThemedBackView.h"

#include "foundation/KQColorHelper.h"
#include "foundation/ui/KQAnchoredLayer.h"
#include "platform/core/base/TestReset.h"
#include "platform/ui/views/Window.h"

#include <algorithm>
#include <map>

using platform::Color;
using platform::Window;

namespace {

// A local static is built on first use, so it is ready even for code that runs during start-up.
std::vector<KQThemedBackView*>& registry()
{
    static std::vector<KQThemedBackView*> views;
    return views;
}

// Keyed by the window's ownership record rather than its address or number:
// while an entry holds it, no other window can share it, so a window opened
// after another closed never inherits that window's kind.
using WindowThemeMap = std::map<std::weak_ptr<Window>, KQThemeKind, std::owner_less<>>;

WindowThemeMap& windowThemes()
{
    static WindowThemeMap themes;
    return themes;
}

KQThemeKind g_globalTheme = KQThemeKindLight;

// The variable exists for its initialiser, which adds the reset at start-up. Views that outlive a
// reset are no longer listed, which unregisterThemeView tolerates.
[[maybe_unused]] const bool resetsForTesting = platform::TestReset::add([] {
    registry().clear();
    windowThemes().clear();
    g_globalTheme = KQThemeKindLight;
});

void updateAllViews()
{
    // Copied: a view's theme change must not disturb the walk.
    const std::vector<KQThemedBackView*> views = registry();
    for (KQThemedBackView* view : views)
        view->updateAppearance();
}

}  // namespace

KQThemedBackView::KQThemedBackView(platform::Rect frame) : NSView_BackgroundColor(frame)
{
    // Registering also resolves the theme. The view has no window yet, so it starts with the
    // global kind, and the virtual setTheme reached from here is this class's, not a subclass's.
    registerThemeView(this);
    setAutoresizingMask(platform::AutoresizingMask::WidthSizable | platform::AutoresizingMask::HeightSizable);
    currentAccent_ = Color::blackColor();
    setWantsLayer(true);
}

KQThemedBackView::~KQThemedBackView()
{
    // The registry would otherwise keep a dangling pointer and call through it at the next theme
    // change.
    unregisterThemeView(this);
}

void KQThemedBackView::setTheme(KQThemeKind theme)
{
    currentThemeColor_ = theme;
    setBackgroundColor(backgroundColorForTheme(theme));
    // Both colours are stored at once, so switching between primary and secondary needs no new
    // theme lookup.
    setBackgroundColorSecondary(backgroundColorSecondaryForTheme(theme));
    setNeedsDisplay(true);
}

void KQThemedBackView::updateAppearance()
{
    std::shared_ptr<Window> w = window();
    if (!w)
        w = lastWindow_.lock();
    setTheme(currentThemeForViewsInWindow(w));
}

void KQThemedBackView::useSecondaryColor(bool use)
{
    setUseSecondaryColor(use);
    setNeedsDisplayInRect(visibleRect());
}

void KQThemedBackView::viewDidMoveToWindow()
{
    NSView_BackgroundColor::viewDidMoveToWindow();
    const auto& views = registry();
    // Only registered views follow their window's kind; one that was unregistered keeps the kind
    // it was last given.
    if (std::find(views.begin(), views.end(), this) != views.end())
        updateAppearance();
}

void KQThemedBackView::removeFromSuperview()
{
    // Recorded first: leaving the window re-resolves the theme through it.
    lastWindow_ = window();
    NSView_BackgroundColor::removeFromSuperview();
}

std::shared_ptr<platform::Layer> KQThemedBackView::makeBackingLayer()
{
    return KQAnchoredLayer::layer();
}

#define KQ_THEMED_MOUSE_EVENT(name)                          \
    void KQThemedBackView::name(const platform::Event& event) \
    {                                                         \
        if (!catchMouseEvents_)                               \
            NSView_BackgroundColor::name(event);              \
    }

KQ_THEMED_MOUSE_EVENT(mouseDown)
KQ_THEMED_MOUSE_EVENT(mouseDragged)
KQ_THEMED_MOUSE_EVENT(mouseUp)
KQ_THEMED_MOUSE_EVENT(rightMouseDown)
KQ_THEMED_MOUSE_EVENT(rightMouseUp)
KQ_THEMED_MOUSE_EVENT(mouseEntered)
KQ_THEMED_MOUSE_EVENT(mouseMoved)
KQ_THEMED_MOUSE_EVENT(mouseExited)

#undef KQ_THEMED_MOUSE_EVENT

// ---- class operations ----

void KQThemedBackView::registerThemeView(KQThemedBackView* view)
{
    if (!view)
        return;
    // Duplicates are not checked here, so a caller that may register a view twice has to look in
    // globalThemeViewsArray first.
    registry().push_back(view);
    view->updateAppearance();
}

void KQThemedBackView::unregisterThemeView(KQThemedBackView* view)
{
    auto& views = registry();
    // Removes the first matching entry only; a view that is not listed is ignored.
    auto it = std::find(views.begin(), views.end(), view);
    if (it != views.end())
        views.erase(it);
}

const std::vector<KQThemedBackView*>& KQThemedBackView::globalThemeViewsArray()
{
    return registry();
}

void KQThemedBackView::setClassTheme(KQThemeKind theme)
{
    g_globalTheme = theme;
    updateAllViews();
}

KQThemeKind KQThemedBackView::classTheme()
{
    return g_globalTheme;
}

void KQThemedBackView::setTheme(KQThemeKind theme, const std::shared_ptr<Window>& window)
{
    WindowThemeMap& themes = windowThemes();
    // Entries of destroyed windows can never match again; dropping them
    // keeps the map from growing with every window ever opened.
    std::erase_if(themes, [](const auto& entry) { return entry.first.expired(); });
    // A null window records nothing, but the views are still refreshed below.
    if (window)
        themes[window] = theme;
    updateAllViews();
}

KQThemeKind KQThemedBackView::currentThemeForViewsInWindow(const std::shared_ptr<Window>& window)
{
    if (!window)
        return g_globalTheme;
    const WindowThemeMap& themes = windowThemes();
    // The transparent owner_less comparison lets a shared pointer be looked up among weak keys
    // without converting it.
    auto it = themes.find(window);
    return it != themes.end() ? it->second : g_globalTheme;
}

Color KQThemedBackView::backgroundColorForTheme(KQThemeKind theme)
{
    // Every kind other than dark gets the light colours, here and for the secondary colour.
    return theme == KQThemeKindDark ? darkThemeBackgroundColor() : lightThemeBackgroundColor();
}

Color KQThemedBackView::backgroundColorSecondaryForTheme(KQThemeKind theme)
{
    return theme == KQThemeKindDark ? darkThemeBackgroundColorSecondary() : lightThemeBackgroundColorSecondary();
}

Color KQThemedBackView::lightThemeBackgroundColor()
{
    return Color::whiteColor();
}

Color KQThemedBackView::lightThemeBackgroundColorSecondary()
{
    return KQColorHelper::colorFromHexadecimalValue(QStringLiteral("#fafafa"));
}

Color KQThemedBackView::darkThemeBackgroundColor()
{
    return KQColorHelper::colorFromHexadecimalValue(QStringLiteral("#212121"));
}

Color KQThemedBackView::darkThemeBackgroundColorSecondary()
{
    return KQColorHelper::colorFromHexadecimalValue(QStringLiteral("#252525"));
}
