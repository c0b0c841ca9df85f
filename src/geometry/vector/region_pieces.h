#pragma once

// What is left of a planar region in the xy plane once a cut is taken out
// of it: how many pieces, and how much of a line stands over none of it.
// A plate's outline with its holes and the notches earlier cuts made, less
// the cut a new relief would make, must stay one piece, and the line a bend
// stands on must have plate beside it along its whole length; both are
// judged here on the outlines alone, before the kernel cuts anything, and
// cheaply enough to be asked at every mouse move.
//
// Each group of loops counts by the even-odd rule (a hole inside an outline
// is outside). What is left: inside the plate or inside what is given back,
// and not inside the cut. "Given back" is a cut about to be replaced: the
// plate as it stands has it taken out already, and the new cut is judged
// against the plate without it.

#include "platform/kernel/math/spa_position.h"

#include <vector>

namespace region_pieces {

using Loop = std::vector<SPAposition>;  // closes from its last point to its first

struct Region {
    std::vector<Loop> plate;
    std::vector<Loop> given_back;
    std::vector<Loop> cut;
};

// Whether the point is in what is left (on a side counts either way).
bool is_left(const Region& region, const SPAposition& point);

// The number of pieces left. A neck no wider than `tolerance` joins
// nothing, and a sliver no wider than it anywhere is no piece: a cut that
// reaches a far side to within the tolerance cuts through it.
int count_pieces(const Region& region, double tolerance);

// How much of the segment from a to b stands over nothing that is left.
double length_off(const Region& region, const SPAposition& a, const SPAposition& b);

}  // namespace region_pieces
