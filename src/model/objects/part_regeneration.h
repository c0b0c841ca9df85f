#pragma once

// The regeneration pass of a part: its features and their flat and bend
// objects rebuild their geometry stage by stage (begin, placement and flat,
// solid, alignment, end). The stages are the entities' own operations, so a
// new feature kind joins the pass by overriding them, not by an entry here.
// A stage that fails makes its entity and everything depending on it
// invalid; the rest of the part is still rebuilt. Features that solve across
// passes (model/design/pass_solver.h) begin their solve before the first
// pass and take their end stage after every other feature's. The walls over
// flange bends follow their bends after a regeneration that an edit asks
// for (walls_over_bends_edit.h). Every pass tells the regeneration seam; it
// marks no document, for a pass changes nothing the part's history does not
// hold (the mark follows the history: model/history/history_manager.h).
// While a regeneration runs, the plates' corners are found by name through
// one index (vertex_name_index.h) and the Compensation options are read once
// for all its bends (compensation::OptionsTableScope): the work of a part's
// features then grows with their number, not with its square.

#include "model/framework/regen_status.h"
#include "model/neighbours/regeneration_neighbour.h"
#include "platform/kernel/entity/entity_list.h"

#include <string>
#include <vector>

class feature;
class smpart;

// A stage may ask for the pass to run again (flag 8) until its geometry has
// settled; after this many passes whatever still asks is marked invalid.
constexpr int max_regeneration_passes = 32;

struct RegenerationResult {
    regen_status status;
    ENTITY_LIST rebuilt;  // entities whose display objects need rebuilding
    ENTITY_LIST failed;   // entities whose stage failed in the last pass, with their dependents
    int passes = 0;
    bool repeat_bound_hit = false;  // the stage still asked for a repeat at the bound
    // What the stages of the last pass reported (regeneration_report.h),
    // each text once: a pass that asked for another was built again whole,
    // so what it met is not the part's. A failure no stage explained names
    // the first failed feature.
    std::vector<std::string> messages;
    // A user's edit the pass followed was refused and its step taken back,
    // the reason shown (walls_over_bends_edit.h); the status is an error.
    bool refused = false;
    // The pass followed an edit: events were recorded since the part's last
    // regeneration (walls_over_bends_edit.h), and no undo or redo ran it.
    bool followed_edit = false;
};

// The entities the part's pass works on: every feature, first to last, each
// followed by its objects (get_Objects).
ENTITY_LIST get_regeneration_list(smpart* part);

// Marks the entity and its following dependents invalid (restore false), or
// makes them valid again after first invalidating the entity so that it drops
// its derived bodies (restore true). out receives the dependents.
void invalidate_Dependents(smpart* part, ENTITY* entity, bool restore, ENTITY_LIST& out);

// One pass over the entities.
regen_status regenerate_features(smpart* part, const ENTITY_LIST& entities, ENTITY_LIST& rebuilt, ENTITY_LIST& failed);

// Runs the pass until no stage asks for a repeat, at most
// max_regeneration_passes times.
RegenerationResult regenerate_part(smpart* part);

// The same for what a change of `changed` reaches: its dependents (the model
// root's get_Dependents with flag 1, and what follows from it through the
// features' placement references), in part order, each feature with its
// objects. The whole part is regenerated instead when one of them needs a
// full regeneration, and afterwards too when a cut left out reaches a plate
// that was rebuilt (its hole would be missing). Without a changed entity, or
// one outside the part, the whole part. The caller names the entity whose
// own values changed; a change that another feature reads (a flange bend's
// angle or radius shapes the relief before it) regenerates the whole part.
// With a last entity among those dependents (an entity or one of its
// feature's objects), the reach ends with its feature: what follows it is
// left as it is, for a caller that rebuilds the part only up to a point.
// A last entity outside the reach cuts nothing; a whole-part regeneration
// that a feature needs ignores it.
RegenerationResult regenerate_part(smpart* part, ENTITY* changed, ENTITY* last = nullptr);

// The same for a feature just added at the end of the part: nothing made
// before it can depend on it yet, so its reach is itself and its objects,
// without the search of the part's dependents (which reads every feature
// and would make a build that adds feature after feature grow with the
// square of its features). A feature that is not the last, or that needs
// the whole part, is regenerated as regenerate_part (part, added) does.
RegenerationResult regenerate_new_feature(smpart* part, feature* added);

// While it lives, the part's regenerations stop after the flat stage, as
// for a part without thickness: for a builder that adds feature after
// feature, reads only their outlines, and regenerates the whole part once
// when the scope has ended (each solid would otherwise be built twice).
class OutlinesOnlyScope {
public:
    explicit OutlinesOnlyScope(const smpart* part);
    ~OutlinesOnlyScope();
    OutlinesOnlyScope(const OutlinesOnlyScope&) = delete;
    OutlinesOnlyScope& operator=(const OutlinesOnlyScope&) = delete;
    static bool covers(const smpart* part);

private:
    const smpart* previous_;
};

// The entities that regenerate_part (part, changed, last) works on: empty
// when the whole part is to be regenerated.
ENTITY_LIST get_partial_regeneration_list(smpart* part, ENTITY* changed, ENTITY* last = nullptr);

// Shows what a regeneration reported (a failed feature is always named):
// through the dialogs neighbour, else in a warning box of the message
// service. Nothing reported, nothing shown.
void show_regeneration_messages(const std::vector<std::string>& messages);

// The pass installed as the model's regeneration neighbour; what the stages
// reported is shown once afterwards through the dialogs neighbour, or in a
// warning box of the message service when no dialog can show it.
class PartRegeneration : public RegenerationNeighbour {
public:
    bool regenerate_part(smpart* part) override;
};
