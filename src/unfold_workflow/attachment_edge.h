#pragma once
// Where a flat face of the unfold result hangs from the part built so far:
// the outline edge of an earlier flat that overlaps an edge of the face's
// outer loop in the flat pattern. Its two vertices, named by references that
// survive regeneration, place the new feature; the loop edge gives the
// position and direction of a bend's axis.

#include "model/objects/topology_references.h"
#include "unfold/geometry/ge_point_array.h"

#include <vector>

class EDGE;
class ENTITY_LIST;
class GePlaneSurface;
class feature;
class flat_object;
class smpart;

namespace unfold_workflow {

struct Attachment {
    feature* attached_to = nullptr;  // none: nothing found
    flat_object* flat = nullptr;
    VERTEX_REFERENCE ref_a;  // the flat edge's first vertex
    VERTEX_REFERENCE ref_b;  // its second vertex
    GePoint4 position;       // start of the matching loop edge
    GeVector3 direction;     // unit vector from that edge's end to its start
};

// The edges of an edge list (anything else left out), in order.
std::vector<EDGE*> loop_edges(const ENTITY_LIST& list);

// The loop's corner points: both ends of each edge in order, a point within
// 1e-7 of the one before merged with it.
GePointArray loop_points(const ENTITY_LIST& edges);

// Searches the part's flats in feature order; the first flat with an
// overlapping edge wins, and within it the longest such edge. A surface with
// a stored attachment line takes only flat edges along that line.
Attachment FindAttachmentEdge(smpart* part, const GePlaneSurface& surface, const ENTITY_LIST& outer_loop,
                              double connection_tolerance);

}  // namespace unfold_workflow
