/*
 * Shows an image chosen by outline level and recolours it for the dark theme or the accent colour.
 * Each setter first stores its value through the base class and then updates the image view from
 * the stored state. A black accent means the image follows the theme, and another accent means it
 * is tinted. Recolouring on the fly starts from the image currently in the view, so setLevel puts
 * the plain image back first.
 */
#include "items/KQImageItemIndicatorView.h"

#include "foundation/KQImageHelper.h"
#include "platform/core/base/Log.h"

#include <algorithm>

std::shared_ptr<KQImageItemIndicatorView> KQImageItemIndicatorView::make(platform::Rect frame)
{
    return makeIndicator<KQImageItemIndicatorView>(frame);
}

void KQImageItemIndicatorView::setUp()
{
    imageView_ = std::make_shared<platform::ImageView>();
    imageView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(imageView_);
    platform::LayoutConstraint::activateConstraints({
        imageView_->centerXAnchor().constraintEqualToAnchor(centerXAnchor()),
        imageView_->centerYAnchor().constraintEqualToAnchor(centerYAnchor()),
        imageView_->widthAnchor().constraintEqualToConstant(9),
        imageView_->heightAnchor().constraintEqualToConstant(9),
    });
}

void KQImageItemIndicatorView::updateForItem(const std::shared_ptr<KQIndicatorItem>& item,
                                             const std::shared_ptr<KQIndicatorEditor>& inEditor)
{
    KQItemIndicatorView::updateForItem(item, inEditor);
    // Setting the stored level again picks and colours the image afresh from the state the base
    // update has left.
    setLevel(level());
}

std::optional<size_t> KQImageItemIndicatorView::imageIndex() const
{
    // Without this check, size() - 1 below would wrap round to a huge index.
    if (images_.empty())
        return std::nullopt;
    // With three images, level 1 shows image 1 and level 5 shows image 2, the last.
    return std::min<size_t>(level(), images_.size() - 1);
}

void KQImageItemIndicatorView::applyImage()
{
    const auto index = imageIndex();
    if (!index || !imageView_)
        return;
    const platform::Image& image = images_[*index];
    imageView_->setImage(image);
    imageView_->setFrame(platform::Rect(0, 0, image.size().width, image.size().height));
    // The indicator takes on the size of the image it shows.
    setFrameSize(imageView_->frame().size);
}

void KQImageItemIndicatorView::setLevel(unsigned long level)
{
    storeLevel(level);
    if (!images_.empty())
        applyImage();
    if (accentIsBlack()) {
        if (currentTheme() == KQThemeKindDark)
            invertIndicator();
    } else {
        applyAccentColor();
    }
}

void KQImageItemIndicatorView::setTheme(KQThemeKind theme)
{
    storeTheme(theme);
    if (!accentIsBlack())
        return;  // the tinted image stays
    applyImage();
    if (theme == KQThemeKindDark && invertForDarkTheme_)
        invertIndicator();
}

void KQImageItemIndicatorView::setAccentColor(const platform::Color& color)
{
    storeAccentColor(color);
    applyAccentColor();
}

void KQImageItemIndicatorView::invertIndicator()
{
    if (!imageView_)
        return;
    const auto index = imageIndex();
    // The prepared images are used only when there is one for each plain image, since the same
    // index has to be valid in both lists.
    if (index && invertedImages_.size() == images_.size()) {
        imageView_->setImage(invertedImages_[*index]);
        return;
    }
    platform::log(QStringLiteral("Using invert indicator image without cachine on the fly, this is slow!"));
    if (imageView_->image().isValid())
        imageView_->setImage(KQImageHelper::invertImage(imageView_->image()));
}

void KQImageItemIndicatorView::applyAccentColor()
{
    platform::log(
        QStringLiteral("Using tint indicator image without cachine on the fly, this is slow! Implement caching in subclass"));
    // A missing or black accent means no tint, and the image stays as it is.
    if (!imageView_ || !accentColor() || accentIsBlack())
        return;
    if (imageView_->image().isValid())
        imageView_->setImage(KQImageHelper::tintImage(imageView_->image(), accentColor()));
}
