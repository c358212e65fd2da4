/*
 * Supplies the black that new states start with for fill and stroke.
 */
#include "platform/ui/drawing/GraphicsState.h"

#include "platform/ui/drawing/ColorBridge.h"

namespace platform {

Color GraphicsState::defaultColor()
{
    return ColorBridge::black();
}

}  // namespace platform
