#pragma once

// Steps the transition builders share on the pieces of their reference
// sheet: cutting a piece off at the base plane, turning its faces to the
// side the metal grows on, and gathering the pieces into one sheet for the pipe wrap.
// Each raises (fail_pipe_build) on a kernel failure: call inside
// run_pipe_build's transaction.

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

class BODY;

namespace pipes {

// Cuts the sheet along the base plane z = 0 and keeps what lies above
// it; a sheet the plane does not cross fails.
BODY* keep_sheet_above_base(BODY* sheet);

// Turns the sheet's faces so that the first face's normal at `point`
// points along `wanted` (within a right angle), so that one thicken side
// grows every piece of a pipe to the same side.
void turn_sheet_faces_along(BODY* sheet, const SPAposition& point, const SPAvector& wanted);

// Moves the piece's lumps into `gathered` (the first piece becomes it), so
// the pipe wrap sees every face of every piece in the order gathered.
void gather_sheet_piece(BODY*& gathered, BODY* piece);

}  // namespace pipes
