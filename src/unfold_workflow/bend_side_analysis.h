#pragma once
// Whether a developed bend zone can be a flange bend on the edge it hangs
// from: a near edge lying on that edge (running against it), a far edge
// parallel to it (running with it), and straight sides between them. On
// success the flange's offsets, width and sides are measured along the
// attachment edge and the bend angle is snapped to a multiple of 15 degrees.

#include "platform/kernel/math/spa_position.h"
#include "unfold_workflow/part_build_state.h"

class ENTITY_LIST;

namespace unfold_workflow {

// Signed distances along the unit direction u from edge_start to edge_end,
// positive inwards: the near edge starts after the attachment edge's start
// and ends before its end; the far edge starts after and ends before the
// near edge. Values below 1e-8 in magnitude are stored as 0. A failed
// analysis leaves the state as it was.
bool AnalyseBendSides(PartBuildState& state, const ENTITY_LIST& outer_loop, const SPAposition& edge_start,
                      const SPAposition& edge_end, const AnalysisSettings& settings);

// 0, 15, ..., 345 within 1e-8 become exactly that multiple (360 becomes 0);
// any other angle is kept.
double snap_flange_bend_angle(double degrees);

}  // namespace unfold_workflow
