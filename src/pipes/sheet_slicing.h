#pragma once

// The sheet operations of the branched pipes: sheets cut against each other
// or by a plane and the pieces kept by a point they hold, a single-face
// sheet moved along its normal, and a face split along its straight
// ruling. None opens a transaction of its own beyond the kernel calls'
// (the builder's one transaction covers them).

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

#include <vector>

class BODY;

namespace pipes {

// A new sheet of the single face of `sheet` moved by `distance` along the
// face normal (against it for a negative distance). None for no sheet, a
// sheet of more or fewer than one face, or a failed offset; the given sheet
// is untouched.
BODY* offset_sheet_face(BODY* sheet, double distance);

// Cuts the sheet by the plane (model space) and keeps the first face that
// holds `keep`: that face becomes a body of its own and replaces `body`,
// whose rest is lost. False for no body or when the plane misses it or
// cannot be imprinted; true also when no face holds the point (the body
// then stays whole, with the cut imprinted).
bool slice_sheet_keep_face(BODY*& body, const SPAposition& plane_point, const SPAunit_vector& plane_normal,
                           const SPAposition& keep);

// Splits the first face of the body that holds `point` (model space) along
// its straight parameter line through the point. False for no body, no
// face holding the point, a face straight in both or in neither parameter
// direction (within 0.05), or a failed split.
bool split_face_along_ruling(BODY* body, const SPAposition& point);

// Takes the sheet apart face by face and keeps, in face order, the pieces
// that hold `point` (model space, inside or on the boundary); the others
// and the emptied sheet are lost. A sheet of one face is kept whole when it
// holds the point and lost otherwise.
std::vector<BODY*> keep_pieces_holding(BODY* sheet, const SPAposition& point);

// The number of faces of the body; 0 for none.
int face_count(BODY* body);

}  // namespace pipes
