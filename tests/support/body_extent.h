#pragma once
// How far a body reaches along a model axis: the least and greatest
// coordinate of its vertices, placed by the body's own transform.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"

namespace test_support {

// The extent of a body's vertices along a model axis (0 x, 1 y, 2 z).
inline std::pair<double, double> extent_along(BODY* body, int axis)
{
    ENTITY_LIST vertices;
    EXPECT_TRUE(api_get_vertices(body, vertices).ok());
    double low = HUGE_VAL, high = -HUGE_VAL;
    for (ENTITY* e : vertices) {
        const SPAposition p = static_cast<VERTEX*>(e)->position() * get_owner_body_transf(e);
        low = std::min(low, p.coordinate(axis));
        high = std::max(high, p.coordinate(axis));
    }
    return {low, high};
}

}  // namespace test_support
