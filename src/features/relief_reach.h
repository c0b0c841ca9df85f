#pragma once
// What a relief's cut would do to the plate under its edge, judged on the
// outlines before the kernel cuts anything. A cut may trim a plate as deep
// as it likes (the tip of a sharp corner, a notch beside it) as long as the
// plate stays one piece and the flange's bend has plate under it along its
// whole length; a cut that would take the plate away, part it, pinch it to
// nothing at a point, or leave the bend over an opening is refused in the
// user's words by the flange tool, the Relief panel and the relief's own
// edits (its menu, Edit Dimension, a drag), before anything changes.
//
// Judged in the plane the plate's outline is drawn in (the relief's points
// are drawn there too): the plate's loops (its outline, its holes and the
// notches earlier cuts made; an arc of a circle as the arc itself, another
// curve by chords that stray from it by no more than a part in a million of
// its extent, at any size) less the relief's profile, with a flush end
// along the plate's side edge and a round slot end as its half disc (the
// arc itself).

#include <optional>
#include <string>
#include <vector>

#include "features/relief_profile.h"
#include "geometry/vector/region_pieces.h"

class BODY;
class relief_feature;

namespace relief_reach {

// What the cut would do.
enum class Harm { none, cuts_away, splits, bend_over_opening };

struct Judgement {
    Harm harm = Harm::none;
    int pieces = 1;           // what the plate would fall into
    bool by_slots = false;    // the set-back alone leaves the plate whole: the slots part it
    double bend_length = 0.0;
    double off_plate = 0.0;   // how much of the bend would stand over no plate
    // Whether some of the bend's whole span would, before its ends are
    // trimmed to the plate its line runs through.
    bool off_before_trim = false;
};

// Where the bend stands along the relief's edge, measured from P1 towards
// P2, on the line the relief sets the edge back to.
struct BendSpan {
    double from = 0.0;
    double to = 0.0;
};

// The plate's loops as the face's outline and holes, arcs of circles exact.
std::vector<region_pieces::Loop> plate_loops(BODY* plate_face);

// The region the relief's profile (as relief_profile::compute gave it for
// the sizes) cuts out, and the set-back band alone (its bottom corners up
// to the edge).
region_pieces::Loop cut_loop(const relief_profile::Profile& profile, const relief_profile::Sizes& sizes);
region_pieces::Loop band_loop(const relief_profile::Profile& profile, const relief_profile::Sizes& sizes);

// The side edges at the relief edge's ends as the plate's outline has them,
// each measured inside the plate (the angle from the relief's edge to the
// side edge, about the corner); none where P1 or P2 is no corner of it.
struct Sides {
    std::optional<relief_profile::SideEdge> start;
    std::optional<relief_profile::SideEdge> end;
};
Sides sides_at(const std::vector<region_pieces::Loop>& plate, const SPAposition& p1, const SPAposition& p2);

// What cutting the relief out of the plate would do. given_back: a cut the
// plate carries now that the relief replaces (its own, before an edit);
// other_cuts: the cuts of the plate's other reliefs that reach what is
// given back, taken out of it again.
Judgement judge(const std::vector<region_pieces::Loop>& plate, const relief_profile::Profile& profile,
                const relief_profile::Sizes& sizes, const SPAposition& p1, const BendSpan& bend,
                const std::vector<region_pieces::Loop>& given_back = {},
                const std::vector<region_pieces::Loop>& other_cuts = {});

// A length as the program's fields show it; one they would round to
// nothing, with two figures of it.
std::string shown_length(double value);

// How far the slots reach into the plate: the set-back, the extra depth and
// half the gap for a round end.
double slot_reach(const relief_profile::Sizes& sizes);

// What the cut would do, in words after the subject that names what cuts
// (for a split or a cut away) or the flange (for a bend over an opening):
// "would cut the plate in two." and the like.
std::string harm_words(const Judgement& judgement);

// Why the relief, with the sizes asked for in place of its own, would harm
// its plate, in words naming it and its flange; empty when it would not (or
// when it has no plate to judge).
std::string refusal(const relief_feature& relief, relief_profile::Sizes asked);

// The part rebuilt after an edit of the relief (its sizes, align or mode,
// set through its menu, Edit Dimension or a drag): refused in the user's
// words when the relief would harm its plate, what the edit recorded
// taken back; otherwise what the rebuild met is told, and a change the part
// cannot be rebuilt with is taken back (walls_over_bends_edit.h). False
// when the edit does not stand (refused or taken back): a drag then puts
// its value back.
bool rebuild_after_edit(relief_feature& relief);

}  // namespace relief_reach
