#pragma once

// Cutting one face of a body in two along the line between two points on it.

#include "platform/kernel/bb/outcome.h"
#include "platform/kernel/math/spa_position.h"

class FACE;

// Splits the face between start and end (model space, on the face). On a
// curved face whose two points share a u (else a v) parameter within 1e-6
// (a period apart counts as the same), along that parameter line; otherwise
// (a plane, or a curved face whose normals at both points agree within
// 1e-4 radian) by imprinting a thin sheet through both points along that
// normal, so the new edge runs from start to end. A parameter line on the
// seam of a face closed round that direction splits the face half a turn
// away, so that the seam becomes the edge between the two halves. Fails,
// leaving the face alone, when the normals differ, the face has no body,
// or nothing was split. Opens no transaction of its own beyond the kernel
// calls'.
outcome split_face_between_points(FACE* face, const SPAposition& start, const SPAposition& end);
