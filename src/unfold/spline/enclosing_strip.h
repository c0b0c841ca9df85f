#pragma once
// A ruling strip for a flat spline face whose boundaries are not straight
// (so it has no rulings of its own): two rulings, one beyond each u boundary
// of the face, each as long as the chord of its boundary and lying half the
// boundary's width beyond its farthest point; three when the four ends are
// not coplanar (the quadrilateral split along its diagonal). The offset
// strip is the same moved along the face normals at the four corners, so
// the rest of the development runs unchanged on a flat face.

#include "unfold/geometry/ge_point_array.h"

class GeSplineSurface;

struct EnclosingStripSettings {
    double angle_tolerance = 0.1;  // tracing the boundary iso-lines (radians)
    double coplanarity = 0.001;    // distance of the fourth end from the plane of three
    double search_limit = 2.0;     // largest tolerance for finding points on the face
};

// False, both lists empty, when a u boundary or a corner pair collapses or a
// boundary point or normal is not found.
bool get_boundary_outline_and_offset(GeSplineSurface& surface, GePointArray& pairs, GePointArray& offset_pairs,
                                     double offset, const EnclosingStripSettings& settings = {});
