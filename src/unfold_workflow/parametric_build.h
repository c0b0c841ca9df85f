#pragma once
// The parametric branch of the part build. It surveys the flat pattern
// with the three analyses (loop profiles for sketches, bend sides for
// flange bends, opening shapes for punches), then asks the feature creator
// for the base sketch plane and each feature the survey found, each flange
// bend and later sketch hung from the edge it shares with the part built so
// far. A face no analysis takes keeps the plain build's feature (a flat, a
// bend, a cutting flat), and an opening whose flat has no vertex to measure
// a punch from is cut instead; the sketch planes take the Designer's grid
// and snap, and each flange bend draws its bend line on the plane of the
// flat it hangs from. Each new feature regenerates alone and the part once
// at the end, so the build grows with the number of faces, not its square.
// Once the part stands, each flange's plane gets the lines that tie it to
// its bend (parametric_setback_link.h), and the notice names every bend
// kept as a plain bend.
// All of it runs in one transaction and one undo step that is rolled
// back whenever a request is refused, a loop crosses itself or the
// regenerated part's outline strays from the flat pattern, so a refused
// parametric part leaves nothing behind: the caller builds the plain part
// and tells the user once why, naming the face.

#include <string>
#include <vector>

#include "platform/services/result.h"
#include "unfold_workflow/parametric_survey.h"

class GeDatabase;
class smpart;
class smpart_manager;

namespace unfold_workflow {

class ParametricFeatureCreator;

struct PartLabels {
    std::string name;  // empty keeps the generated name
    std::string comment;
    std::string material;
};

struct ParametricAttempt {
    smpart* part = nullptr;  // set only when every request was granted
    ParametricPlan plan;
    std::string unavailable;  // why not, for the user; empty when built
    int face = -1;            // the face of the pattern that stopped it; -1 none in particular
    bool cancelled = false;   // the progress callback said stop: nothing was made
};

// Surveys and asks the creator; never leaves anything in the model unless
// the whole parametric part was made.
// The part takes the name, comment and material the plain build would give.
// Progress goes out as the plain build's "Part" stage, one step per
// feature; a cancel rolls the attempt back like a refusal.
ParametricAttempt TryParametricBuild(smpart_manager* root, const GeDatabase& output, double thickness,
                                     const PartLabels& labels, ParametricFeatureCreator& creator,
                                     const services::ProgressCallback& progress = {});

// The one message a refused parametric part gives: the face and the reason.
std::string parametric_fallback_message(const ParametricAttempt& attempt);

// What a parametric part that was made tells the user: each developed bend
// it keeps as a plain bend, with the reason, one line each; empty when every
// bend became a flange bend.
std::string parametric_plain_bends_message(const ParametricPlan& plan);

}  // namespace unfold_workflow
