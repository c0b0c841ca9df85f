#pragma once

// The names the new vertices and edge of a rounded or cut corner take.
// Rounding or cutting a corner of a flat's 2D body puts two vertices and an
// edge between them in place of the corner vertex; they are named after the
// corner's outline vertex (with its side) and the outline edge of the edge
// running into the corner, with generations taken from those outline
// entities' maps. Shared by the fillet and the chamfer, which name them
// alike.

struct CornerWalk;
class EDGE;
class VERTEX;

// Copied out of the maps of the corner vertex and of the edge running into
// it, which end with the corner (and the edge, when a chamfer takes it
// whole).
struct CornerNames {
    // The corner vertex's outline vertex and side.
    VERTEX* outline_vertex = nullptr;
    int side = 0;
    // The outline edge of the edge running into the corner.
    EDGE* outline_edge = nullptr;
    // The two new vertices take this generation + 1 and + 2.
    int vertex_generation = 0;
    // The new edge's generation.
    int edge_generation = 0;
};

// Takes the generations from the outline's maps before the corner is
// changed; they stay taken when the change fails, so that none is ever
// handed out twice. False, and nothing taken, when a map is missing.
bool take_corner_names(VERTEX* corner, const CornerWalk& walk, CornerNames& names);
