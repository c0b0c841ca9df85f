#pragma once

// Where a conical (or cylindrical) face starts and ends along its axis and
// where its cone's apex lies, all in model space.

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

#include <vector>

class FACE;

struct ConeAxisExtent {
    SPAposition low_end;    // the face's farthest point along -axis, on the axis
    SPAposition high_end;   // its farthest point along +axis, on the axis
    bool has_apex = false;  // false for a cylinder
    SPAposition apex;
};

// From four samples of each edge of the face. False (extent untouched) for
// null, a face that is not on a cone or cylinder, or one whose edges cannot
// be listed.
bool get_cone_face_axis_extent(FACE* face, ConeAxisExtent& extent);

// The cone a face lies on, in model space.
struct ConeAxisFrame {
    SPAposition centre;   // of the base ellipse
    SPAunit_vector axis;  // the base normal
    double base_radius = 0.0;
    double cosine = 1.0;  // of the half angle, negative for a cone turned inside out
};

// The same from points of the face's boundary in model space, for callers
// that sample its edges their own way. Writes the extent and answers true
// when there is at least one point; false (extent untouched) otherwise.
bool get_cone_axis_extent_of_points(const ConeAxisFrame& frame, const std::vector<SPAposition>& points,
                                    ConeAxisExtent& extent);
