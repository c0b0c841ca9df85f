#pragma once
// Flat one-face sheets built from straight and circular edges, for the
// corner tests that round, cut and walk such sheets, and a test that
// deletes the sheets it kept when it ends.

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace sheet_test {

// A one-face sheet bounded by the edges, in their order.
inline BODY* sheet_of_edges(std::vector<EDGE*> edges)
{
    BODY* body = nullptr;
    EXPECT_TRUE(api_make_ewire(static_cast<int>(edges.size()), edges.data(), body).ok());
    ENTITY_LIST faces;
    EXPECT_TRUE(api_cover_wires(body, nullptr, faces).ok());
    EXPECT_TRUE(api_body_to_2d(body).ok());
    return body;
}

inline EDGE* line_edge(const SPAposition& from, const SPAposition& to)
{
    EDGE* e = nullptr;
    EXPECT_TRUE(api_mk_ed_line(from, to, e).ok());
    return e;
}

// Counter-clockwise about +z from angle a to angle b.
inline EDGE* arc_edge(const SPAposition& centre, double radius, double a, double b)
{
    EDGE* e = nullptr;
    EXPECT_TRUE(api_curve_arc(centre, radius, a, b, e).ok());
    return e;
}

// A one-face sheet bounded by the polygon, in its order.
inline BODY* polygon_sheet(const std::vector<SPAposition>& corners)
{
    std::vector<EDGE*> edges;
    for (std::size_t i = 0; i < corners.size(); ++i)
        edges.push_back(line_edge(corners[i], corners[(i + 1) % corners.size()]));
    return sheet_of_edges(edges);
}

// A test that keeps the sheets it makes and deletes them when it ends.
class SheetBodiesTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (BODY* b : bodies)
            api_delent(b);
    }
    BODY* keep(BODY* body)
    {
        bodies.push_back(body);
        return body;
    }
    std::vector<BODY*> bodies;
};

}  // namespace sheet_test
