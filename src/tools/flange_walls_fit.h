#pragma once
// Keeps the flanges already on a part standing over their bends when a new
// flange is made beside them. A flange's rectangle hangs from its bend's
// far corner at the edge's end (its origin) and runs along the bend's far
// edge to the far corner at the edge's start. The new flange's relief may
// shorten an earlier bend at either end (the relief sets the end of that
// bend's edge back): the rectangle kept its width and its origin, so it
// slid past the bend's other end, and the walls of a tray made that way
// overlapped at the corners. Read before the new relief and fitted after
// it, each such rectangle gets the width of its bend's far edge again, so
// that the walls meet at the corners the reliefs leave.
//
// Only rectangles whose base spanned their bend's far edge exactly when
// read are fitted; the fit is a recorded edit of the new flange's undo
// step, so models saved before keep their rectangles as they were saved.

#include <vector>

#include "platform/kernel/math/spa_transf.h"

class smpart;
class sketch_feature;

namespace flange_creation {

struct WallOnBend {
    sketch_feature* wall = nullptr;
    double far_edge = 0.0;  // the length of the bend's far edge when read
    SPAtransf frame;        // the wall's reference frame when read
};

// The part's four-cornered sketches standing on a flange bend's far edge
// with their base spanning it (corners 0 and 1 on the bend's far corners,
// 2 and 3 straight above them), with that edge's length.
std::vector<WallOnBend> walls_over_bends(smpart* part);

// Each wall whose bend's far edge is now longer or shorter moves its far
// side (corners 1 and 2) along its base by as much, each move recorded,
// and the part is regenerated. False when a wall does not take its width.
// A redo sets the recorded corners before the regeneration carries the
// outline into the frame the new relief gives the wall, so each move is
// recorded to where it stands in the frame read before.
bool fit_walls_to_bends(const std::vector<WallOnBend>& walls);

}  // namespace flange_creation
