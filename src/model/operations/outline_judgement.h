#pragma once
// Whether an edit leaves a sketch's outline one plate: the whole outline as
// the edit leaves it, judged against the outline before it. Every road that
// changes an outline asks this one question (the sketch's outline gate,
// sketch/sketch_outline_gate.h, puts it in the words of what the user did).
//
// The outline is judged as if scaled to a size of 100 about the middle of
// its box, so that every tolerance is relative to the plate's size: a
// rotated plate of 3000 x 1800 and one of 30 x 18 are judged alike.

#include "model/operations/sketch_profile_checks.h"

enum class OutlineFault {
    none,
    not_a_number,      // a position or radius is no finite number
    too_few_corners,   // fewer than three corners
    corner_on_corner,  // two corners at one point
    arc_cannot_join,   // an arc whose radius is below half its chord, or that does not run through its ends
    crosses_itself,    // two sides touch anywhere but at the corner they share
    encloses_nothing,  // the outline has no area
    turned_over,       // it runs the other way round than before: the plate's solid would be inside out
};

struct OutlineJudgement {
    OutlineFault fault = OutlineFault::none;
    // The corner or side the fault was found at; -1 where it is the whole.
    int where = -1;
    bool ok() const { return fault == OutlineFault::none; }
};

// The outline `after` as an edit leaves it, judged against `before`: finite
// numbers, three corners or more, no two at one point, every arc through its
// ends and no smaller than half its chord, no crossing, and the way round
// kept. A `before` that already crosses itself or encloses nothing has no
// way round to keep: an edit of it is judged by its numbers, its corners and
// its arcs only, so that it may mend the outline. Linear in the corners but
// for the crossing test, a sweep over the sides' boxes.
OutlineJudgement judge_outline_edit(const SketchProfile& before, const SketchProfile& after);

// The outline moved and scaled so that its box is 100 wide or high (the
// larger), centred on the origin; the same outline when it has no extent.
SketchProfile outline_at_judging_size(const SketchProfile& profile);
