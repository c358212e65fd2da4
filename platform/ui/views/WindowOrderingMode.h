#pragma once

namespace platform {

// Where a view or window goes relative to another, with the original values.
enum class WindowOrderingMode { Below = -1, Out = 0, Above = 1 };

}  // namespace platform
