/*
 * Builds the solids, sheets and free faces that the face tests measure, and looks up faces and
 * edges in them. Solids start as blocks and cylinders that are cut or bent; sheets start as wires
 * that are covered with a given surface or skinned together; free faces are put together by hand
 * from coedges, a loop and a surface entity. Kernel outcomes are checked with EXPECT, so a failed
 * call is reported while the builder runs on and returns the pointer it has, possibly null. The
 * caller owns the result: bodies go to delete_body, free faces to api_del_entity.
 */
#include "face_test_bodies.h"

#include <cmath>

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/modeling/bending.h"
#include "platform/kernel/geometry/spline.h"
#include "platform/kernel/geometry/straight.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/modeling/skinning.h"
#include "platform/kernel/ops/make_edges.h"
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

// Three equal radii make the general cylinder-or-cone call give a circular cylinder that does not
// taper.
BODY* cylinder(const SPAposition& base, const SPAposition& top, double radius)
{
    BODY* body = nullptr;
    const outcome r = api_solid_cylinder_cone(base, top, radius, radius, radius, nullptr, body);
    EXPECT_TRUE(r.ok()) << r.message();
    return body;
}

// The tool comes first and the blank is changed in place. The kernel consumes the tool, so callers
// pass a temporary cylinder and must not delete it afterwards.
void subtract(BODY* tool, BODY* blank)
{
    const outcome r = api_subtract(tool, blank);
    EXPECT_TRUE(r.ok()) << r.message();
}

}  // namespace

BODY* plate_with_holes()
{
    BODY* plate = block({0, 0, -2}, {100, 60, 0});
    // The drills run from z = -5 to 5, past both plate faces at -2 and 0, so the holes go right
    // through and no end face of a tool coincides with a plate face.
    subtract(cylinder({25, 30, -5}, {25, 30, 5}, 5.0), plate);
    subtract(cylinder({75, 30, -5}, {75, 30, 5}, 5.0), plate);
    return plate;
}

BODY* bent_plate()
{
    const double t = bent_thickness;
    // The bend is measured at mid-thickness: 3 + 2 / 2 = 4.
    const double neutral_radius = bent_inner_radius + t / 2;
    // The flat strip is as long as the mid-thickness layer of the bent part: 50 + 4 * pi / 2 + 30,
    // about 86.28. Changing a leg or the radius means changing this sum, or the second leg is no
    // longer 30 long.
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
    // The inner cylinder overshoots both ends by 5, which leaves the tube open and its wall 10 - 8
    // = 2 thick.
    subtract(cylinder({0, 0, -5}, {0, 0, 35}, 8.0), outer);
    return outer;
}

namespace {

// The vector is taken by value so that data() hands the kernel an array it may write to.
BODY* wire(std::vector<EDGE*> edges)
{
    BODY* body = nullptr;
    const outcome r = api_make_ewire(static_cast<int>(edges.size()), edges.data(), body);
    EXPECT_TRUE(r.ok()) << r.message();
    return body;
}

EDGE* line(const SPAposition& a, const SPAposition& b)
{
    EDGE* e = nullptr;
    EXPECT_TRUE(api_mk_ed_line(a, b, e).ok());
    return e;
}

EDGE* arc(double r, double z, double start, double end)
{
    EDGE* e = nullptr;
    EXPECT_TRUE(api_curve_arc(SPAposition(0, 0, z), r, start, end, e).ok());
    return e;
}

// The wire body itself becomes the sheet, so the pointer passed in is also the one returned;
// api_body_to_2d then makes the covered face double-sided.
BODY* cover(BODY* wire_body, const surface& on)
{
    ENTITY_LIST faces;
    const outcome r = api_cover_wires(wire_body, &on, faces);
    EXPECT_TRUE(r.ok()) << r.message();
    EXPECT_TRUE(api_body_to_2d(wire_body).ok());
    return wire_body;
}

BODY* skin(std::vector<BODY*> wires)
{
    BODY* sheet = nullptr;
    const outcome r =
        api_skin_wires(static_cast<int>(wires.size()), wires.data(), sheet, false, false, false, false, false, false);
    EXPECT_TRUE(r.ok()) << r.message();
    // The profiles are no longer needed once the sheet exists. The comparison keeps the result
    // alive should the kernel hand back one of the wires as the sheet.
    for (BODY* w : wires)
        if (w != sheet)
            api_del_entity(w);
    return sheet;
}

}  // namespace

BODY* spline_quarter_cylinder(double r, double h)
{
    bs3_surface_data d;
    d.degree_u = 2;
    d.degree_v = 1;
    d.rational_u = true;
    d.num_u = 3;
    d.num_v = 2;
    // The middle weight is cos 45 degrees, which makes the quadratic an exact circle. With r = 10
    // the point at u = 0.5 is 10 * (0.25 + 0.3536) / (0.5 + 0.3536) = 7.071 in both x and y, at
    // distance 10 from the axis.
    const double w = std::sqrt(0.5);
    // Points go in row by row, three along u for each z; the weights below must follow the same
    // order.
    for (double z : {0.0, h})
        for (const SPAposition& p : {SPAposition(r, 0, z), SPAposition(r, r, z), SPAposition(0, r, z)})
            d.ctrlpts.push_back(p);
    d.weights = {1, w, 1, 1, w, 1};
    // A knot vector holds points + degree + 1 values: 3 + 2 + 1 = 6 along u and 2 + 1 + 1 = 4
    // along v.
    d.knots_u = {0, 0, 0, 1, 1, 1};
    d.knots_v = {0, 0, 1, 1};
    const spline quarter(bs3_surface_from_ctrlpts(d));
    // The top arc runs from (r, 0, h) to (0, r, h), against the circuit, so these edges meet at
    // shared end points but do not all run head to tail.
    return cover(
        wire({arc(r, 0, 0, M_PI / 2), line({0, r, 0}, {0, r, h}), arc(r, h, 0, M_PI / 2), line({r, 0, h}, {r, 0, 0})}),
        quarter);
}

BODY* spline_square()
{
    std::vector<BODY*> wires;
    for (double y : {0.0, 5.0, 10.0})
        wires.push_back(wire({line({0, y, 0}, {10, y, 0})}));
    return skin(wires);
}

// The middle half circle is wider, 13 against 10 at both ends, so the sheet also curves along z;
// three equal radii would give a cylinder.
BODY* doubly_curved_spline()
{
    return skin({wire({arc(10, 0, 0, M_PI)}), wire({arc(13, 10, 0, M_PI)}), wire({arc(10, 20, 0, M_PI)})});
}

namespace {

// A full circle of radius r round the z axis as nine rational control points
// round a square, from z = 0 to h; u runs from 0 to 4 starting at (r, 0).
spline tube_spline(double r, double h)
{
    bs3_surface_data d;
    d.degree_u = 2;
    d.degree_v = 1;
    d.rational_u = true;
    d.form_u = bs3_closed;
    d.num_u = 9;
    d.num_v = 2;
    const double w = std::sqrt(0.5);
    const double xs[] = {1, 1, 0, -1, -1, -1, 0, 1, 1};
    const double ys[] = {0, 1, 1, 1, 0, -1, -1, -1, 0};
    for (double z : {0.0, h})
        for (int i = 0; i < 9; ++i) {
            d.ctrlpts.push_back(SPAposition(r * xs[i], r * ys[i], z));
            // Odd points are the corners of the square and take the smaller weight; even ones lie
            // on the circle. For example i = 1 is (r, r) and i = 2 is (0, r).
            d.weights.push_back(i % 2 == 1 ? w : 1.0);
        }
    // 9 + 2 + 1 = 12 knots. The doubled inner knots separate the four quarter arcs, so the surface
    // passes through the circle points at u = 1, 2 and 3.
    d.knots_u = {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4};
    d.knots_v = {0, 0, 1, 1};
    return spline(bs3_surface_from_ctrlpts(d));
}

}  // namespace

FACE* spline_tube_face(double r, double h, int seam_edges)
{
    const spline tube_surface = tube_spline(r, h);
    const ellipse bottom(SPAposition(0, 0, 0), SPAunit_vector(0, 0, 1), SPAvector(r, 0, 0));
    const ellipse top(SPAposition(0, 0, h), SPAunit_vector(0, 0, 1), SPAvector(r, 0, 0));
    const straight seam(SPAposition(r, 0, 0), SPAunit_vector(0, 0, 1));
    EDGE* e0 = make_edge_on_curve(bottom, -M_PI, M_PI);
    EDGE* e2 = make_edge_on_curve(top, -M_PI, M_PI);
    COEDGE* c0 = new COEDGE(e0, FORWARD, nullptr, nullptr);
    COEDGE* last = c0;
    if (seam_edges > 0) {
        EDGE* up = make_edge_on_curve(seam, SPAposition(r, 0, 0), SPAposition(r, 0, h));
        // Both seam edges run upwards, so the way down uses a REVERSED coedge in either case. Any
        // count above 1 gives the second, separate edge.
        EDGE* down = seam_edges == 1 ? up : make_edge_on_curve(seam, SPAposition(r, 0, 0), SPAposition(r, 0, h));
        COEDGE* c1 = new COEDGE(up, FORWARD, c0, nullptr);
        COEDGE* c2 = new COEDGE(e2, REVERSED, c1, nullptr);
        last = new COEDGE(down, REVERSED, c2, c0);
    } else {
        // The two circles form one ring of two coedges although no edge joins them, so following
        // the ring jumps from one circle to the other.
        last = new COEDGE(e2, REVERSED, c0, c0);
    }
    (void)last;
    return new FACE(new LOOP(c0, nullptr), nullptr, new SPLINE(tube_surface), FORWARD);
}

FACE* spline_tube_band_face(double r, double h, double a0, double a1)
{
    const ellipse bottom(SPAposition(0, 0, 0), SPAunit_vector(0, 0, 1), SPAvector(r, 0, 0));
    const ellipse top(SPAposition(0, 0, h), SPAunit_vector(0, 0, 1), SPAvector(r, 0, 0));
    const SPAposition b0(r * std::cos(a0), r * std::sin(a0), 0), b1(r * std::cos(a1), r * std::sin(a1), 0);
    const SPAposition t0(b0.x(), b0.y(), h), t1(b1.x(), b1.y(), h);
    COEDGE* c0 = new COEDGE(make_edge_on_curve(bottom, a0, a1), FORWARD, nullptr, nullptr);
    COEDGE* c1 = new COEDGE(line(b1, t1), FORWARD, c0, nullptr);
    // The top edge is made from a0 to a1 like the bottom one, so it is used REVERSED to travel
    // from t1 back to t0. The closing line is drawn downwards already and stays FORWARD.
    COEDGE* c2 = new COEDGE(make_edge_on_curve(top, a0, a1), REVERSED, c1, nullptr);
    new COEDGE(line(t0, b0), FORWARD, c2, c0);
    return new FACE(new LOOP(c0, nullptr), nullptr, new SPLINE(tube_spline(r, h)), FORWARD);
}

FACE* pinched_face()
{
    const SPAposition path[] = {{0, 0, 0},  {5, 0, 0},   {6, 3, 0},  {4, 3, 0}, {5, 0, 0},
                                {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}};
    COEDGE* first = nullptr;
    COEDGE* previous = nullptr;
    for (std::size_t i = 0; i + 1 < std::size(path); ++i) {
        const bool last = i + 2 == std::size(path);
        // Nine points give eight lines. At i = 7 the test i + 2 == 9 holds, and that last coedge
        // gets the first as its next, which closes the ring.
        previous = new COEDGE(line(path[i], path[i + 1]), FORWARD, previous, last ? first : nullptr);
        if (first == nullptr)
            first = previous;
    }
    return new FACE(new LOOP(first, nullptr), nullptr, new PLANE(SPAposition(0, 0, 0), SPAunit_vector(0, 0, 1)),
                    FORWARD);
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

// Faces without geometry are skipped before the type test, so callers may cast geometry() of a
// returned face to the tested type without a null check.
std::vector<FACE*> faces_where(ENTITY* entity, bool (*is_type)(const ENTITY*))
{
    std::vector<FACE*> out;
    for (FACE* f : faces_of(entity))
        if (f->geometry() != nullptr && is_type(f->geometry()))
            out.push_back(f);
    return out;
}

FACE* planar_face(ENTITY* body, const SPAvector& n, const SPAposition& p)
{
    for (FACE* f : faces_where(body, is_PLANE)) {
        const PLANE* plane = static_cast<const PLANE*>(f->geometry());
        SPAvector normal = plane->normal();
        // The stored normal belongs to the surface; a REVERSED face points the other way, so it is
        // flipped before comparing with the outward normal n.
        if (f->sense() == REVERSED)
            normal = -1.0 * normal;
        // The dot product is the distance of p from the plane, so p may lie outside the face's
        // edges. Of several coplanar faces with the same normal the first one found is returned.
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
