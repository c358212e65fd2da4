/*
 * Builds a gradient layer, installs it as the mask of the view's layer and returns that same
 * layer, so a caller can still add sublayers to the mask.
 */
#include "foundation/ui/KQGradientMask.h"

#include "platform/ui/views/View.h"

std::shared_ptr<platform::GradientLayer> KQGradientMask::maskViewHorizontally(platform::View& view,
                                                                              const QVector<platform::Color>& colors,
                                                                              const QVector<double>& locations)
{
    // Has to come before layer() is asked for, since the mask is sized from and attached to that
    // layer.
    view.setWantsLayer(true);
    auto layer = view.layer();
    auto mask = platform::GradientLayer::layer();
    mask->setFrame(platform::Rect(platform::Point{0, 0}, layer->bounds().size));
    mask->setColors(colors);
    mask->setLocations(locations);
    mask->setStartPoint(platform::Point{0.0, 0.5});
    mask->setEndPoint(platform::Point{1.0, 0.5});
    layer->setMask(mask);
    return mask;
}
