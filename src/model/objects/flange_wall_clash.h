#pragma once

// Two flanges whose walls or bends would run into each other cannot be
// made: at a concave corner of the plate, walls aligned "Inside" stand
// beyond both edges and meet in the corner; a flange folded far over the
// plate meets the wall of the flange beside it. Such a part only looks
// whole, its solids overlapping where the user sees two walls; so a new
// flange or an edit that leaves one is refused with this reason.
//
// Judged on the solids as the last pass placed them: each flange is its
// bend zone and every flat hanging from it (its wall); no solid of one
// flange may share volume with a solid of another. Touching along a face
// or an edge is not running into: shared volume counts only above a
// millionth of the smaller solid's own volume, so the same part judges
// alike at any size.
//
// A wall cut in pieces by another flange's relief is no wall the user
// asked for: a flange solid of more than one lump refuses the same way.
//
// An edit is judged on what it changed, as model/objects/bent_back_clearance.h
// judges it: the clashes the part held before it (FlangeClashes, noted
// before the edit's pass) may stand as they were, or less deep; only one
// the edit makes, or makes deeper, refuses it. So a part saved before this
// rule can still be edited elsewhere.

#include <map>
#include <string>
#include <utility>

class flat_object;
class smpart;

// What the part's flanges run into, as they stand: for each pair of
// solids of two flanges the volume they share (a negative one: it could
// not be measured), and each flange solid in pieces with its lump count.
class FlangeClashes {
public:
    FlangeClashes() = default;
    static FlangeClashes of(smpart* part);

    bool holds(const flat_object* a, const flat_object* b, double shared) const;
    void note(const flat_object* a, const flat_object* b, double shared);

private:
    std::map<std::pair<const flat_object*, const flat_object*>, double> shared_;
};

// Why two flanges of the part run into each other (or a flange's solid is
// cut in pieces) where they did not before (held), or deeper; empty when
// none does.
std::string flange_wall_clash_refusal(smpart* part, const FlangeClashes& held = {});
