#pragma once

#include "documents/KQManagedWindow.h"
#include "editor/KQDocumentWindowService.h"
#include "platform/core/text/Color.h"
#include "platform/ui/views/Window.h"

#include <memory>
#include <vector>

class KQDocument;
class KQWindowAccessoriesViewController;

namespace platform {
class Appearance;
class ProgressIndicator;
struct Notification;
}  // namespace platform

// The window of every document. It carries small views in its title bar
// (those marked for dimming take a lowered alpha that drops further while
// the window is not key), turns translucent on request, follows the
// editor's theme kind and tells its document when the system's appearance
// changes. Its lists and accessory are made in awakeFromNib.
class KQWindow : public platform::Window, public KQManagedWindow, public KQDocumentWindowService {
public:
    static constexpr double TranslucentAlpha = 0.8;

    KQWindow(platform::Rect contentRect, unsigned styleMask);
    ~KQWindow() override;
    QString className() const override { return QStringLiteral("KQWindow"); }
    void awakeFromNib() override;

    // KQTheming. Dark gives a dark window and content; light in full screen
    // keeps a dark title bar around light content.
    void setTheme(KQThemeKind theme) override;
    KQThemeKind currentTheme() const override { return currentThemeColor_; }
    void setAccentColor(const platform::Color& color) override { currentAccent_ = color; }
    platform::Color currentAccentColor() const override { return currentAccent_; }
    // Views carry no appearance of their own here: the window keeps the one
    // its content view was given.
    std::shared_ptr<platform::Appearance> contentViewAppearance() const { return contentViewAppearance_; }
    void setContentViewAppearance(const std::shared_ptr<platform::Appearance>& appearance)
    {
        contentViewAppearance_ = appearance;
    }

    // Title-bar views.
    void addToTitleBar_atPositionFromRight_dim(const std::shared_ptr<platform::View>& view, double distance,
                                               bool dim) override;
    void addToTitleBar_atPosition_dim(const std::shared_ptr<platform::View>& view, double x, bool dim);
    void removeFromTitleBar(const std::shared_ptr<platform::View>& view) override;
    void removeAllTitleBarViews();
    void setAlphaForTitleBarViews(float alpha);
    float currentTitlebarViewsAlpha() const { return currentTitlebarViewsAlpha_; }
    void hideTitleBarViews();
    void showTitleVarViews();
    bool titleBarViewsHidden() const { return titleBarViewsHidden_; }
    const std::vector<std::shared_ptr<platform::View>>& titleBarUIArray() const { return titleBarUIArray_; }
    const std::vector<bool>& titlebarViewsWantAlpha() const { return titlebarViewsWantAlpha_; }
    std::shared_ptr<KQWindowAccessoriesViewController> accessoriesViewController() const
    {
        return accessoriesViewController_;
    }
    double heightOfTitleBar() const;
    void refreshAccessoriesView();
    std::shared_ptr<platform::View> getTitleBarViewAtIndexFromRight(long index) const;
    float maxTitleBarViewsFromRight() const { return 0; }
    void showProgessIndicator(bool show);
    std::shared_ptr<platform::ProgressIndicator> progressIndicator() const { return progressIndicator_; }

    // Translucency.
    void enableTransparency(bool enable) override;
    bool isTransparent() const override { return isTransparent_; }
    bool wantsRestoreOpacity() const { return wantsRestoreOpacity_; }
    void setWantsRestoreOpacity(bool wants) { wantsRestoreOpacity_ = wants; }

    std::shared_ptr<KQDocument> document() const { return document_.lock(); }
    void setDocument(const std::shared_ptr<KQDocument>& document) override { document_ = document; }

    // The system appearance as this window last knew it.
    std::shared_ptr<platform::Appearance> systemAppearance() const { return systemAppearance_; }
    void setSystemAppearance(const std::shared_ptr<platform::Appearance>& appearance) override
    {
        systemAppearance_ = appearance;
    }
    // The window does not ask the system: it flips its own record between
    // dark and light and has its document apply that default theme.
    void didChangeOSTheme(const platform::Notification& notification);

private:
    std::shared_ptr<platform::View> accessoryView() const;
    bool inFullScreen() const;
    void keepContentBelowTitleBar();

    KQThemeKind currentThemeColor_ = KQThemeKindLight;
    platform::Color currentAccent_;
    float currentTitlebarViewsAlpha_;
    bool isTransparent_ = false;
    bool wantsRestoreOpacity_ = false;
    bool titleBarViewsHidden_ = false;
    std::weak_ptr<KQDocument> document_;
    std::shared_ptr<platform::Appearance> systemAppearance_;
    std::shared_ptr<platform::Appearance> contentViewAppearance_;
    std::shared_ptr<KQWindowAccessoriesViewController> accessoriesViewController_;
    std::vector<std::shared_ptr<platform::View>> titleBarUIArray_;
    std::vector<bool> titlebarViewsWantAlpha_;
    std::shared_ptr<platform::ProgressIndicator> progressIndicator_;
};
