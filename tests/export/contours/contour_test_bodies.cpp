/*
 * Makes the holed plate that the contour tests measure and finds single faces on it by their
 * outward normal. The plate starts as one block from which the other primitives are cut in turn,
 * and a kernel error in a step is reported as a non-fatal test failure. A failed step does not
 * stop the build, so callers check what they get back. The finished body belongs to the caller,
 * who frees it through delete_body.
 */
#include "contour_test_bodies.h"

#include <gtest/gtest.h>

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"

namespace contour_bodies {

namespace {

void subtract(BODY* tool, BODY* blank)
{
    const outcome r = api_subtract(tool, blank);
    EXPECT_TRUE(r.ok()) << r.message();
}

BODY* block(const SPAposition& a, const SPAposition& b)
{
    BODY* body = nullptr;
    const outcome r = api_solid_block(a, b, body);
    EXPECT_TRUE(r.ok()) << r.message();
    return body;
}

BODY* cylinder(double x, double y, double radius)
{
    BODY* body = nullptr;
    const outcome r =
        api_solid_cylinder_cone(SPAposition(x, y, -5), SPAposition(x, y, 5), radius, radius, radius, nullptr, body);
    EXPECT_TRUE(r.ok()) << r.message();
    return body;
}

}  // namespace

BODY* plate_with_holes()
{
    BODY* plate = block({0, 0, -2}, {100, 60, 0});
    // The tools span z from -5 to 5, past the plate's -2 to 0 on both sides, so no tool end
    // coincides with a plate face.
    subtract(cylinder(25, 30, hole_radius), plate);
    subtract(cylinder(75, 30, hole_radius), plate);
    subtract(block({45, 10, -5}, {55, 20, 5}), plate);
    return plate;
}

std::vector<FACE*> faces_of(ENTITY* body)
{
    ENTITY_LIST list;
    EXPECT_TRUE(api_get_faces(body, list).ok());
    std::vector<FACE*> out;
    for (ENTITY* f : list)
        out.push_back(static_cast<FACE*>(f));
    return out;
}

FACE* face_with_normal(ENTITY* body, const SPAvector& n)
{
    for (FACE* f : faces_of(body)) {
        if (!is_PLANE(f->geometry()))
            continue;
        SPAunit_vector normal = static_cast<const PLANE*>(f->geometry())->normal();
        // A REVERSED face looks against its surface's normal, so the sign is turned to get the
        // outward one before comparing.
        if (f->sense() == REVERSED)
            normal = SPAunit_vector(-normal);
        if (is_equal(normal, n, 1e-9))
            return f;
    }
    return nullptr;
}

void delete_body(BODY* body)
{
    if (body != nullptr)
        api_delent(body);
}

}  // namespace contour_bodies
