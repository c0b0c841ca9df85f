#pragma once

// Where a conical (or cylindrical) face starts and ends along its axis and
// where its cone's apex lies, all in model space.

#include "platform/kernel/math/spa_position.h"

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
