#pragma once
// Whether an opening of a flattened face is a shape a punch can make: a
// round hole, a rectangle or an obround slot, measured from a reference
// position along a reference direction. The contours' inner-loop
// recogniser decides; its result is kept as the build's last cut-out.

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"
#include "unfold_workflow/part_build_state.h"

class ENTITY_LIST;

namespace unfold_workflow {

// Overwrites the state's cut-out and answers true for a recognised round
// hole, rectangle or slot; anything else leaves the state as it was.
bool RecognizeCutoutShape(PartBuildState& state, const ENTITY_LIST& loop, const SPAposition& reference_position,
                          const SPAunit_vector& reference_direction);

}  // namespace unfold_workflow
