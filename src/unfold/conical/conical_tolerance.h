#pragma once
// The coincidence tolerance of the cone and cylinder developers. Developed
// coordinates, angles about the axis and lengths closer than this are the
// same; a stage snaps a value to its target within it, and the next stage
// compares the snapped values with it again, so every stage takes this one.

#include <cmath>

inline constexpr double conical_tolerance = 1e-8;

// a and b lie within conical_tolerance of each other.
inline bool within_conical_tolerance(double a, double b) { return std::fabs(a - b) < conical_tolerance; }
