#pragma once

namespace platform {

// Run-loop modes as bits; Common is all of them.
enum class RunLoopMode : unsigned {
    Default = 1,
    Modal = 2,
    EventTracking = 4,
    Common = 7,
};

inline bool modeIncludes(unsigned modes, RunLoopMode mode)
{
    return (modes & static_cast<unsigned>(mode)) != 0;
}

}  // namespace platform
