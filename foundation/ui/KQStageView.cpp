/*
 * Adds the gradient as a sublayer during construction, sized to the layer's bounds at that moment.
 */
#include "foundation/ui/KQStageView.h"

#include "foundation/KQColorHelper.h"
#include "platform/ui/drawing/GradientLayer.h"

KQStageView::KQStageView(platform::Rect frame) : View(frame)
{
    setWantsLayer(true);
    auto gradient = platform::GradientLayer::layer();
    gradient->setFrame(platform::Rect(platform::Point{0, 0}, layer()->bounds().size));
    gradient->setColors({KQColorHelper::colorFromHexadecimalValue(QStringLiteral("#242361")),
                         KQColorHelper::colorFromHexadecimalValue(QStringLiteral("#3f3bab"))});
    // Locations count from the start point at the top: the first colour holds for 0.4 of the way
    // down, then blends into the second, reached at the bottom edge.
    gradient->setLocations({0.4, 1.0});
    gradient->setStartPoint(platform::Point{0.5, 1.0});
    gradient->setEndPoint(platform::Point{0.5, 0.0});
    layer()->addSublayer(gradient);
}
