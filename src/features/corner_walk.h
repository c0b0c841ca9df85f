#pragma once

// Where a corner sits in the single face of a flat's 2D body: the coedge
// that runs into the corner vertex, the one that leaves it, their edges and
// the loop they belong to. Shared by the corner rounding and chamfering,
// which change exactly that piece of the loop.

#include "platform/kernel/math/spa_interval.h"
#include "platform/kernel/math/spa_position.h"

#include <vector>

class BODY;
class COEDGE;
class EDGE;
class FACE;
class LOOP;
class VERTEX;

// A loop's coedges are counted up to this many: a chamfer asks only whether
// the loop is a triangle or smaller.
constexpr int counted_loop_coedges = 4;

// Walking a loop stops after this many coedges: a guard against a broken
// ring.
constexpr int most_coedges_walked_in_a_loop = 1'000'000;

struct CornerWalk {
    BODY* body = nullptr;
    FACE* face = nullptr;
    LOOP* loop = nullptr;
    COEDGE* first_coedge = nullptr;   // runs into the corner
    COEDGE* second_coedge = nullptr;  // leaves it
    EDGE* first_edge = nullptr;
    EDGE* second_edge = nullptr;
    bool corner_is_first_start = false;
    bool corner_is_second_start = false;
    // Coedges of the corner's own loop (not of the last loop of the face),
    // counted up to counted_loop_coedges.
    int loop_coedges = 0;
};

// The corner of a vertex of a body with exactly one face: the coedge that
// ends at the vertex and the next one; when several pairs qualify the last
// one met walking the loops in order wins.
// False for anything else (no body, several faces, no pair).
// This and the next two functions read an open corner face index
// (corner_face_index.h) where it answers, and walk the face otherwise.
bool find_corner_walk(VERTEX* corner, CornerWalk& walk);

// How many edges of the walk's face start or end at the vertex (two at a
// plain corner).
int count_face_edges_at(const CornerWalk& walk, const VERTEX* vertex);

// The face's edges whose quick boxes (below) meet the box, touching
// counting, in no particular order. False when the face's edges cannot be
// listed.
bool face_edges_meeting_box(FACE* face, const SPAbox& box, std::vector<EDGE*>& edges);

// The end of the edge that is not at the corner.
VERTEX* far_vertex(const EDGE* edge, bool corner_is_start);

// Moves the edge's corner end from the corner vertex to the replacement,
// keeping the vertices' edge lists true and the edge's curve range trimmed
// to its new end. Inside the caller's transaction.
void move_corner_end(EDGE* edge, bool corner_is_start, VERTEX* corner, VERTEX* replacement);

// A box that holds the edge, in its body's own coordinates, quick to make:
// the end points of a line, the whole circle of an arc (as an ellipse's
// major radius about its centre), the kernel's box of anything else. The
// corner checks use it to pass over edges far from a corner.
SPAbox quick_edge_box(const EDGE* edge);
