#pragma once
// How the face analysis reads a spline face: its surface, which parameter
// directions are straight lines (within the curved-surface tolerance) and
// which are closed, and the surface's whole parameter box. Shared by the
// bend-line analysis and the ruling-through-a-point query so both judge a
// face alike.

#include "unfold_workflow/ge_unfold_face.h"

class FACE;
class surface;

namespace unfold_workflow {

struct SplineFaceShape {
    const surface* shape = nullptr;
    bool ruled_u = false;  // u lines (constant v) are straight
    bool ruled_v = false;  // v lines (constant u) are straight
    bool closed_u = false;
    bool closed_v = false;
};

// False, leaving shape untouched, for a null face or one without spline geometry.
bool read_spline_face_shape(FACE* face, SplineFaceShape& shape);

// The surface's whole parameter box.
ParameterRange own_range(const surface& s);

}  // namespace unfold_workflow
