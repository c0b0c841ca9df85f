#pragma once

// The second try at making a piece of a cut sheet solid. Where a branch is
// cut against the pipe it joins, its pieces can end in edges the kernel
// will not offset to one side; the same wall reached from its other surface
// often goes through. Call inside run_pipe_build's transaction: a piece that
// fails both ways raises and takes the whole build back.

#include "platform/kernel/bb/outcome.h"

#include <functional>

class BODY;

namespace pipes {

// Makes a one-face sheet solid in place (thicken_sheet_outcome's contract).
using SheetThickener = std::function<outcome(BODY* sheet, double t, int side)>;

// Thickens the one-face piece by t to `side` (1 along its normal, 2 against
// it). When `thicken` refuses, the piece is moved by t to that side and
// thickened back towards where it was, so the wall fills the same space;
// the moved piece takes the given one's place. Raises, naming what failed,
// when the move or the second thickening fails, or for side 3, which grows
// to both sides and has no other surface to start from.
void thicken_piece_or_retry_from_other_surface(BODY*& piece, double t, int side, const SheetThickener& thicken);

}  // namespace pipes
