#pragma once

#include "platform/core/text/Color.h"
#include "platform/ui/drawing/GradientLayer.h"

#include <QVector>
#include <memory>

namespace platform {
class View;
}

// The horizontal fades the edge-fading views put on their layers.
class KQGradientMask {
public:
    // Makes the view layer-backed and masks its layer with a gradient from
    // the left edge to the right edge at mid height, framed to the layer's
    // bounds as they are now (later size changes leave it as it is).
    static std::shared_ptr<platform::GradientLayer> maskViewHorizontally(platform::View& view,
                                                                         const QVector<platform::Color>& colors,
                                                                         const QVector<double>& locations);

    KQGradientMask() = delete;
};
