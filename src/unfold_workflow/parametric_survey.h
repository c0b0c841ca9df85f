#pragma once
// The survey of a flat pattern for a parametric part: which flats can be
// sketches (their loop profiles), which developed bends flange bends on the
// flat they hang from (their bend sides), and which openings punches (their
// shapes). It reads the pattern alone: a surface hangs from the outline of
// the earlier surface it overlaps, where the build would find the flat made
// for it, and the sketch planes the build would make are followed so that
// each analysis gets the reference it would get there.

#include <string>
#include <vector>

#include "unfold_workflow/part_build_state.h"

class GeDatabase;

namespace unfold_workflow {

// The kinds a parametric part is made of. A surface no analysis can express
// as a sketch or a flange bend keeps the plain build's feature, so the part
// still has every face of the pattern: a flat (its bend lines with it), a
// bend feature, and an opening neither a punch nor a profile takes a flat
// that cuts.
enum class PlannedFeatureKind { sketch, flange_bend, cutout_sketch, punch, flat, bend, cutout_flat };

// One feature the parametric part would have, with the values the
// analysis measured for it.
struct PlannedFeature {
    PlannedFeatureKind kind = PlannedFeatureKind::sketch;
    int surface = 0;
    int loop = 0;  // 0 the outer loop
    // Made after every surface (a punch of an opening no later surface
    // fills); the others are made in the order of the pattern.
    bool deferred = false;
    PartBuildState measured;
};

// A developed bend the part keeps as a plain bend feature because it cannot
// be a flange bend on the flat it hangs from: the user is told which and why.
struct PlainBendNote {
    int surface = 0;
    std::string reason;
};

struct ParametricPlan {
    std::vector<PlannedFeature> features;
    std::vector<PlainBendNote> plain_bends;
    // Why the pattern cannot be a parametric part at all (a loop that
    // crosses itself), naming the face and loop; empty when it can.
    std::string refused;
    // Surfaces that fill an opening of an earlier surface (a formed
    // punch's inside): the punch stands for them.
    std::vector<int> consumed;
    int Count(PlannedFeatureKind kind) const;
    // The features in the order they are made: the pattern's order, then
    // the deferred punches in the order recorded.
    std::vector<PlannedFeature> InBuildOrder() const;
};

// The pattern's loops must be rebuilt and ordered (outer loop first). Makes
// temporary edges: call it inside an API block; it deletes them again.
ParametricPlan PlanParametricPart(const GeDatabase& output, const AnalysisSettings& settings, bool make_cutouts);

}  // namespace unfold_workflow
