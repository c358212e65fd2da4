#pragma once

#include "platform/core/text/Color.h"
#include "platform/ui/drawing/DrawingTypes.h"
#include "platform/ui/drawing/Shadow.h"

#include <QPainterPath>
#include <QTransform>
#include <optional>

namespace platform {

// What saveGraphicsState/restoreGraphicsState keep: colours, compositing,
// shadow, alpha, the transform from user space to the canvas and the clip.
struct GraphicsState {
    Color fillColor = GraphicsState::defaultColor();
    Color strokeColor = GraphicsState::defaultColor();
    CompositingOperation compositingOperation = CompositingOperation::SourceOver;
    std::optional<Shadow> shadow;
    double alpha = 1.0;
    // User space to canvas space. Canvas space has its origin at the top-left
    // of the target, y down, in points; an unflipped painter starts with a
    // transform that turns y up.
    QTransform transform;
    // Whether user space is flipped (y down), as the view being drawn says.
    bool flipped = false;
    // In canvas space; nothing means no clip.
    std::optional<QPainterPath> clip;

    static Color defaultColor();  // black
};

}  // namespace platform
