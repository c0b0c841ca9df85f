#pragma once

#include <numbers>

namespace dimensions {

// A fixed length and angle tolerance of the dimension geometry, independent
// of the kernel's resolution, so dimensions place alike whatever the
// model's scale.
inline constexpr double dimension_tolerance = 1e-8;
inline constexpr double two_pi = 2.0 * std::numbers::pi;

}  // namespace dimensions
