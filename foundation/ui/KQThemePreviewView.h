#pragma once

#include "foundation/KQTheming.h"
#include "foundation/ui/KQThemePreviewItem.h"
#include "platform/ui/views/View.h"

#include <QString>
#include <array>
#include <memory>

namespace platform {
class Button;
class TextField;
}  // namespace platform

class KQThemedBackView;
class KQThemeSelectorViewController;

// One tile of the theme selector: the theme's name above a live miniature
// outline of three sample items drawn in the theme's colours. The whole tile
// is one borderless button, which also carries its accessibility label.
class KQThemePreviewView : public platform::View, public KQTheming {
public:
    explicit KQThemePreviewView(platform::Rect frame = platform::Rect());
    // A tile ready for use; without the name label when hideNameLabel.
    static std::shared_ptr<KQThemePreviewView> make(platform::Rect frame = platform::Rect(),
                                                    bool hideNameLabel = false);
    QString className() const override { return QStringLiteral("KQThemePreviewView"); }

    // How tiles get their sample items; none installed, a tile shows an
    // empty miniature.
    static void setPreviewItemFactory(KQThemePreviewItem::Factory factory);

    void awakeFromNib() override;
    // Builds the tile once; the name label follows hideNameLabel at that time.
    void setUp();
    bool hideNameLabel() const { return hideNameLabel_; }
    void setHideNameLabel(bool hide) { hideNameLabel_ = hide; }

    // KQTheming: the miniature and its items follow only this tile's theme.
    void setTheme(KQThemeKind theme) override;
    void setAccentColor(const platform::Color& color) override;
    KQThemeKind currentTheme() const override { return currentTheme_; }
    platform::Color currentAccentColor() const override { return currentAccent_; }
    // The middle item's background.
    void setOddRowBackgroundColor(const platform::Color& color);

    const QString& themeName() const { return themeName_; }
    void setThemeName(const QString& name);
    void setShowThemeName(bool show);
    bool isSelected() const { return isSelected_; }
    void setIsSelected(bool selected);

    std::shared_ptr<KQThemeSelectorViewController> themeSelectorViewController() const { return selector_.lock(); }
    void setThemeSelectorViewController(const std::shared_ptr<KQThemeSelectorViewController>& selector)
    {
        selector_ = selector;
    }

    // The invisible button's action.
    void clickedPreview();
    void updateAccessibilityInfo();
    void drawRect(platform::Painter& painter, platform::Rect dirtyRect) override;
    const platform::ActionTable& actionTable() const override;

    std::shared_ptr<platform::TextField> themeNameLabel() const { return themeNameLabel_; }
    std::shared_ptr<KQThemedBackView> previewContentView() const { return previewContentView_; }
    std::shared_ptr<platform::Button> invisibleButton() const { return invisibleButton_; }
    // Top to bottom; null entries when no factory is installed.
    const std::array<std::shared_ptr<KQThemePreviewItem>, 3>& items() const { return items_; }

private:
    void setUpItems();

    KQThemeKind currentTheme_ = KQThemeKindLight;
    platform::Color currentAccent_;
    QString themeName_;
    bool hideNameLabel_ = false;
    bool isSelected_ = false;
    bool isSetUp_ = false;
    std::shared_ptr<platform::TextField> themeNameLabel_;
    std::shared_ptr<KQThemedBackView> previewContentView_;
    std::array<std::shared_ptr<KQThemePreviewItem>, 3> items_;
    std::shared_ptr<platform::Button> invisibleButton_;
    std::weak_ptr<KQThemeSelectorViewController> selector_;
};

using KQThemePreviewViewPtr = std::shared_ptr<KQThemePreviewView>;
