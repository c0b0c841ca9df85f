#pragma once
// Ordering a loose list of edges into a chain and collecting their distinct
// end points. Edges keep their own direction; end points compare with the
// kernel's position equality.

#include "platform/kernel/entity/entity_list.h"
#include "unfold/geometry/ge_point_array.h"

// The first edge, then repeatedly the first remaining edge whose start or
// end meets the chain's free end, until the chain closes on the first edge's
// start or nothing more joins (the chain built so far). Non-edges are passed
// over; an empty list or one starting with a non-edge gives an empty list.
ENTITY_LIST order_contour_edges(const ENTITY_LIST& edges);

// Start and end of each edge whose ends differ, in list order (start before
// end), without points equal within 1e-7 to one kept before them.
GePointArray collect_unique_edge_end_points(const ENTITY_LIST& edges);
