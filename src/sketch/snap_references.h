#pragma once
// What a click on the model means in terms that survive a rebuild: for a
// picked kernel entity and a model position, the vertex or edge of a flat's
// outline behind it (through its map attributes), or the bend line or
// reference dimension it was drawn for, with the kind of point meant; and
// the snap point attribute that keeps it.

#include "model/objects/topology_references.h"
#include "platform/kernel/math/spa_position.h"

class ENTITY;
class bend_line;
class snap_point;

// Each output stays as it was when the search does not reach it.
struct SnapReference {
    VERTEX_REFERENCE vertex;
    EDGE_REFERENCE edge;
    bend_line* line = nullptr;
    ENTITY* reference_dimension = nullptr;
    int side = 0;
    int snap_type = 0;  // SnapType: 1 start, 2 middle, 4 end, 64 vertex, 256 centre
};

// Fills the reference the entity and the model position stand for; the
// first case that fits ends the search. Nothing for a null entity.
void find_snap_reference(ENTITY* picked, SPAposition position, SnapReference& found);

// A new snap point on the owner for the pick (no feature): a vertex, edge,
// bend-line or reference-dimension snap point from the reference found, else
// the plain position. Null without an owner.
snap_point* make_snap_point(ENTITY* picked, SPAposition position, ENTITY* owner);
