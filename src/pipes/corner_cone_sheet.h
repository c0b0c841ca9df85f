#pragma once

// The conical sheet that rounds a corner of a transition piece: the ruled
// skin between an arc and its image scaled towards the cone's apex.

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

class BODY;

namespace pipes {

// The sheet between the arc about `centre` from `start` to `end` (turning
// positively about `axis`) and the same arc scaled towards `apex` so that
// its centre lies |distance| from the apex: a piece of the cone through the
// arc with that apex. `normal_to_centre` tells whether the face normal at
// `start` points towards the centre (within a right angle). None, with
// nothing left behind, when a point of the arc is the apex, the axis or
// the radius is zero, `end` lies at another distance from the centre than
// `start`, the arc's plane is not at right angles to the axis, or the
// kernel fails.
BODY* make_corner_cone_sheet(const SPAposition& centre, const SPAposition& start, const SPAposition& end,
                             const SPAvector& axis, const SPAposition& apex, double distance, bool& normal_to_centre);

// The normal of the sheet's first face at a model-space point of it, the
// face's sense applied; the zero vector when there is no face.
SPAvector sheet_normal_at(BODY* sheet, const SPAposition& point);

}  // namespace pipes
