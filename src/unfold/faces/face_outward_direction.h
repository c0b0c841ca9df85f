#pragma once
// Which way leads out of a face across a straight segment lying on it along
// one of the face's parameter lines (a ruling of a cylinder, cone or ruled
// spline, or any line of a plane). The flat-pattern production puts its
// auxiliary plane beside the first curved face with it, outside the face.

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

class FACE;

// direction: the unit vector in the face's tangent plane, at right angles to
// the segment, towards the side of the segment where the face is not;
// normal: the face's outward normal at the segment. Both world. With
// skip_containment_test the side is judged from the surface alone, without
// asking whether the test points lie inside the face's boundary.
//
// False for a null face or one without surface, a segment of no length, a
// segment along no parameter line (or along both), normals at its two ends
// that differ, or no usable test point. Once the segment has passed those
// tests the outputs hold the candidate values even when false is returned.
bool get_face_outward_direction(FACE* face, const SPAposition& segment_start, const SPAposition& segment_end,
                                bool skip_containment_test, SPAunit_vector& direction, SPAunit_vector& normal);
