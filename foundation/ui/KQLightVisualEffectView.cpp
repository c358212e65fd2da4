/*
 * Creates the backdrop on loading, masks it with an image and slips it in behind the view's other
 * content.
 */
#include "foundation/ui/KQLightVisualEffectView.h"

#include "platform/core/graphics/Image.h"
#include "platform/ui/controls/VisualEffectView.h"

void KQLightVisualEffectView::awakeFromNib()
{
    KQThemedBackViewStandardCoordinates::awakeFromNib();
    visualEffectView_ = std::make_shared<platform::VisualEffectView>(bounds());
    // The frame is copied from the bounds just once, so both flags are needed to keep the backdrop
    // filling the view.
    visualEffectView_->setAutoresizingMask(platform::AutoresizingMask::WidthSizable |
                                           platform::AutoresizingMask::HeightSizable);
    visualEffectView_->setMaskImage(platform::Image::named(QStringLiteral("alphamask50")));
    addSubview(visualEffectView_, platform::WindowOrderingMode::Below, nullptr);
}
