#pragma once
// The part of a spline surface's parameter box that one face covers (the
// record and the sampling live with the geometry model's face questions).

#include "unfold/geometry/ge_face_kernel.h"

class FACE;

// The u and v start and extent the face's boundary covers, found by sampling
// its edges; a closed or periodic direction takes the span the samples leave
// open on the far side of the seam. range is seeded by the caller (the
// surface's own box) and kept where the face has no edges. False for a face
// that is not on a spline.
bool get_spline_face_param_range(FACE* face, SplineFaceRange& range);
// The same for a face on any surface; false without surface.
bool get_face_param_range(FACE* face, SplineFaceRange& range);
