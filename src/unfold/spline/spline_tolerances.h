#pragma once
// The fixed tolerances the stages of the spline developer share: points one
// stage takes for the same point, or for lying on the face or on a ruling,
// the next stage must take so as well, so each value has this one home.

#include "unfold/geometry/ge_point4.h"

// Points closer than this are one point.
inline constexpr double spline_point_tolerance = 1e-7;
// A parameter, angle or distance this close to its bound or target is taken
// as it.
inline constexpr double spline_snap_tolerance = 1e-8;
// The largest distance from the face at which a point is still found on it
// when its normal, frame or offset is looked up.
inline constexpr double face_search_limit = 2.0;
// How near a ruling a point must lie to count as on it.
inline constexpr double ruling_nearness = 1e-5;

// a and b lie within spline_point_tolerance of each other.
inline bool same_spline_point(const GePoint4& a, const GePoint4& b)
{
    return a.AsVector().IsEqual(b, spline_point_tolerance);
}
