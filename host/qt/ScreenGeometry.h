#pragma once

#include "platform/core/base/Geometry.h"

#include <QRect>

namespace host {

// Screen coordinates both ways: the platform's origin is the bottom-left of
// the main screen with y up, Qt's the top-left of the primary screen with y
// down.
class ScreenGeometry {
public:
    static QRect toQt(platform::Rect rect);
    static platform::Rect fromQt(const QRect& rect);
    // The desktop's screens as the platform's (main screen first).
    static void publishScreens();
};

}  // namespace host
