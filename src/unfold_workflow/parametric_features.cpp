#include "unfold_workflow/parametric_features.h"

#include "sketch/sketch_create_operations.h"
#include "sketch/sketch_plane.h"

namespace unfold_workflow {

// Inside the caller's transaction the plane goes with the rest when the
// build gives up.
outcome ParametricFeatureCreator::CreateSketchPlane(smpart* part, const VERTEX_REFERENCE& origin,
                                                    const VERTEX_REFERENCE& axis, ENTITY*& plane)
{
    sketch_plane* made = nullptr;
    const outcome result = api_qvl_create_sketch_plane(part, origin, axis, 0, &made);
    if (result.ok())
        plane = made;
    return result;
}

outcome ParametricFeatureCreator::CreateFlangeBend(smpart*, const FlangeBendRequest&, feature*&)
{
    return make_failure(KERN_NOT_AVAILABLE, flange_bends_unavailable);
}

outcome ParametricFeatureCreator::CreateSketchFeature(smpart*, const SketchRequest&, feature*&)
{
    return make_failure(KERN_NOT_AVAILABLE, sketch_features_unavailable);
}

outcome ParametricFeatureCreator::CreatePunchFeature(smpart*, const PunchRequest&, feature*&)
{
    return make_failure(KERN_NOT_AVAILABLE, punch_features_unavailable);
}

ParametricFeatureCreator& parametric_feature_creator() { return NeighbourSlot<ParametricFeatureCreator>::get(); }

}  // namespace unfold_workflow
