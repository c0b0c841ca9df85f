#pragma once
// The parametric branch of the part build. It surveys the flat pattern
// with the three analyses (loop profiles for sketches, bend sides for
// flange bends, opening shapes for punches), then asks the feature creator
// for the base sketch plane and each feature the survey found. All of it
// runs in one transaction that is rolled back whenever a request is
// refused, so a refused parametric part leaves nothing behind: the caller
// builds the plain part and tells the user once why.

#include <string>
#include <vector>

#include "unfold_workflow/part_build_state.h"

class GeDatabase;
class smpart;
class smpart_manager;

namespace unfold_workflow {

class ParametricFeatureCreator;

enum class PlannedFeatureKind { sketch, flange_bend, cutout_sketch, punch };

// One feature the parametric part would have, with the values the
// analysis measured for it.
struct PlannedFeature {
    PlannedFeatureKind kind = PlannedFeatureKind::sketch;
    int surface = 0;
    int loop = 0;  // 0 the outer loop
    PartBuildState measured;
};

struct ParametricPlan {
    std::vector<PlannedFeature> features;
    int Count(PlannedFeatureKind kind) const;
};

// The survey of a flat pattern whose loops are rebuilt and ordered. It
// places each flat or bend on the outline of an earlier surface of the
// pattern it overlaps (where the build would find the built flat). Makes
// temporary edges: call it inside an API block; it deletes them again.
ParametricPlan PlanParametricPart(const GeDatabase& output, const AnalysisSettings& settings, bool make_cutouts);

struct ParametricAttempt {
    smpart* part = nullptr;  // set only when every request was granted
    ParametricPlan plan;
    std::string unavailable;  // why not, for the user; empty when built
};

// Surveys and asks the creator; never leaves anything in the model unless
// the whole parametric part was made.
ParametricAttempt TryParametricBuild(smpart_manager* root, const GeDatabase& output, double thickness,
                                     ParametricFeatureCreator& creator);

// The one message a refused parametric part gives.
std::string parametric_fallback_message(const ParametricAttempt& attempt);

}  // namespace unfold_workflow
