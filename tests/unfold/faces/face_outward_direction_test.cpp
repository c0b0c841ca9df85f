// The way out of a face across a segment on it: planes and bend cylinders.

#include <gtest/gtest.h>

#include <cmath>

#include "face_test_bodies.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "unfold/faces/face_outward_direction.h"

using namespace face_bodies;

namespace {

void expect_unit(const SPAunit_vector& v, double x, double y, double z)
{
    EXPECT_NEAR(v.x(), x, 1e-9);
    EXPECT_NEAR(v.y(), y, 1e-9);
    EXPECT_NEAR(v.z(), z, 1e-9);
}

// The bend face whose radius is r.
FACE* bend_face(BODY* bent, double r)
{
    for (FACE* f : faces_where(bent, is_CONE))
        if (std::fabs(static_cast<CONE*>(f->geometry())->def().base.major_radius() - r) < 1e-9)
            return f;
    return nullptr;
}

using OutwardDirection = FaceTest;

}  // namespace

TEST_F(OutwardDirection, PlaneBoundaryPointsAwayFromTheFaceEitherWayRound)
{
    BODY* body = block({0, 0, 0}, {10, 10, 10});
    ASSERT_TRUE(api_apply_transf(body, translate_transf({0, 0, 100})).ok());
    FACE* top = planar_face(body, {0, 0, 1}, {0, 0, 10});
    ASSERT_NE(top, nullptr);
    SPAunit_vector direction, normal;
    ASSERT_TRUE(get_face_outward_direction(top, {0, 0, 110}, {10, 0, 110}, false, direction, normal));
    expect_unit(direction, 0, -1, 0);
    expect_unit(normal, 0, 0, 1);
    ASSERT_TRUE(get_face_outward_direction(top, {10, 0, 110}, {0, 0, 110}, false, direction, normal));
    expect_unit(direction, 0, -1, 0);
    ASSERT_TRUE(get_face_outward_direction(top, {10, 10, 110}, {10, 0, 110}, false, direction, normal));
    expect_unit(direction, 1, 0, 0);
    delete_body(body);
}

TEST_F(OutwardDirection, BendCylinderRulingsLeadBackToTheFlats)
{
    BODY* bent = bent_plate();
    FACE* inner = bend_face(bent, bent_inner_radius);
    ASSERT_NE(inner, nullptr);
    SPAunit_vector direction, normal;
    // Where the bend starts from the first leg, the way out runs back along it.
    ASSERT_TRUE(get_face_outward_direction(inner, {50, 0, 0}, {50, 40, 0}, false, direction, normal));
    expect_unit(direction, -1, 0, 0);
    expect_unit(normal, 0, 0, 1);
    // At the other end it runs on up the second leg.
    ASSERT_TRUE(get_face_outward_direction(inner, {53, 40, 3}, {53, 0, 3}, false, direction, normal));
    expect_unit(direction, 0, 0, 1);
    expect_unit(normal, -1, 0, 0);
    // Without the containment test the answer is still across the ruling.
    ASSERT_TRUE(get_face_outward_direction(inner, {50, 0, 0}, {50, 40, 0}, true, direction, normal));
    EXPECT_NEAR(std::fabs(direction.x()), 1.0, 1e-9);
    delete_body(bent);
}

TEST_F(OutwardDirection, SegmentsThatFollowNoParameterLineAreRefused)
{
    BODY* bent = bent_plate();
    FACE* inner = bend_face(bent, bent_inner_radius);
    const double c = std::cos(M_PI / 4), s = std::sin(M_PI / 4);
    const SPAposition across(50 + 3 * s, 20, 3 - 3 * c);
    SPAunit_vector direction(1, 0, 0), normal(1, 0, 0);
    EXPECT_FALSE(get_face_outward_direction(inner, {50, 0, 0}, across, false, direction, normal));
    EXPECT_FALSE(get_face_outward_direction(inner, {50, 0, 0}, {50, 0, 0}, false, direction, normal));
    EXPECT_FALSE(get_face_outward_direction(nullptr, {50, 0, 0}, {50, 1, 0}, false, direction, normal));
    expect_unit(direction, 1, 0, 0);
    delete_body(bent);
}
