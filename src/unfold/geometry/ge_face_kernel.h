#pragma once
// Kernel face questions the Ge surfaces ask of the face they were made from
// and the unfold engine asks of any face: the parameter box the face's
// boundary covers, and which way leads out of the face across a segment on
// it. They live here so that a surface can answer them for itself; the
// engine's face helpers hand their callers on to them.

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

class FACE;

// The part of a surface's parameter box that one face covers.
struct SplineFaceRange {
    double u_start = 0.0;
    double u_length = 0.0;
    double v_start = 0.0;
    double v_length = 0.0;
};

namespace ge_kernel {

// The u and v start and extent the face's boundary covers, found by sampling
// its edges; a closed or periodic direction takes the span the samples leave
// open on the far side of the seam. range is seeded by the caller and kept
// where the face has no edges. False without surface.
bool face_param_range(FACE* face, SplineFaceRange& range);

// direction: the unit vector in the face's tangent plane, at right angles to
// the segment (which must run along one of the face's parameter lines),
// towards the side of the segment where the face is not; normal: the face's
// outward normal at the segment. Both world. With skip_containment_test the
// side is judged from the surface alone, without asking whether the test
// points lie inside the face's boundary.
//
// False for a null face or one without surface, a segment of no length, a
// segment along no parameter line (or along both), normals at its two ends
// that differ, or no usable test point. Once the segment has passed those
// tests the outputs hold the candidate values even when false is returned.
bool face_outward_direction(FACE* face, const SPAposition& segment_start, const SPAposition& segment_end,
                            bool skip_containment_test, SPAunit_vector& direction, SPAunit_vector& normal);

}  // namespace ge_kernel
