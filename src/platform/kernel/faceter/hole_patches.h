#pragma once

#include "platform/kernel/faceter/body_facets.h"
#include "platform/kernel/faceter/facet_signature.h"

#include <cstddef>
#include <vector>

class LOOP;
class occ_shape;

// A changed planar face that is an earlier face with holes added, whose
// earlier facets can take the holes instead of the face being meshed
// afresh.
struct hole_patch {
    std::size_t face = 0;     // in the new facet set
    std::size_t earlier = 0;  // in the earlier set
    std::vector<const LOOP*> added;
};

// The changed faces (positions in faces) that are earlier planar faces
// with loops added, each added loop bounded by changed faces that are not
// patched themselves: those are meshed by the engine, and their meshes
// give the new loops' points.
std::vector<hole_patch> find_hole_patches(const std::vector<face_signature>& now,
                                          const std::vector<face_signature>& earlier,
                                          const std::vector<face_facets>& earlier_facets,
                                          const std::vector<face_facets>& faces,
                                          const std::vector<std::size_t>& changed);

// Puts the holes into the earlier facets of each patched face, taking each
// added loop's points from the mesh of the face beyond it (meshed in
// shape, its facets already in out). Returns false at the first face where
// that is not clearly local; the faces must then be meshed afresh.
bool apply_hole_patches(const std::vector<hole_patch>& patches, const occ_shape& shape,
                        const std::vector<face_facets>& earlier_facets, body_facets& out);
