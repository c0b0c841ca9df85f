#pragma once

// What both generations of punch feature (the older punch_feature and
// punch_feature_ver2) do alike with the three entities their placement
// hangs on: the outline flat the punch owns, the sketch plane it lies on and
// the measure-origin snap point its two distances start from. Each keeps
// the three as members of its own record; these helpers take them as they
// are.

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

class ENTITY_LIST;
class SPAtransf;
class flat_object;
class sketch_plane;
class snap_point;

namespace punch {

struct PlacementLinks {
    flat_object* outline = nullptr;
    sketch_plane* plane = nullptr;
    snap_point* measure_origin = nullptr;
};

// What depends on the outline flat and the sketch plane, and the measure
// origin's source, added to the list.
void collect_placement_dependents(const PlacementLinks& links, ENTITY_LIST& list);
// Whether the outline flat, the sketch plane or the measure origin depends
// on an entity of the list.
bool placement_depends_on(const PlacementLinks& links, const ENTITY_LIST& list);
// The same, but the measure origin asked whether it references the list.
bool placement_references(const PlacementLinks& links, const ENTITY_LIST& list, int flag);

// The measure origin's local position (sketch coordinates); false without a
// snap point or a position, and the position is then left as it was.
bool read_measure_origin(const snap_point* origin, SPAposition& position);

// A distance rounded to the snap spacing (along x or y) of the outline
// flat's sketch plane when snapping applies: the flag set, the Designer's
// snap on, and an outline flat on a sketch plane with snapping on.
double snapped_distance(const flat_object* outline, double value, bool along_x, int flag);

// The transform's x, y and z axes (its first three rows), unit length.
void unit_axes(const SPAtransf& t, SPAvector& x, SPAvector& y, SPAvector& z);

}  // namespace punch
