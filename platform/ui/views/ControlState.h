#pragma once

namespace platform {

// Button and menu-item states with the original values; mixed counts as off.
namespace ControlStateValue {
constexpr long Mixed = -1;
constexpr long Off = 0;
constexpr long On = 1;
}  // namespace ControlStateValue

}  // namespace platform
