#pragma once

#include "items/KQItemIndicatorView.h"
#include "platform/core/graphics/Image.h"
#include "platform/ui/controls/ImageView.h"

#include <vector>

// An indicator that shows one image per level (the last one for every deeper
// level), inverted for the dark theme or tinted with the accent colour.
// Inverting and tinting here happen on every change; subclasses that share
// prepared images override the hooks.
class KQImageItemIndicatorView : public KQItemIndicatorView {
public:
    explicit KQImageItemIndicatorView(platform::Rect frame = platform::Rect()) : KQItemIndicatorView(frame) {}
    static std::shared_ptr<KQImageItemIndicatorView> make(platform::Rect frame = platform::Rect());
    QString className() const override { return QStringLiteral("KQImageItemIndicatorView"); }

    // Replaces the base set-up: only a 9 by 9 image view centred in the
    // indicator; no accent and level 0 for hiding until the item sets them.
    void setUp() override;

    void updateForItem(const std::shared_ptr<KQIndicatorItem>& item,
                       const std::shared_ptr<KQIndicatorEditor>& inEditor) override;

    const std::vector<platform::Image>& images() const { return images_; }
    void setImagesForLevels(const std::vector<platform::Image>& images) { images_ = images; }
    const std::vector<platform::Image>& invertedImages() const { return invertedImages_; }
    void setInvertedImagesForLevels(const std::vector<platform::Image>& images) { invertedImages_ = images; }
    bool invertForDarkTheme() const { return invertForDarkTheme_; }
    void setInvertForDarkTheme(bool invert) { invertForDarkTheme_ = invert; }
    const std::shared_ptr<platform::ImageView>& imageView() const { return imageView_; }

    void setLevel(unsigned long level) override;
    void setTheme(KQThemeKind theme) override;
    void setAccentColor(const platform::Color& color) override;

    void applyImage();
    void invertIndicator();
    virtual void applyAccentColor();

protected:
    // Which image of the list a level shows; nothing without images.
    std::optional<size_t> imageIndex() const;

private:
    std::vector<platform::Image> images_;
    std::vector<platform::Image> invertedImages_;
    std::shared_ptr<platform::ImageView> imageView_;
    bool invertForDarkTheme_ = false;
};
