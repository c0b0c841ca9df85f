#include "unfold_workflow/parametric_features.h"

namespace unfold_workflow {

namespace {

// Answers every request with "not available" and makes nothing.
class UnavailableFeatures final : public ParametricFeatureCreator {
public:
    outcome CreateSketchPlane(smpart*, const VERTEX_REFERENCE&, const VERTEX_REFERENCE&, ENTITY*&) override
    {
        return make_failure(KERN_NOT_AVAILABLE, sketch_planes_unavailable);
    }
    outcome CreateFlangeBend(smpart*, const FlangeBendRequest&, feature*&) override
    {
        return make_failure(KERN_NOT_AVAILABLE, flange_bends_unavailable);
    }
    outcome CreateSketchFeature(smpart*, const SketchRequest&, feature*&) override
    {
        return make_failure(KERN_NOT_AVAILABLE, sketch_features_unavailable);
    }
    outcome CreatePunchFeature(smpart*, const PunchRequest&, feature*&) override
    {
        return make_failure(KERN_NOT_AVAILABLE, punch_features_unavailable);
    }
};

UnavailableFeatures& unavailable()
{
    static UnavailableFeatures creator;
    return creator;
}

ParametricFeatureCreator*& installed()
{
    static ParametricFeatureCreator* creator = nullptr;
    return creator;
}

}  // namespace

ParametricFeatureCreator& parametric_feature_creator()
{
    ParametricFeatureCreator* creator = installed();
    return creator != nullptr ? *creator : unavailable();
}

ParametricFeatureCreator* install_parametric_feature_creator(ParametricFeatureCreator* creator)
{
    ParametricFeatureCreator* previous = installed();
    installed() = creator;
    return previous;
}

}  // namespace unfold_workflow
