#pragma once

// The names the new vertices and edge of a rounded or cut corner take.
// Rounding or cutting a corner of a flat's 2D body puts two vertices and an
// edge between them in place of the corner vertex; they are named after the
// corner's outline vertex (with its side) and the outline edge of the edge
// running into the corner, with generations taken from those outline
// entities' maps. Shared by the fillet and the chamfer, which name them
// alike.

struct CornerWalk;
class VERTEX;
class edgemap;
class vertexmap;

struct CornerNames {
    // The corner vertex's map: its outline vertex and side.
    const vertexmap* corner_map = nullptr;
    // The map of the edge running into the corner: its outline edge.
    const edgemap* edge_map = nullptr;
    // The two new vertices take this generation + 1 and + 2.
    int vertex_generation = 0;
    // The new edge's generation.
    int edge_generation = 0;
};

// Takes the generations from the outline's maps before the corner is
// changed; they stay taken when the change fails, so that none is ever
// handed out twice. False, and nothing taken, when a map is missing.
bool take_corner_names(VERTEX* corner, const CornerWalk& walk, CornerNames& names);
