#pragma once
// How far a relief cuts into the plate under its edge, against how deep the
// plate is there. A relief whose band (the set-back under its flange) or
// one of whose slots reaches the plate's far side would cut the plate away
// or in two: the kernel then refuses the cut, or the flange finds no plate
// to stand on, each in words of its own. The flange tool and the Relief
// panel ask here first and refuse in the user's words, before anything
// changes.
//
// Measured in the plane the plate's outline is drawn in (the relief's
// points are drawn there too), along lines square to the relief's edge
// P1 -> P2: from the edge's line in to the plate's far side, where the
// line leaves the plate for good. A hole, or a notch an earlier cut made
// (another flange's relief slot, which the new flange's corner may fall
// into: a refusal of its own), leaves plate beyond it and is passed over;
// a curved side is followed by its division points.

#include <optional>
#include <string>
#include <vector>

#include "features/relief_profile.h"

class BODY;
class relief_feature;

namespace relief_reach {

// A stretch along the edge (measured from P1 towards P2) that a relief cuts
// to one depth, measured in from the edge's line.
struct Stretch {
    double from = 0.0;
    double to = 0.0;
    double depth = 0.0;
    bool slot = false;  // a slot at an end, not the band under the flange
};

// The stretches the relief profile (as relief_profile::compute gave it for
// the sizes) cuts: the band between its bottom corners and the slot at
// each end that is not flush; a half-round slot end reaches half its gap
// deeper at its middle, which counts for the whole slot.
std::vector<Stretch> stretches_of(const relief_profile::Profile& profile, const relief_profile::Sizes& sizes,
                                  const SPAposition& p1);

// A stretch that reaches as deep as the plate under it, or deeper.
struct Through {
    Stretch cut;
    double plate_depth = 0.0;  // the least depth of the plate under the stretch
};

// The first stretch of `cut` that reaches the plate's far side; none when
// every stretch leaves plate beyond it. The plate may already carry the
// same relief's cut: its far side is beyond it.
std::optional<Through> first_through(BODY* plate_face, const SPAposition& p1, const SPAposition& p2,
                                     const std::vector<Stretch>& cut);

// How a cut stands to the plate it reaches, for the words of a refusal:
// "as deep as" or "deeper than".
std::string as_deep_as(double cut, double plate_depth);

// Why the relief, with the sizes asked for in place of its own, would cut
// through its plate, in words naming it; empty when it would not (or when
// it has no plate to measure).
std::string refusal(const relief_feature& relief, relief_profile::Sizes asked);

// The part rebuilt after an edit of the relief (its sizes, align or mode,
// set through its menu, Edit Dimension or a drag): refused in the user's
// words when the relief would cut through its plate, what the edit recorded
// taken back; otherwise what the rebuild met is told, and a change the part
// cannot be rebuilt with is taken back (walls_over_bends_edit.h). False
// when the edit does not stand (refused or taken back): a drag then puts
// its value back.
bool rebuild_after_edit(relief_feature& relief);

}  // namespace relief_reach
