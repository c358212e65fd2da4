#pragma once

#include "foundation/KQTheming.h"
#include "foundation/ui/KQThemePreviewView.h"
#include "foundation/ui/KQThemeSelectorViewControllerDelegate.h"
#include "platform/core/base/Value.h"
#include "platform/ui/views/ViewController.h"

#include <QHash>
#include <QString>
#include <memory>
#include <optional>

namespace platform {
class ScrollView;
}

// The panel that zooms in over an editor and offers one tile per built-in
// theme. Its view (from the interface file of its name) is a themed
// background holding a scroll view of tiles and the two buttons.
class KQThemeSelectorViewController : public platform::ViewController {
public:
    static inline const QString NibName = QStringLiteral("KQThemeSelectorViewController");

    KQThemeSelectorViewController();
    static std::shared_ptr<KQThemeSelectorViewController> make();
    QString className() const override { return QStringLiteral("KQThemeSelectorViewController"); }

    void loadView() override;
    void awakeFromNib() override;
    void viewDidLoad() override;
    void loadThemes();

    // Selection.
    void clickedThemePreview(const KQThemePreviewViewPtr& tile);
    void selectThemePreview(const KQThemePreviewViewPtr& tile);
    // Shows the dictionary's kind and selects its tile (when there is one).
    void matchSelectedTheme(const platform::Dictionary& theme);
    KQThemePreviewViewPtr selectedThemeView() const { return selectedThemeView_; }
    KQThemePreviewViewPtr themePreviewForThemeName(const QString& name) const;
    const QHash<QString, KQThemePreviewViewPtr>& themePreviewsForThemeName() const
    {
        return themePreviewsForThemeName_;
    }

    // Showing and dismissing.
    void playAnimationIn();
    void endThemeSelector();
    void playAnimationOut();
    void pushSelectionDone(const platform::ObjectPtr& sender);
    void pushSelectDefaultThemes(const platform::ObjectPtr& sender);

    // The chosen theme; nothing when no theme has the selected tile's name.
    std::optional<platform::Dictionary> selectedThemeDict() const;
    KQThemeKind selectedThemeColor() const;
    platform::Color selectedAccentColor() const;
    platform::Color selectedOddRowBackgroundColor() const;
    std::optional<platform::Dictionary> themeForName(const QString& name) const;
    const platform::Array& themes() const { return themes_; }

    std::shared_ptr<KQThemeSelectorViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<KQThemeSelectorViewControllerDelegate>& delegate) { delegate_ = delegate; }
    std::shared_ptr<platform::ScrollView> themesScrollView() const { return themesScrollView_.lock(); }
    void setThemesScrollView(const std::shared_ptr<platform::ScrollView>& view) { themesScrollView_ = view; }

    const platform::ActionTable& actionTable() const override;

private:
    platform::Array themes_;
    QHash<QString, KQThemePreviewViewPtr> themePreviewsForThemeName_;
    KQThemePreviewViewPtr selectedThemeView_;
    std::weak_ptr<KQThemeSelectorViewControllerDelegate> delegate_;
    std::weak_ptr<platform::ScrollView> themesScrollView_;
};

using KQThemeSelectorViewControllerPtr = std::shared_ptr<KQThemeSelectorViewController>;
