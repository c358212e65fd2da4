#pragma once

#include "platform/ui/drawing/ShapeLayer.h"

#include <memory>

// The stroked check mark both check views show: a round-capped, unfilled
// path that strokes itself in.
class KQCheckMark {
public:
    static std::shared_ptr<platform::ShapeLayer> layerWithPath(const platform::BezierPath& path, double lineWidth,
                                                               const platform::Color& strokeColor);
    // "strokeEnd" from 0 to 1, easing out, under the key "strokeCreateAnim".
    static void strokeIn(platform::ShapeLayer& layer, double duration);

    KQCheckMark() = delete;
};
