#pragma once
// The input tests every form builder shares.

#include "platform/kernel/math/tolerances.h"

namespace punch::forms {

inline constexpr double input_tolerance = 1e-8;

// Negative, or too small to build anything from.
inline bool below_tolerance(double value) { return value < input_tolerance; }

// Negative, or zero at the kernel's resolution.
inline bool not_positive(double value) { return value < 0.0 || is_equal(value, 0.0); }

}  // namespace punch::forms
