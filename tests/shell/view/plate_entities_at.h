#pragma once
// The plate's 3D edge or vertex at a model position, as a window test
// names the entity a click would take: an edge by its middle, a vertex by
// its place.

#include "model/part/smpart.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"

namespace shell_test {

// The part's 3D edge whose middle is at p; null when none is.
inline EDGE* plate_edge_at(smpart* part, const SPAposition& p)
{
    for (ENTITY* e : part->get_Bodies3D()) {
        ENTITY_LIST edges;
        (void)api_get_edges(static_cast<BODY*>(e), edges);
        for (ENTITY* found : edges)
            if ((static_cast<EDGE*>(found)->mid_pos() * get_owner_body_transf(found) - p).len() < 1e-9)
                return static_cast<EDGE*>(found);
    }
    return nullptr;
}

// The part's 3D vertex at p; null when none is.
inline VERTEX* plate_vertex_at(smpart* part, const SPAposition& p)
{
    for (ENTITY* e : part->get_Bodies3D()) {
        ENTITY_LIST vertices;
        (void)api_get_vertices(static_cast<BODY*>(e), vertices);
        for (ENTITY* found : vertices)
            if ((static_cast<VERTEX*>(found)->position() * get_owner_body_transf(found) - p).len() < 1e-9)
                return static_cast<VERTEX*>(found);
    }
    return nullptr;
}

}  // namespace shell_test
