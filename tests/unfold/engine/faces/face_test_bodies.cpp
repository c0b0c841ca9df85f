/*
 * Builds small solids with kernel operations for the face tests and finds their faces and edges.
 * The makers start from blocks and cylinders, then cut or bend them, and hand back a raw pointer
 * that delete_body releases. A kernel failure is recorded as a test failure but does not stop the
 * maker.
 */
#include "face_test_bodies.h"

#include <cmath>

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/modeling/bending.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"

namespace face_bodies {

BODY* block(const SPAposition& a, const SPAposition& b)
{
    BODY* body = nullptr;
    const outcome r = api_solid_block(a, b, body);
    EXPECT_TRUE(r.ok()) << r.message();
    return body;
}

namespace {

BODY* cylinder(const SPAposition& base, const SPAposition& top, double radius)
{
    BODY* body = nullptr;
    const outcome r = api_solid_cylinder_cone(base, top, radius, radius, radius, nullptr, body);
    EXPECT_TRUE(r.ok()) << r.message();
    return body;
}

// The tool comes first and the blank second; the blank holds the result, and callers go on with
// that pointer alone.
void subtract(BODY* tool, BODY* blank)
{
    const outcome r = api_subtract(tool, blank);
    EXPECT_TRUE(r.ok()) << r.message();
}

}  // namespace

BODY* plate_with_holes()
{
    BODY* plate = block({0, 0, -2}, {100, 60, 0});
    // The tool runs from z = -5 to 5 through a plate from -2 to 0, so its end faces do not
    // coincide with the plate's.
    subtract(cylinder({25, 30, -5}, {25, 30, 5}, 5.0), plate);
    subtract(cylinder({75, 30, -5}, {75, 30, 5}, 5.0), plate);
    return plate;
}

BODY* bent_plate()
{
    const double t = bent_thickness;
    // The middle layer keeps its length in the bend, so the strip needs that layer's quarter arc
    // between the legs of 50 and 30. With t = 2 and an inner radius of 3, the arc would be 4 * pi
    // / 2 = 6.28.
    const double neutral_radius = bent_inner_radius + t / 2;
    const double length = 50.0 + neutral_radius * M_PI / 2 + 30.0;
    BODY* strip = block({0, 0, -t}, {length, 40, 0});
    const outcome r = api_bend_entity(strip, SPAposition(50, 0, -t / 2), SPAunit_vector(0, 1, 0),
                                      SPAunit_vector(0, 0, 1), neutral_radius, M_PI / 2);
    EXPECT_TRUE(r.ok()) << r.message();
    return strip;
}

BODY* tube()
{
    BODY* outer = cylinder({0, 0, 0}, {0, 0, 30}, 10.0);
    subtract(cylinder({0, 0, -5}, {0, 0, 35}, 8.0), outer);
    return outer;
}

std::vector<FACE*> faces_of(ENTITY* entity)
{
    ENTITY_LIST list;
    EXPECT_TRUE(api_get_faces(entity, list).ok());
    std::vector<FACE*> out;
    for (ENTITY* f : list)
        out.push_back(static_cast<FACE*>(f));
    return out;
}

std::vector<EDGE*> edges_of(ENTITY* entity)
{
    ENTITY_LIST list;
    EXPECT_TRUE(api_get_edges(entity, list).ok());
    std::vector<EDGE*> out;
    for (ENTITY* e : list)
        out.push_back(static_cast<EDGE*>(e));
    return out;
}

std::vector<FACE*> faces_where(ENTITY* entity, bool (*is_type)(const ENTITY*))
{
    std::vector<FACE*> out;
    for (FACE* f : faces_of(entity))
        if (f->geometry() != nullptr && is_type(f->geometry()))
            out.push_back(f);
    return out;
}

// Finds the first planar face whose outward normal is the unit vector n and whose plane contains
// p; p need not lie inside the face's outline. A REVERSED face has its plane's normal flipped
// before the comparison. Returns null when none fits.
FACE* planar_face(ENTITY* body, const SPAvector& n, const SPAposition& p)
{
    for (FACE* f : faces_where(body, is_PLANE)) {
        const PLANE* plane = static_cast<const PLANE*>(f->geometry());
        SPAvector normal = plane->normal();
        if (f->sense() == REVERSED)
            normal = -1.0 * normal;
        if ((normal - n).len() < 1e-9 && std::fabs((p - plane->root_point()) % normal) < 1e-9)
            return f;
    }
    return nullptr;
}

void delete_body(BODY* body)
{
    if (body != nullptr)
        api_del_entity(body);
}

}  // namespace face_bodies
