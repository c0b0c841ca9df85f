#include "pipes/sheet_operations.h"

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/geometry/surface.h"
#include "platform/kernel/math/tolerances.h"
#include "platform/kernel/modeling/skinning.h"
#include "platform/kernel/modeling/slicing.h"
#include "platform/kernel/modeling/thicken.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace pipes {

namespace {

// Loses what a failed sheet operation made before it failed.
void lose_partial_sheet_pieces(std::initializer_list<ENTITY*> pieces)
{
    for (ENTITY* piece : pieces)
        if (piece != nullptr)
            (void)api_del_entity(piece);
}

BODY* wire_of_one_edge(EDGE* edge)
{
    BODY* wire = nullptr;
    EDGE* edges[] = {edge};
    if (!api_make_ewire(1, edges, wire).ok())
        return nullptr;
    return wire;
}

// The ruled skin between two closed edges, made a sheet; both edges are
// used up (or lost) either way.
BODY* skin_two_closed_edges(EDGE* first, EDGE* second, bool perpendicular)
{
    if (first == nullptr || second == nullptr) {
        lose_partial_sheet_pieces({first, second});
        return nullptr;
    }
    BODY* wire1 = wire_of_one_edge(first);
    if (wire1 == nullptr) {
        lose_partial_sheet_pieces({first, second});
        return nullptr;
    }
    BODY* wire2 = wire_of_one_edge(second);
    if (wire2 == nullptr) {
        lose_partial_sheet_pieces({wire1, second});
        return nullptr;
    }
    BODY* wires[] = {wire1, wire2};
    BODY* sheet = nullptr;
    // Arc length off, no twist off, align on, simplify off, closed off.
    const bool skinned =
        api_skin_wires(2, wires, sheet, false, false, true, perpendicular, false, false).ok() && sheet != nullptr;
    lose_partial_sheet_pieces({wire1, wire2});
    if (!skinned)
        return nullptr;
    if (!api_body_to_2d(sheet).ok()) {
        lose_partial_sheet_pieces({sheet});
        return nullptr;
    }
    return sheet;
}

// The parameters of a model-space point on the face's surface.
bool point_on_face_surface(FACE* face, const SPAtransf& inverse_owner, const SPAposition& model_point, SPApar_pos& uv)
{
    const SPAposition local = model_point * inverse_owner;
    if (face->geometry() == nullptr)
        return false;
    return face->geometry()->equation().test_point_tol(local, 1e-6, &uv);
}

}  // namespace

outcome thicken_sheet_outcome(BODY* sheet, double t, int side)
{
    if (sheet == nullptr)
        return make_failure(KERN_BAD_ARGUMENT, "no sheet to thicken");
    if (!std::isfinite(t) || std::abs(t) < 1e-8 || t < 0.0)
        return make_failure(KERN_BAD_ARGUMENT, "the thickness must be a positive number");
    if (side < 1 || side > 3)
        return make_failure(KERN_BAD_ARGUMENT, "the thicken side must be 1, 2 or 3");
    // The kernel checks the result against this box only to catch a wall
    // thrown far off. Growing the sheet's box by its own size is not enough:
    // a flat sheet's box has no depth across it, and the wall that grows
    // there would leave it. The wall reaches at most t beyond the sheet;
    // twice that leaves room for the kernel's tolerances.
    const SPAbox box = get_body_box(sheet);
    const SPAvector d = box.high() - box.low();
    const SPAvector wall(2.0 * t, 2.0 * t, 2.0 * t);
    const SPAposition low = box.low() - 1000.0 * d - wall;
    const SPAposition high = box.high() + 1000.0 * d + wall;
    const double thickness = side == 2 ? -t : t;
    return api_sheet_thicken(sheet, thickness, side == 3, low, high, true);
}

bool thicken_sheet(BODY* sheet, double t, int side) { return thicken_sheet_outcome(sheet, t, side).ok(); }

EDGE* make_circle_edge(const SPAtransf& frame, double d, double start_angle)
{
    if (!std::isfinite(d) || d <= 0.0)
        return nullptr;
    SPAposition points[3];
    for (int i = 0; i < 3; ++i) {
        const double a = start_angle + i * std::numbers::pi / 2.0;
        points[i] = SPAposition(std::cos(a) * d / 2.0, std::sin(a) * d / 2.0, 0.0) * frame;
    }
    EDGE* circle = nullptr;
    if (!api_curve_arc_3pt(points[0], points[1], points[2], true, circle).ok())
        return nullptr;
    return circle;
}

BODY* skin_between_circles(const SPAtransf& frame1, const SPAtransf& frame2, double d1, double d2, double start_angle,
                           bool perpendicular)
{
    EDGE* first = make_circle_edge(frame1, d1, start_angle);
    EDGE* second = make_circle_edge(frame2, d2, start_angle);
    return skin_two_closed_edges(first, second, perpendicular);
}

BODY* skin_between_ellipses(const SPAposition& c1, const SPAposition& c2, double major_length, double ratio,
                            double start_angle, bool perpendicular)
{
    if (!std::isfinite(major_length) || major_length <= 0.0 || !std::isfinite(ratio) || ratio <= 0.0)
        return nullptr;
    const double full = 2.0 * std::numbers::pi;
    EDGE* first = nullptr;
    EDGE* second = nullptr;
    const SPAvector major(major_length / 2.0, 0.0, 0.0);
    // The kernel's ellipse takes the ratio of minor to major; an ellipse
    // wider along y than along x is the same curve with its axes swapped
    // and its start angle turned back by a quarter.
    if (!api_curve_ellipse(c1, c1 + major, ratio, start_angle, start_angle + full, first).ok()) {
        return nullptr;
    }
    if (!api_curve_ellipse(c2, c2 + major, ratio, start_angle, start_angle + full, second).ok()) {
        lose_partial_sheet_pieces({first});
        return nullptr;
    }
    return skin_two_closed_edges(first, second, perpendicular);
}

BODY* make_quad_sheet(const SPAposition& p0, const SPAposition& p1, const SPAposition& p2, const SPAposition& p3,
                      SPAunit_vector& normal)
{
    std::vector<SPAposition> corners{p0, p1, p2};
    if (!is_equal(p2, p3))
        corners.push_back(p3);
    std::vector<EDGE*> edges;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        EDGE* line = nullptr;
        if (!api_mk_ed_line(corners[i], corners[(i + 1) % corners.size()], line).ok()) {
            for (EDGE* made : edges)
                (void)api_del_entity(made);
            return nullptr;
        }
        edges.push_back(line);
    }
    BODY* wire = nullptr;
    if (!api_make_ewire(static_cast<int>(edges.size()), edges.data(), wire).ok()) {
        for (EDGE* made : edges)
            (void)api_del_entity(made);
        return nullptr;
    }
    ENTITY_LIST faces;
    if (!api_cover_wires(wire, nullptr, faces).ok() || faces.count() != 1) {
        (void)api_del_entity(wire);
        return nullptr;
    }
    (void)api_body_to_2d(wire);
    // The corner order decides the side of the metal: the face takes the
    // right-hand normal of P0 -> P1 -> P2.
    const SPAunit_vector wanted = normalise((p1 - p0) * (p2 - p0));
    auto* face = static_cast<FACE*>(faces[0]);
    SPApar_pos uv;
    if (point_on_face_surface(face, SPAtransf(), p0, uv)) {
        SPAunit_vector n = face->geometry()->equation().eval_normal(uv);
        if (face->sense() == REVERSED)
            n = normalise(-n);
        if (n % wanted < 0.0)
            face->set_sense(face->sense() == REVERSED ? FORWARD : REVERSED);
    }
    normal = wanted;
    return wire;
}

bool split_face_through_points(BODY* body, const SPAposition& p1, const SPAposition& p2)
{
    if (body == nullptr || is_equal(p1, p2))
        return false;
    ENTITY_LIST faces;
    if (!api_get_faces(body, faces).ok())
        return false;
    const SPAtransf inverse = get_owner_body_transf(body).inverse();
    for (ENTITY* e : faces) {
        auto* face = dynamic_cast<FACE*>(e);
        SPApar_pos a;
        SPApar_pos b;
        if (face == nullptr || !point_on_face_surface(face, inverse, p1, a) ||
            !point_on_face_surface(face, inverse, p2, b))
            continue;
        if (std::abs(a.u - b.u) <= SPAresabs)
            return api_split_face(face, true, false, a.u).ok();
        if (std::abs(a.v - b.v) <= SPAresabs)
            return api_split_face(face, false, false, a.v).ok();
        return false;
    }
    return false;
}

EDGE* find_edge_between_points(BODY* body, const SPAposition& p1, const SPAposition& p2)
{
    if (body == nullptr || is_equal(p1, p2))
        return nullptr;
    ENTITY_LIST edges;
    if (!api_get_edges(body, edges).ok())
        return nullptr;
    const SPAtransf owner = get_owner_body_transf(body);
    for (ENTITY* e : edges) {
        auto* edge = dynamic_cast<EDGE*>(e);
        if (edge == nullptr)
            continue;
        const SPAposition s = edge->start_pos() * owner;
        const SPAposition t = edge->end_pos() * owner;
        if ((is_equal(s, p1) && is_equal(t, p2)) || (is_equal(s, p2) && is_equal(t, p1)))
            return edge;
    }
    return nullptr;
}

}  // namespace pipes
