/*
 * Builds small bodies and edges for the ops tests and reads back their faces and list counts. Each
 * helper that calls the kernel checks the outcome with a non-fatal EXPECT, so after a failure it
 * still returns and the test goes on, perhaps with a null pointer. The helpers free nothing: a
 * body or edge they return is left to the test.
 */
#pragma once

#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

inline constexpr double pi = std::numbers::pi;

inline BODY* block(const SPAposition& a = {0, 0, 0}, const SPAposition& b = {20, 10, 5})
{
    BODY* body = nullptr;
    const outcome r = api_solid_block(a, b, body);
    EXPECT_TRUE(r.ok()) << r.message();
    return body;
}

// The axis runs from the origin to z = h. Equal values for r0, minor and r1 give a plain round
// cylinder.
inline BODY* cylinder_cone(double r0, double minor, double r1, double h)
{
    BODY* body = nullptr;
    const outcome r = api_solid_cylinder_cone({0, 0, 0}, {0, 0, h}, r0, minor, r1, nullptr, body);
    EXPECT_TRUE(r.ok()) << r.message();
    return body;
}

inline std::vector<FACE*> faces_of(ENTITY* e)
{
    ENTITY_LIST l;
    EXPECT_TRUE(api_get_faces(e, l).ok());
    std::vector<FACE*> out;
    for (ENTITY* f : l)
        out.push_back(static_cast<FACE*>(f));
    return out;
}

inline int count_of(outcome (*lister)(ENTITY*, ENTITY_LIST&), ENTITY* e)
{
    ENTITY_LIST l;
    EXPECT_TRUE(lister(e, l).ok());
    return l.iteration_count();
}

// A closed polygon as a covered planar sheet.
inline BODY* polygon_sheet(const std::vector<SPAposition>& pts)
{
    std::vector<EDGE*> edges;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        EDGE* e = nullptr;
        // The index wraps so that the last edge returns to the first point: with four points, edge
        // 3 runs from pts[3] to pts[0].
        EXPECT_TRUE(api_mk_ed_line(pts[i], pts[(i + 1) % pts.size()], e).ok());
        edges.push_back(e);
    }
    BODY* body = nullptr;
    EXPECT_TRUE(api_make_ewire(static_cast<int>(edges.size()), edges.data(), body).ok());
    ENTITY_LIST faces;
    const outcome r = api_cover_wires(body, nullptr, faces);
    EXPECT_TRUE(r.ok()) << r.message();
    return body;
}

// An arc of radius 5 round the origin in the xy plane; start == end makes the whole circle.
inline EDGE* radius_five_arc(double start, double end)
{
    EDGE* e = nullptr;
    EXPECT_TRUE(api_curve_arc({0, 0, 0}, 5.0, start, end, e).ok());
    return e;
}
