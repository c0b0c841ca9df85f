/*
 * Turns loose edges into an ordered chain by growing it from the first edge, and gathers the
 * distinct end points of a list. Both work on positions alone and never reverse or alter an edge,
 * so a caller following the chain must work out each edge's direction itself.
 */
#include "export/contours/edge_chains.h"

#include "platform/kernel/topology/edge.h"
#include "unfold/geometry/ge_constants.h"

ENTITY_LIST order_contour_edges(const ENTITY_LIST& edges)
{
    ENTITY_LIST chain;
    ENTITY* first = edges.first();
    if (first == nullptr || !is_EDGE(first))
        return chain;
    const SPAposition chain_start = static_cast<EDGE*>(first)->start_pos();
    SPAposition free_end = static_cast<EDGE*>(first)->end_pos();
    chain.add(first);
    if (is_equal(free_end, chain_start))
        return chain;  // a closed edge is a chain of its own
    bool joined = true;
    while (joined) {
        joined = false;
        for (ENTITY* e : edges) {
            if (!is_EDGE(e) || chain.contains(e))
                continue;
            const auto* edge = static_cast<EDGE*>(e);
            // The far end of the joined edge becomes the new free end. With A (0,0)-(1,0), B
            // (1,1)-(1,0) and C (1,1)-(0,0), B joins by its end, C by its start, and (0,0) closes
            // the chain.
            if (is_equal(edge->end_pos(), free_end))
                free_end = edge->start_pos();
            else if (is_equal(edge->start_pos(), free_end))
                free_end = edge->end_pos();
            else
                continue;
            chain.add(e);
            joined = true;
            if (is_equal(free_end, chain_start))
                return chain;
            // An edge passed over earlier may meet the new free end.
            break;  // scan again from the beginning
        }
    }
    return chain;
}

GePointArray collect_unique_edge_end_points(const ENTITY_LIST& edges)
{
    GePointArray points;
    for (ENTITY* e : edges) {
        if (!is_EDGE(e))
            continue;
        const auto* edge = static_cast<EDGE*>(e);
        if (is_equal(edge->start_pos(), edge->end_pos()))
            continue;
        points.Add(GePoint4(edge->start_pos()));
        points.Add(GePoint4(edge->end_pos()));
    }
    return points.RemoveDuplicates(ge::point_tol);
}
