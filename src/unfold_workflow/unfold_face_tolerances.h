#pragma once
// The tolerances the analyses of an unfold face share (its snap points, its
// cone, cylinder and flat analysis and its spline analysis), and the angle
// between two of its vectors as they measure it, so that a point or angle one
// analysis takes for equal the others do too.

#include "unfold/geometry/ge_vector3.h"

namespace unfold_workflow {

// Angles, and lengths of the vectors they are measured between, below this
// are zero.
inline constexpr double face_angle_tolerance = 1e-8;
// Curve and surface parameters this close are the same.
inline constexpr double face_parameter_tolerance = 1e-8;
// Points closer than this are one point.
inline constexpr double face_point_tolerance = 1e-7;
// How far from a line a point may lie and still count as on it.
inline constexpr double face_on_line_tolerance = 0.006;

// The angle (0 to pi) between a and b; 0 when either has no length.
inline double face_vector_angle(const GeVector3& a, const GeVector3& b)
{
    if (a.Length() < face_angle_tolerance || b.Length() < face_angle_tolerance)
        return 0.0;
    return a.GetAngle(b, face_angle_tolerance);
}

inline GeVector3 unit_vector_of(const GeVector3& v) { return v.Normalized(); }

}  // namespace unfold_workflow
