#pragma once

// A bend turned past a half turn folds its flange back towards the sheet it
// is bent from. Up to 180 degrees the wall rises clear of that sheet, but
// beyond it the wall heads down again, and from about 270 degrees on it may
// curl back into its own bend; past about 300 degrees the bend zone itself
// reaches the sheet. Such a part cannot be made, and its solids would only
// overlap where the user sees a wall: so an edit or a new flange that
// leaves one is refused with this reason.
//
// Judged on the solids as the last pass placed them: every flat hanging
// from a bend zone turned past 180 degrees must share no volume with that
// bend zone, and neither the flat nor the zone with any plate of the
// features before the zone's own (its plate, the flanges made earlier).
// Touching along a face is not running through. Bends up to 180 degrees are
// not measured: their walls cannot turn down into what lies before them.
//
// An edit is judged on what it changed. The overlaps the part held before
// it (BentBackOverlaps, noted before the edit's pass) may stand as they
// were, or less deep: only one the edit makes, or makes deeper (the two
// solids sharing more volume than they did), refuses it.
// A part that already holds one (saved before this rule, or brought there
// by a road that does not ask, as a file or an undo) can still be edited
// elsewhere.

#include <map>
#include <string>
#include <utility>
#include <vector>

class feature;
class flat_object;
class smpart;

// What the part's folded-back flanges run through, as they stand: for
// each pair of solids (a wall or its bend zone, and what it runs through)
// the volume they share, or that it could not be measured.
class BentBackOverlaps {
public:
    // None held: every overlap found later is new.
    BentBackOverlaps() = default;
    static BentBackOverlaps of(smpart* part);

    // Whether the pair held an overlap at least as deep as `shared` (a
    // negative shared: one that could not be measured).
    bool holds(const flat_object* runs, const flat_object* through, double shared) const;
    void note(const flat_object* runs, const flat_object* through, double shared);

private:
    std::map<std::pair<const flat_object*, const flat_object*>, double> shared_;
};

// Why a flange of the part runs through its bend or an earlier plate where
// it did not before (held), or deeper; empty when none does.
std::string bent_back_clearance_refusal(smpart* part, const BentBackOverlaps& held = {});

// The flats of a feature that carry a solid (an operation with its 3D body),
// the pieces both clearance judgements weigh against each other.
std::vector<flat_object*> solid_plates_of(feature* f);
