#pragma once

#include <climits>

namespace platform {

// Drag operation bits with the original values.
namespace DragOperation {
constexpr unsigned None = 0;
constexpr unsigned Copy = 1;
constexpr unsigned Link = 2;
constexpr unsigned Generic = 4;
constexpr unsigned Private = 8;
constexpr unsigned Move = 16;
constexpr unsigned Delete = 32;
constexpr unsigned Every = UINT_MAX;
}  // namespace DragOperation

enum class DraggingFormation { Default = 0, None = 1, Pile = 2, List = 3, Stack = 4 };
enum class DraggingContext { OutsideApplication = 0, WithinApplication = 1 };

}  // namespace platform
