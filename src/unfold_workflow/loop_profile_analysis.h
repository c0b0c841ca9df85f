#pragma once
// Whether a loop of a flattened face can be a sketch profile of lines and
// circular arcs, and the profile itself in the frame of a reference: origin
// at the reference position, x along the reference vector, z the model z
// (the flattened faces lie in z = 0). The profile starts at a straight edge
// and, when a reference edge is required, at the segment lying on the
// reference line nearest the reference position.

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"
#include "unfold_workflow/part_build_state.h"

class ENTITY_LIST;

namespace unfold_workflow {

struct ProfileRequest {
    // The walk starts at the first straight edge and goes forward; without
    // this, at the last straight edge and backward.
    bool start_at_straight_edge = true;
    SPAposition reference_position;
    // Not necessarily of unit length: its length tells whether the profile's
    // first edge is the reference edge itself.
    SPAvector reference_vector;
    bool reference_edge_required = false;
};

// Fills the state's profile; false (profile emptied, flags cleared) when
// the loop is not a closed chain of lines and circular arcs in z = 0 with a
// straight edge, at least three segments, and a segment on the reference
// line where one is required.
bool AnalyseLoopProfile(PartBuildState& state, const ENTITY_LIST& loop, const ProfileRequest& request,
                        const AnalysisSettings& settings);

// A point in the frame of origin p and unit x axis x about +z.
SPAposition to_reference_frame(const SPAposition& point, const SPAposition& p, const SPAunit_vector& x);

}  // namespace unfold_workflow
