#pragma once

// Rounding to a snap grid and the lower limits of grid and snap spacings.

// Spacings at or below these are stored as them.
inline constexpr double grid_spacing_limit = 0.0001;
inline constexpr double snap_spacing_limit = 0.01;

// The spacing a plane stores for a requested one: the limit for anything at
// or below it (and for a value that is not a number).
double limited_spacing(double requested, double limit);

// value rounded to the nearest multiple of spacing, halves away from zero.
// The count is kept in double: a large coordinate over a fine spacing
// (3e7 / 0.01) is far beyond a 32-bit count.
double round_to_grid(double value, double spacing);
