#pragma once

namespace platform {

// The value rounded to single precision and widened again, for geometry that
// the original computed in float. The round trip goes through memory because
// GCC 12's SLP vectoriser drops a plain double-float-double conversion when it
// pairs two of them (a width and a height), and the rounding is the point.
inline double singlePrecision(double value)
{
    volatile float rounded = static_cast<float>(value);
    return rounded;
}

}  // namespace platform
