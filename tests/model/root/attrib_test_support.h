#pragma once
// Shared by the tests of the export settings kept with the model: the body
// a settings attribute hangs on, and losing every body a restore made.

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"

#include <gtest/gtest.h>

#include <vector>

namespace attrib_test {

inline BODY* owner_body()
{
    BODY* block = nullptr;
    EXPECT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(1, 1, 1), block).ok());
    return block;
}

inline void lose_bodies(const ENTITY_LIST& all)
{
    // Losing a body ends its parts too: find the bodies first.
    std::vector<ENTITY*> bodies;
    for (ENTITY* e : all)
        if (is_BODY(e))
            bodies.push_back(e);
    for (ENTITY* b : bodies)
        b->lose();
}

}  // namespace attrib_test
