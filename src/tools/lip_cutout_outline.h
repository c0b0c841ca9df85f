#pragma once
// A lip or cutout judged on the whole profile of its sketch, arcs and all,
// before any of it is built: the changes it makes to the profile (vertices
// inserted after the side's start, corners moved where a neighbouring side
// runs on), the profile they leave, and whether that profile is still one
// plate. The tool judges the dialog's values by it, and the build makes
// exactly these changes, so that OK is offered for what builds and nothing
// else.

#include <utility>
#include <vector>

#include "model/operations/sketch_profile_checks.h"
#include "platform/kernel/math/spa_position.h"
#include "tools/lip_cutout_corners.h"

class sketch_feature;

namespace lip_cutout {

// The profile a lip goes into, as it stands when the side is picked.
struct Outline {
    // Sketch coordinates, in profile order: the vertices, and for each side
    // from a vertex to the next its radius (0 straight), centre and middle.
    SketchProfile profile;
    int side = 0;  // the side from this vertex to the next
    // The sketch lets a vertex be inserted into the side: a bend or relief
    // built on the whole side, or projected edges following it, forbid it.
    bool side_takes_vertices = true;

    int count() const { return profile.count(); }
    const SPAposition& start() const;
    const SPAposition& end() const;
    // The directions the profile runs in as it arrives at the side and as
    // it leaves it: along a straight neighbour, or along an arc's tangent
    // at the side's corner.
    Neighbours neighbours() const;
};

// The sketch's profile with the side from profile vertex `start_vertex`.
Outline outline_of(sketch_feature* sketch, int start_vertex);

// The sketch's profile as it stands: its vertices, radii, centres and
// middles.
SketchProfile profile_of(const sketch_feature* sketch);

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
// Which ends are flush follows the distances alone, whatever the mode. An
// arc runs on only where its tangent at the corner does; its corner then
// moves only where the arc can follow it (place_Vertex), keeping its radius.
ProfileChanges changes_for(const Outline& outline, const Corners& corners);

// The profile after the changes: a vertex inserted into the straight side
// splits it into two straight sides; an arc beside a moved vertex follows
// its ends as the sketch makes it follow (follow_arc_ends).
SketchProfile changed_profile(const Outline& outline, const ProfileChanges& changes);

// Whether `after`, the profile `before` changed, is still the outline of one
// plate: every side longer than the kernel's tolerance (corner_tolerance),
// no side crosses or touches another, arcs
// judged as the arcs they are (a notch as deep as the plate would leave two
// pieces joined along a line; a new side across an arc would cut the plate
// in two), and the outline runs round the same way (a whole side moved in
// past the far side would turn it inside out).
bool stays_one_plate(const SketchProfile& before, const SketchProfile& after);

// The one judgement of values on the picked side: the side's own rules
// (corners_for with the neighbours), a side that takes no vertex given only
// moved corners, and the changed profile still one plate.
Corners corners_for(const Outline& outline, const Values& values);

}  // namespace lip_cutout
