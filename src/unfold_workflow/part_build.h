#pragma once
// A new sheet-metal part from the result of an unfold run: one flat feature
// per flat face (its holes as cutting flats), one bend feature per developed
// bend, each placed on the edge it hangs from in the part built so far, and
// the bend lines of the result. The whole build is one transaction and one
// undo step: any failed creation, or a cancel, rolls everything back, so
// the model either gains the whole part or stays as it was. A part whose
// plates do not all fold against their neighbours is kept (its flat pattern
// is right) and the result's notice says so.

#include <string>

#include "unfold_workflow/unfold_service.h"

class GeDatabase;
class GeFlatPattern;
class smpart;
class smpart_manager;

namespace unfold_workflow {

struct PartBuildInput {
    smpart_manager* root = nullptr;  // must be the active model root: it records the undo step
    GeDatabase* output = nullptr;    // the developed faces, flat in XY
    GeFlatPattern* pattern = nullptr;
    double thickness = 0.0;  // also the part's default inner radius; 0 (no compensation) makes a part of faces
    std::string part_name;   // empty keeps the generated name
    std::string comment;
    std::string material;
    services::ProgressCallback progress;
};

UnfoldBuildResult BuildPartFromUnfold(const PartBuildInput& input);

}  // namespace unfold_workflow
