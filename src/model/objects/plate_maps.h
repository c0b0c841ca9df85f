#pragma once

// The maps of a generated plate: each of its vertices and edges is tied to
// the outline vertex or edge it was swept from and to the sheet side it lies
// on (0 at the outline's height, 1 a thickness below), the edges across the
// thickness and the faces are marked with their kinds, and the body names the
// flat it stands for. Edges of the far sheet face that no outline edge
// names take the marks of the near face's edge above them, so that a
// rounded or cut corner leads to its feature from both faces. The maps are
// made on the straight plate; a bend keeps them, since the kernel's bend
// carries attributes along.

#include "platform/kernel/math/spa_position.h"

#include <functional>
#include <vector>

class BODY;
class ENTITY;
class VERTEX;

// Where a point of the straight plate lies in the generated body.
using plate_placement = std::function<SPAposition(const SPAposition&)>;

// Maps the plate (in the outline's coordinates, not yet placed) to the
// outline by position: an outline vertex at (x, y, 0) stands for the plate
// vertices at place(x, y, 0) (side 0) and place(x, y, -thickness) (side 1).
void map_plate_to_outline(BODY* plate, BODY* outline, ENTITY* flat, double thickness,
                          const plate_placement& place = nullptr);
// The same against several outlines: the flat's own and those of the cuts
// whose holes the plate carries. Returns the outline vertices the plate's
// vertices were mapped to, sorted and each once: the only ones a search of
// the plate for a vertex's maps can find (later splits and merges of the
// plate's topology hand on the same outline vertices).
// A vertex on no outline vertex (the end of a corner a feature rounded or
// cut) takes the map of the swept face's vertex it stands on, when the face
// is given, so that the sides it ends are mapped too.
std::vector<VERTEX*> map_plate_to_outlines(BODY* plate, const std::vector<BODY*>& outlines, ENTITY* flat, double thickness,
                           const plate_placement& place = nullptr, BODY* swept_face = nullptr);
// The outlines a 2D body's edges are mapped to, the given own outline first.
std::vector<BODY*> outlines_mapped_in(BODY* body2d, BODY* own_outline);

// Marks every face of the body: for a bent plate its cylinders, for a
// straight plate the faces parallel to the outline plane are main faces
// (8), the others side faces (4).
void mark_plate_faces(BODY* body, bool straight);
