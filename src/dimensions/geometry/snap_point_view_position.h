#pragma once

// Where a snap point of a reference dimension lies in the space the
// dimension lives in: the placed 3D model, or the flat pattern.

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_transf.h"

class snap_point;

namespace dimensions {

// A snap point as the flat pattern shows it. Vertex and edge snap points
// are read off the part as it is now and carried by the part's transform
// when their feature belongs to a part (else by their body's transform), so
// that a moved part moves its dimensions; every other kind keeps its local
// position. A circle taken from the same edge has to be carried exactly as
// the point was, hence the transform and whether the part's was used.
struct FlatPatternPosition {
    bool found = false;
    SPAposition position{0.0, 0.0, 0.0};
    bool by_part_transform = false;
    SPAtransf part_transform;  // the part's, when by_part_transform
};

FlatPatternPosition locate_in_flat_pattern(const snap_point* point);

// view_type 3: the model position. An edge snap point is its outline
// position (the edge's middle for a mid point), a sheet thickness lower when
// taken on the far side, carried by the transform of the body that holds its
// edge now; every other kind answers its own model position. view_type 2:
// the flat-pattern position above. The position is the origin and the
// answer false for a null snap point, another view type, an edge snap point
// without a sketch plane or a snap point that cannot say where it is.
bool get_snap_point_view_position(const snap_point* point, int view_type, SPAposition& position);

}  // namespace dimensions
