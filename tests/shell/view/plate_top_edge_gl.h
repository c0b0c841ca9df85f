#pragma once
// The top edge of a plate made by PlateWindowGl whose middle stands at
// (x, y) on the top face (z 2): where the window tests put a flange.

#include <cmath>

#include "model/part/smpart.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"

namespace shell_test {

inline EDGE* plate_top_edge_at(smpart* part, double x, double y)
{
    constexpr double top = 2.0;
    for (ENTITY* e : part->get_Bodies3D()) {
        ENTITY_LIST edges;
        (void)api_get_edges(static_cast<BODY*>(e), edges);
        for (ENTITY* found : edges) {
            auto* edge = static_cast<EDGE*>(found);
            const SPAposition m = edge->mid_pos() * get_owner_body_transf(edge);
            if (std::fabs(m.x() - x) < 1e-9 && std::fabs(m.y() - y) < 1e-9 && std::fabs(m.z() - top) < 1e-9)
                return edge;
        }
    }
    return nullptr;
}

}  // namespace shell_test
