#pragma once

#include "platform/kernel/math/spa_position.h"

#include <vector>

struct face_facets;

// Puts holes into the mesh of a planar face instead of meshing the face
// afresh: the triangles round each hole are taken out and the cavity is
// filled again with the constrained Delaunay triangulation of its sides
// and the hole, so the mesh is the one meshing afresh would give and the
// rest of it stays as it was. holes: the closed polyline of each added
// inner loop (its first point not repeated at its end), exactly the
// points the faces beyond the loop use, so the meshes meet. Returns false
// and leaves after alone where the change is not clearly local (see
// find_cavity); the face must then be meshed afresh.
bool insert_holes(const face_facets& before, const std::vector<std::vector<SPAposition>>& holes, face_facets& after);
