#pragma once

#include <algorithm>
#include <cmath>

// A colour component as the kernel stores and hands it on: within 0..1, and
// NaN, which would poison every later save, counts as 0.
inline double clamped_colour_component(double v) { return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0); }
