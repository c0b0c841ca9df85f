#pragma once
// Attaching a freshly developed flat face to the flat face of its neighbour
// in the unfold order: the face is moved so that its copy of the shared edge
// lies on the neighbour's flat copy, with the face on the far side of the
// edge. Faces whose loops were joined loosely (or whose measure side was
// given explicitly) are then slid along the edge until the flat offsets of
// the edge ends equal their 3D offsets.

#include <string>

#include "unfold/geometry/ge_plane_surface.h"

// The flat face being placed and everything that moves with it.
struct AttachedFace {
    GePlaneSurface* flat = nullptr;
    const GeSurface* source = nullptr;  // the 3D surface (its sizes widen the point search)
    const GePointArray* points_3d = nullptr;
    GePointArray* flat_points = nullptr;  // the images of points_3d, index by index
    GePointArray* reference_line = nullptr;
    GeVector3* developed_direction = nullptr;
};

// The neighbour's flat face with its 3D and flat point lists.
struct AttachTarget {
    GePlaneSurface* flat = nullptr;
    const GeSurface* source = nullptr;
    const GePointArray* points_3d = nullptr;
    const GePointArray* flat_points = nullptr;
};

// The edge's four points from the shared-edge search (current c0, c1;
// neighbour c2, c3). False, with error set and the face where it was
// developed, when an edge end cannot be found exactly once among its face's
// points or the edge has no flat curve on either face.
bool attach_flat_face(AttachedFace& face, const AttachTarget& target, const GePointArray& connection_points,
                      bool slide_along_edge, double connection_tolerance, std::string& error);

// A reflection in the XY plane across the line through p along d (z kept).
GeMatrix4 reflection_across_line(const GePoint4& p, const GeVector3& d);
