#pragma once

// A user's edit keeps a part's walls standing over their bends. A wall is a
// flange's rectangle whose base spans its bend's far edge
// (model/neighbours/walls_over_bends_neighbour.h). Many edits change how
// long a bend is: a radius or angle sets the relief before it deeper, which
// pulls in the ends of the bends beside it; so does a relief's depth or
// align mode, a bend's width or reliefs, a later flange's relief. The wall
// kept its width and would run past its bend's end (or stop short of it).
//
// Which regenerations fit the walls: the outermost regeneration of a part
// (the public calls of part_regeneration.h; the passes they run inside each
// other count as one) when the part's own history recorded events since
// its model was last rebuilt (history_manager::recorded_since_rebuilt;
// what another document records is no edit of this part) and no undo or
// redo is putting the model back. That is how every edit
// goes, whichever panel, menu or drag makes it: it records its changes
// into its undo step, then regenerates. The walls are noted before the pass
// and fitted after it, each move recorded into that same step, so that
// undo takes the moves back with the edit, and redo, which replays the
// recorded events and then regenerates once, repeats them; a saved file
// keeps the fitted walls. Undo and redo themselves fit nothing.
//
// A wall that can no longer stand over its bend refuses the edit, and so
// does a flange folded back through its bend or a plate where it was not
// before the edit, or deeper (model/objects/bent_back_clearance.h), and so
// do two flanges whose walls or bends run into each other where they did
// not (model/objects/flange_wall_clash.h). Outside
// an operation's own transaction, the pass is rolled back (the geometry
// stands exactly as before it), the edit's undo step is taken back as an
// undo takes it back, with nothing left to redo, and the reason is shown in
// a message box; the result says refused. Inside an operation's
// transaction the reason is the regeneration's failure, for the operation
// to take itself back.
//
// A build that regenerates several times within its one step (a new flange:
// its relief, its bend, its sketch) notes the walls once before it starts
// and fits them when it chooses, through WallsOverBendsScope; its own
// regenerations leave the walls alone meanwhile.

#include <functional>
#include <memory>
#include <string>

#include "model/objects/part_regeneration.h"

class NotedEdit;
class event_qvl;
class smpart;

// Runs a regeneration of the part (the pass) as described above.
RegenerationResult regenerate_keeping_walls(smpart* part, const std::function<RegenerationResult()>& pass);

// The newest event of the part's undo history; none without a history.
const event_qvl* newest_undo_event(const smpart* part);

// A user's edit answered after the regeneration that followed it. One the
// walls refused was taken back and told already. One the part cannot be
// rebuilt with (a sketch on a bend that cannot stand at the new angle) is
// taken back as an undo takes it, when anything was recorded after
// `before`, leaving nothing to redo. In every other case what the rebuild
// met is told, whether or not the edit stays: a redo of the step tells
// what its regeneration meets, so the edit does too.
void answer_edit_regeneration(smpart* part, const RegenerationResult& result, const event_qvl* before);

// The same for a road that cannot tell where its edit began: a feature's
// dimension typed through Edit Dimension or dragged rebuilds the part in
// the feature's on_widget_drag, the one after its step was recorded, the
// other before (the drag's group is opened by the gesture and still empty).
// The step is taken back when the regeneration followed events recorded in
// the part's history: the newest group, an empty one included, so that a
// drag takes back only its own marker and puts its value back itself.
// False when the edit does not stand (refused, or taken back).
bool answer_regeneration(smpart* part, const RegenerationResult& result);

// An edit refused before its part is rebuilt, in the user's words: what it
// recorded into the part's history since the part was last rebuilt (its
// newest group) is taken back as an undo takes it, leaving nothing of it to
// redo, and why is shown in a message box. A drag's group, opened by its
// gesture, is still empty then: only its marker goes.
void refuse_edit(smpart* part, const std::string& why);

// Notes the part's walls when made; while it lives, the regenerations of
// that part leave the walls to it.
class WallsOverBendsScope {
public:
    explicit WallsOverBendsScope(smpart* part);
    ~WallsOverBendsScope();
    WallsOverBendsScope(const WallsOverBendsScope&) = delete;
    WallsOverBendsScope& operator=(const WallsOverBendsScope&) = delete;

    // The noted walls fitted to their bends as they stand now, each move
    // recorded; why one cannot stand over its bend, or a flange runs back
    // through its bend or a plate where it did not when noted (for the
    // build to fail and be taken back), empty when all can.
    std::string fit();
    // Why a flange runs back through its bend or a plate where it did not
    // when noted, or deeper; empty when none does.
    std::string clearance_refusal() const;

    static bool covers(const smpart* part);

private:
    smpart* part_;
    std::unique_ptr<NotedEdit> noted_;
    const WallsOverBendsScope* previous_;
};
