#pragma once
// A cylinder, cone or spline face of an imported part may run all the way
// round its axis, closed on itself along a seam line. Such a face cannot be
// developed as one strip without knowing where to cut it.

#include "platform/kernel/math/spa_position.h"

class FACE;

// Whether the cone or spline face is closed round on itself; on true, seam
// is a point on the seam line in world coordinates (else untouched).
bool find_closed_face_seam(FACE* face, SPAposition& seam);
