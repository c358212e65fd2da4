#pragma once

#include "foundation/KQTheming.h"
#include "foundation/ui/NSView_BackgroundColor.h"

#include <memory>
#include <vector>

namespace platform {
class Window;
}

// The background every themed container derives from. Each view's theme
// kind comes from the window it is in (or last was in), as recorded for that
// window, else from the process-wide kind, so two document windows can show
// different themes at once. Views register when they are made and leave the
// registry when they are destroyed or unregistered.
class KQThemedBackView : public NSView_BackgroundColor, public KQTheming {
public:
    explicit KQThemedBackView(platform::Rect frame = platform::Rect());
    ~KQThemedBackView() override;
    QString className() const override { return QStringLiteral("KQThemedBackView"); }

    // KQTheming. The accent is kept but not drawn with.
    void setTheme(KQThemeKind theme) override;
    void setAccentColor(const platform::Color& color) override { currentAccent_ = color; }
    KQThemeKind currentTheme() const override { return currentThemeColor_; }
    platform::Color currentAccentColor() const override { return currentAccent_; }

    // Applies the kind recorded for the view's window (or the window it left
    // last), else the process-wide kind.
    void updateAppearance();
    std::shared_ptr<platform::Window> lastWindow() const { return lastWindow_.lock(); }

    bool isAnimating() const { return isAnimating_; }
    void setIsAnimating(bool animating) { isAnimating_ = animating; }
    bool catchMouseEvents() const { return catchMouseEvents_; }
    void setCatchMouseEvents(bool catches) { catchMouseEvents_ = catches; }
    QString viewDomain() const { return viewDomain_; }
    void setViewDomain(const QString& domain) { viewDomain_ = domain; }

    using NSView_BackgroundColor::useSecondaryColor;
    // Switches to the secondary colour (or back) and redraws what is visible.
    void useSecondaryColor(bool use);

    bool isFlipped() const override { return true; }
    void viewDidMoveToWindow() override;
    void removeFromSuperview() override;
    std::shared_ptr<platform::Layer> makeBackingLayer() override;

    // Swallowed while catchMouseEvents is on, passed on otherwise.
    void mouseDown(const platform::Event& event) override;
    void mouseDragged(const platform::Event& event) override;
    void mouseUp(const platform::Event& event) override;
    void rightMouseDown(const platform::Event& event) override;
    void rightMouseUp(const platform::Event& event) override;
    void mouseEntered(const platform::Event& event) override;
    void mouseMoved(const platform::Event& event) override;
    void mouseExited(const platform::Event& event) override;

    // The registry, which does not own its views.
    static void registerThemeView(KQThemedBackView* view);
    static void unregisterThemeView(KQThemedBackView* view);
    static const std::vector<KQThemedBackView*>& globalThemeViewsArray();

    // The process-wide kind; setting it re-resolves every registered view.
    static void setClassTheme(KQThemeKind theme);
    static KQThemeKind classTheme();
    // Records the kind of one window, then re-resolves every registered view.
    static void setTheme(KQThemeKind theme, const std::shared_ptr<platform::Window>& window);
    // The kind recorded for the window, else the process-wide kind.
    static KQThemeKind currentThemeForViewsInWindow(const std::shared_ptr<platform::Window>& window);

    static platform::Color backgroundColorForTheme(KQThemeKind theme);
    static platform::Color backgroundColorSecondaryForTheme(KQThemeKind theme);
    static platform::Color lightThemeBackgroundColor();
    static platform::Color lightThemeBackgroundColorSecondary();
    static platform::Color darkThemeBackgroundColor();
    static platform::Color darkThemeBackgroundColorSecondary();

private:
    KQThemeKind currentThemeColor_ = KQThemeKindLight;
    platform::Color currentAccent_ = platform::Color::blackColor();
    std::weak_ptr<platform::Window> lastWindow_;
    bool isAnimating_ = false;
    bool catchMouseEvents_ = false;
    QString viewDomain_;
};
