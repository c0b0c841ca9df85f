// Which faces the mesher's crossing check can be left out for.

#include "platform/kernel/faceter/wire_check.h"

#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

BODY* pin(double x, double y, double r)
{
    BODY* body = nullptr;
    EXPECT_TRUE(api_solid_cylinder_cone({x, y, -1}, {x, y, 6}, r, r, r, nullptr, body).ok());
    return body;
}

BODY* block(const SPAposition& a, const SPAposition& b)
{
    BODY* body = nullptr;
    EXPECT_TRUE(api_solid_block(a, b, body).ok());
    return body;
}

// The faces of the body whose surface is of the kind, with their answers.
std::vector<bool> answers(BODY* body, int surface_type)
{
    ENTITY_LIST faces;
    get_faces(body, faces);
    std::vector<bool> out;
    for (ENTITY* e : faces) {
        const FACE* f = static_cast<FACE*>(e);
        if (f->geometry()->equation().type() == surface_type)
            out.push_back(needs_wire_check(f));
    }
    return out;
}

int count(const std::vector<bool>& v, bool value) { return static_cast<int>(std::count(v.begin(), v.end(), value)); }

TEST(wire_check, plate_with_holes_apart_is_not_checked)
{
    BODY* plate = block({0, 0, 0}, {100, 100, 5});
    ASSERT_TRUE(api_subtract(pin(20, 20, 4), plate).ok());
    ASSERT_TRUE(api_subtract(pin(50, 20, 4), plate).ok());
    ASSERT_TRUE(api_subtract(block({60, 60, -1}, {70, 80, 6}), plate).ok());  // a straight cut-out
    const std::vector<bool> planes = answers(plate, plane_type);
    EXPECT_EQ(count(planes, true), 0);
    EXPECT_EQ(count(answers(plate, cone_type), true), 0);
    api_delent(plate);
}

TEST(wire_check, holes_whose_boxes_meet_are_checked)
{
    BODY* plate = block({0, 0, 0}, {100, 100, 5});
    ASSERT_TRUE(api_subtract(pin(20, 20, 4), plate).ok());
    ASSERT_TRUE(api_subtract(pin(27, 27, 4), plate).ok());  // apart, but the boxes overlap
    const std::vector<bool> planes = answers(plate, plane_type);
    EXPECT_EQ(count(planes, true), 2);  // top and bottom
    api_delent(plate);
}

TEST(wire_check, curved_outer_loops_and_other_surfaces_are_checked)
{
    BODY* disc = pin(0, 0, 10);  // planar ends bounded by one circle each: nothing to cross
    EXPECT_EQ(count(answers(disc, plane_type), true), 0);
    EXPECT_EQ(count(answers(disc, cone_type), true), 0);
    ASSERT_TRUE(api_subtract(pin(0, 0, 3), disc).ok());  // a ring: the outer loop is round
    EXPECT_EQ(count(answers(disc, plane_type), true), 2);
    api_delent(disc);

    BODY* ball = nullptr;
    ASSERT_TRUE(api_solid_sphere({0, 0, 0}, 5, ball).ok());
    EXPECT_EQ(count(answers(ball, sphere_type), false), 0);
    api_delent(ball);
}

}  // namespace
