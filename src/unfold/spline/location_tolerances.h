#pragma once
// The tolerances for locating face points on the ruling strip when the
// sheet has no thickness to scale them by. They are kept in the profile
// (section "Unfolder") so they can be tuned per installation; the first run
// writes the defaults there.

inline constexpr const char* location_tolerance_section = "Unfolder";
inline constexpr const char* location_tolerance_saved_setting = "SplineSurfaceUnfoldHasSavedTolerance";
inline constexpr const char* location_tolerance_setting = "SplineSurfaceUnfoldToleranceToProjectedPoint";
inline constexpr const char* largest_location_tolerance_setting = "SplineSurfaceUnfoldMaxToleranceToProjectedPoint";

struct LocationTolerances {
    double tolerance = 0.4;  // how far a located end may lie from its point
    double largest = 10.0;   // how far a point may lie off the strip
};

// The stored values; a value not above 1e-8 is taken as 1e-8, one that is
// no finite number as its default. Writes the flag and both values once.
LocationTolerances read_saved_location_tolerances();
