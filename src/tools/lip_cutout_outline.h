#pragma once
// A lip or cutout judged on the whole profile of its sketch, before any of
// it is built: the changes it makes to the profile (vertices inserted after
// the side's start, corners moved where a neighbouring side runs on), the
// profile they leave, and whether that profile is still one plate. The tool
// judges the dialog's values by it, and the build makes exactly these
// changes, so that OK is offered for what builds and nothing else.

#include <utility>
#include <vector>

#include "platform/kernel/math/spa_position.h"
#include "tools/lip_cutout_corners.h"

class sketch_feature;

namespace lip_cutout {

// The profile a lip goes into, as it stands when the side is picked.
struct Outline {
    std::vector<SPAposition> vertices;  // sketch coordinates, in profile order
    int side = 0;                       // the side from this vertex to the next
    // The sketch lets a vertex be inserted into the side: a bend or relief
    // built on the whole side, or projected edges following it, forbid it.
    bool side_takes_vertices = true;

    const SPAposition& start() const;
    const SPAposition& end() const;
    Neighbours neighbours() const;
};

// The sketch's profile with the side from profile vertex `start_vertex`.
Outline outline_of(sketch_feature* sketch, int start_vertex);

// The sketch's profile vertices as they stand, in profile order.
std::vector<SPAposition> profile_vertices(const sketch_feature* sketch);

// One change of the profile, made in the order listed; indices count in the
// profile as the changes before have left it.
struct ProfileChange {
    enum class Kind { insert_after, move } kind = Kind::insert_after;
    int vertex = 0;  // inserted after this vertex, or this vertex moved
    SPAposition at;
};

struct ProfileChanges {
    std::vector<ProfileChange> steps;
    // Each new corner with the corner it is measured from, towards the
    // side's nearer end (a moved corner keeps its own measure).
    std::vector<std::pair<SPAposition, SPAposition>> measured;
    bool inserts() const;
};

// What the corners change: four new vertices for a lip inside the side; at
// an end it is flush with, the end's vertex moves out where the side before
// (or after) runs on within one degree, else a vertex is inserted beside it.
// Which ends are flush follows the distances alone, whatever the mode.
ProfileChanges changes_for(const Outline& outline, const Corners& corners);

// The profile's vertices after the changes.
std::vector<SPAposition> changed_vertices(const Outline& outline, const ProfileChanges& changes);

// Whether `after`, the profile `before` changed, is still the outline of one
// plate: every side has a length, no side crosses or touches another (a
// notch as deep as the plate would leave two pieces joined along a line),
// no side folds back along the one before it, and the outline runs round
// the same way (a whole side moved in past the far side would turn it
// inside out).
bool stays_one_plate(const std::vector<SPAposition>& before, const std::vector<SPAposition>& after);

// The one judgement of values on the picked side: the side's own rules
// (corners_for with the neighbours), a side that takes no vertex given only
// moved corners, and the changed profile still one plate.
Corners corners_for(const Outline& outline, const Values& values);

}  // namespace lip_cutout
