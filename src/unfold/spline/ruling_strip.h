#pragma once
// The ruling strip of a ruled spline face laid flat. The strip is a list of
// ruling pairs (first end, second end, ...) in 3D whose consecutive rulings
// bound planar cells; laying it into the XY plane keeps every ruling's
// length, every side edge's length and the angles the side edges make with
// the ruling before them, so each planar cell comes out undistorted. The
// first ruling runs from the origin along +x and the strip grows towards +y.

#include "unfold/geometry/ge_point_array.h"
#include "unfold/geometry/ge_vector3.h"

// The developed pairs (z = 0, w = 0), entry k the image of ruling k.
// zero_length_inside is set (never cleared) when a ruling of zero length, or
// a developed ruling that collapsed, lies inside the list: an apex at the
// first or last ruling is fine, one in the middle cannot be laid out.
GePointArray develop_rulings_into_plane(const GePointArray& pairs, bool& zero_length_inside);

// The two side polylines of the strip: all first ends and all second ends.
// False, both emptied, for an odd count or fewer than two points.
bool split_ruling_pairs(const GePointArray& pairs, GePointArray& first_ends, GePointArray& second_ends);

// A side polyline of an offset strip, flattened onto the plane, never doubles
// back: at every corner (repeated points skipped) the angle between the
// incoming and outgoing legs exceeds angle_tolerance (radians).
bool is_projected_polyline_fold_free(const GePointArray& polyline, const GePoint4& plane_point,
                                     const GeVector3& plane_normal, double angle_tolerance);
