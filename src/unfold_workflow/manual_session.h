#pragma once
// The service's side of a manual unfold: the face set, its candidates
// converted once for the step-by-step recomputation, the reference edge of
// the first face, and the flat pattern of the walk so far (recomputed at
// every new face, so that a face that would lie over the pattern is refused
// before it is taken). The engine reads the set's largest contact gap as
// its connection tolerance through the sheet link.

#include <memory>
#include <string>
#include <vector>

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"
#include "unfold/engine/ge_unfold.h"
#include "unfold/engine/unfold_sheet_link.h"
#include "unfold/geometry/ge_database.h"
#include "unfold_workflow/manual_unfold_set.h"

class FACE;

namespace unfold_workflow {

class ManualSession : public UnfoldSheetLink {
public:
    ManualSession(const ManualSetSettings& settings, const std::vector<FACE*>& faces);

    GeManualUnfold& Set() { return set_; }
    const GeManualUnfold& Set() const { return set_; }

    bool GetManualConnectionTolerance(double& tolerance) const override;

    // The candidate reference edges: the straight edges of the first step's
    // face; empty without a step.
    void UpdateReferenceEdges();
    const GePointArray& ReferenceStarts() const { return reference_starts_; }
    const GePointArray& ReferenceEnds() const { return reference_ends_; }
    int reference_index = -1;

    // Develops the walk into output and pattern with the engine, from input
    // (the converted candidates); false with the engine's text.
    bool Produce(GeUnfold& unfold, GeDatabase& input, GeDatabase& output, GeFlatPattern& pattern, double thickness,
                 std::string& error);
    // Recomputes the walk's flat pattern on the cached candidates; false
    // with the engine's text. last_overlaps tells whether the face of the
    // last step lies over a face developed before it.
    bool Recompute(double thickness, std::string& error, bool& last_overlaps);

private:
    GeManualUnfold set_;
    std::unique_ptr<GeDatabase> cached_input_;
    bool cache_failed_ = false;
    std::string cache_error_;
    GePointArray reference_starts_;
    GePointArray reference_ends_;
};

// The unfold direction of the active face goes 0 -> 1 -> 2 -> 1; its record
// and the records after it are analysed again.
void FlipManualDirection(ManualSession& session);
// The arrow of the active face: its reference point, and its reference
// vector turned round for direction 2. False without a direction.
bool GetManualDirectionArrow(const ManualSession& session, SPAposition& origin, SPAvector& direction);

}  // namespace unfold_workflow
