// Splitting a face between two points: along a parameter line on curved
// faces, by a thin cutting sheet on planes.

#include "modeling_test_support.h"

#include "platform/kernel/modeling/face_split_between.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/surface_entity.h"

#include <cmath>

namespace {

int face_count(ENTITY* body)
{
    ENTITY_LIST faces;
    EXPECT_TRUE(api_get_faces(body, faces).ok());
    return faces.iteration_count();
}

// The face of the body whose plane lies at z (model space), or its cone face.
FACE* face_where(BODY* body, bool (*wanted)(FACE*))
{
    ENTITY_LIST faces;
    EXPECT_TRUE(api_get_faces(body, faces).ok());
    for (ENTITY* e : faces)
        if (wanted(static_cast<FACE*>(e)))
            return static_cast<FACE*>(e);
    return nullptr;
}

bool top_of_block(FACE* f)
{
    return is_PLANE(f->geometry()) && std::fabs((f->loop()->start()->edge()->start_pos()).z() - 5) < 1e-9 &&
           std::fabs((f->loop()->start()->edge()->end_pos()).z() - 5) < 1e-9;
}

bool side_of_cylinder(FACE* f) { return is_CONE(f->geometry()); }

// Whether the body (in model space) has an edge running from a to b.
bool has_edge(BODY* body, const SPAposition& a, const SPAposition& b)
{
    const SPAtransf t = get_owner_body_transf(body);
    ENTITY_LIST edges;
    EXPECT_TRUE(api_get_edges(body, edges).ok());
    for (ENTITY* e : edges) {
        const auto* edge = static_cast<EDGE*>(e);
        const SPAposition s = edge->start_pos() * t, f = edge->end_pos() * t;
        if ((is_equal(s, a) && is_equal(f, b)) || (is_equal(s, b) && is_equal(f, a)))
            return std::fabs(edge->length() - (b - a).len()) < 1e-6;
    }
    return false;
}

TEST(FaceSplitBetweenPoints, PlaneIsCutExactlyFromStartToEnd)
{
    BODY* block = box({0, 0, 0}, {20, 10, 5});
    ASSERT_TRUE(api_apply_transf(block, translate_transf(SPAvector(100, 0, 0))).ok());
    FACE* top = face_where(block, top_of_block);
    ASSERT_NE(top, nullptr);
    const outcome r = split_face_between_points(top, {105, 0, 5}, {105, 10, 5});
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(face_count(block), 7);
    EXPECT_TRUE(has_edge(block, {105, 0, 5}, {105, 10, 5}));
    // The two faces keep the top face's area: 5 x 10 and 15 x 10.
    double area = 0, accuracy = 0;
    ASSERT_TRUE(api_ent_area(block, 0, area, accuracy).ok());
    EXPECT_NEAR(area, 700, 1e-6);
    api_del_entity(block);
}

TEST(FaceSplitBetweenPoints, LineMissingThePlaneFails)
{
    BODY* block = box({0, 0, 0}, {20, 10, 5});
    FACE* top = face_where(block, top_of_block);
    EXPECT_FALSE(split_face_between_points(top, {30, 0, 5}, {30, 10, 5}).ok());
    EXPECT_EQ(face_count(block), 6);
    EXPECT_FALSE(split_face_between_points(nullptr, {0, 0, 0}, {1, 0, 0}).ok());
    api_del_entity(block);
}

TEST(FaceSplitBetweenPoints, CylinderSplitsAlongTheCircleThroughBothPoints)
{
    BODY* cylinder = nullptr;
    ASSERT_TRUE(api_solid_cylinder_cone({0, 0, 0}, {0, 0, 10}, 5, 5, 5, nullptr, cylinder).ok());
    FACE* side = face_where(cylinder, side_of_cylinder);
    ASSERT_NE(side, nullptr);
    // Both points at height 4: one u, so the cut is the circle at that height.
    const outcome r = split_face_between_points(side, {5, 0, 4}, {0, 5, 4});
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(face_count(cylinder), 4);
    ENTITY_LIST edges;
    ASSERT_TRUE(api_get_edges(cylinder, edges).ok());
    // The new edges (the kernel may cut the circle at the seam) run round
    // the whole circle at height 4.
    double length_at_4 = 0;
    for (ENTITY* e : edges) {
        const auto* edge = static_cast<EDGE*>(e);
        if (std::fabs(edge->start_pos().z() - 4) < 1e-9 && std::fabs(edge->mid_pos().z() - 4) < 1e-9)
            length_at_4 += edge->length();
    }
    EXPECT_NEAR(length_at_4, 2 * std::numbers::pi * 5, 1e-6);
    api_del_entity(cylinder);
}

TEST(FaceSplitBetweenPoints, CurvedFaceTurningBetweenThePointsIsLeftAlone)
{
    BODY* cylinder = nullptr;
    ASSERT_TRUE(api_solid_cylinder_cone({0, 0, 0}, {0, 0, 10}, 5, 5, 5, nullptr, cylinder).ok());
    FACE* side = face_where(cylinder, side_of_cylinder);
    EXPECT_FALSE(split_face_between_points(side, {5, 0, 2}, {0, 5, 4}).ok());
    EXPECT_EQ(face_count(cylinder), 3);
    api_del_entity(cylinder);
}

}  // namespace

namespace {

TEST(FaceSplitBetweenPoints, CylinderSplitsAlongTheRulingThroughBothPoints)
{
    BODY* cylinder = nullptr;
    ASSERT_TRUE(api_solid_cylinder_cone({0, 0, 0}, {0, 0, 10}, 5, 5, 5, nullptr, cylinder).ok());
    FACE* side = face_where(cylinder, side_of_cylinder);
    // One v, two heights: the cut is the straight ruling through both.
    const outcome r = split_face_between_points(side, {-5, 0, 2}, {-5, 0, 8});
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_TRUE(has_edge(cylinder, {-5, 0, 0}, {-5, 0, 10}));
    api_del_entity(cylinder);
}

}  // namespace

namespace {

TEST(FaceSplitBetweenPoints, PointsAgreeingInBothParametersCutAlongU)
{
    BODY* cylinder = nullptr;
    ASSERT_TRUE(api_solid_cylinder_cone({0, 0, 0}, {0, 0, 10}, 5, 5, 5, nullptr, cylinder).ok());
    FACE* side = face_where(cylinder, side_of_cylinder);
    // The same point twice: the u line (the circle at its height), not the ruling.
    ASSERT_TRUE(split_face_between_points(side, {0, -5, 3}, {0, -5, 3 + 1e-9}).ok());
    EXPECT_EQ(face_count(cylinder), 4);
    EXPECT_FALSE(has_edge(cylinder, {0, -5, 0}, {0, -5, 10}));
    api_del_entity(cylinder);
}

}  // namespace
