/*
 * Reads animation time from the main run loop's clock and settles how long an animation really
 * lasts.
 */
#include "platform/ui/drawing/Animation.h"

#include "platform/core/runtime/Clock.h"
#include "platform/core/runtime/RunLoop.h"

namespace platform {

double currentMediaTime()
{
    return RunLoop::main().clock().mediaTime();
}

double Animation::effectiveDuration() const
{
    return duration_ > 0 ? duration_ : defaultDuration;
}

}  // namespace platform
