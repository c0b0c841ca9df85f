#include "unfold_workflow/parametric_features.h"

namespace unfold_workflow {

outcome ParametricFeatureCreator::CreateSketchPlane(smpart*, const VERTEX_REFERENCE&, const VERTEX_REFERENCE&, ENTITY*&)
{
    return make_failure(KERN_NOT_AVAILABLE, sketch_planes_unavailable);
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
