#pragma once

// Where a snap point of a reference dimension lies in the space the
// dimension lives in: the placed 3D model, or the flat pattern.

#include "platform/kernel/math/spa_position.h"

class snap_point;

namespace dimensions {

// view_type 3: the model position (an edge snap point on its current edge,
// through the body's transform); 2: the position in the flat pattern. The
// position is the origin and the answer false for a null snap point,
// another view type or a snap point that cannot say where it is.
bool get_snap_point_view_position(const snap_point* point, int view_type, SPAposition& position);

}  // namespace dimensions
