#include "pipes/arc_strip_sheets.h"

#include "geometry/circles/circle_constructions.h"
#include "geometry/vector/vector_geometry.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/geometry/surface.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/math/tolerances.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <vector>

namespace pipes {

namespace {

void lose_strip_edges(const std::vector<EDGE*>& edges)
{
    for (EDGE* edge : edges)
        (void)api_del_entity(edge);
}

// The covered planar sheet over a closed chain of edges; the edges are used
// up, or lost when no sheet comes of them.
BODY* cover_strip_chain(std::vector<EDGE*>& edges)
{
    BODY* wire = nullptr;
    if (!api_make_ewire(static_cast<int>(edges.size()), edges.data(), wire).ok()) {
        lose_strip_edges(edges);
        return nullptr;
    }
    ENTITY_LIST faces;
    if (!api_cover_wires(wire, nullptr, faces).ok() || faces.count() != 1) {
        (void)api_del_entity(wire);
        return nullptr;
    }
    // Covering leaves the sheet one-sided; the builders thicken it as a
    // double-sided sheet like every other skin.
    (void)api_body_to_2d(wire);
    return wire;
}

// Whether the points lie in one plane (collinear or coincident points
// count as not, since they span none).
bool strip_points_share_a_plane(std::initializer_list<SPAposition> points)
{
    const SPAposition* p = points.begin();
    SPAunit_vector normal;
    if (!get_three_point_plane_normal(p[0], p[1], p[2], normal))
        return false;
    for (const SPAposition& q : points)
        if (std::abs((q - p[0]) % normal) > SPAresabs)
            return false;
    return true;
}

// The flat strip: the arc P1 -> M1 -> P2, the line to Q2, the arc back
// through M2 to Q1 and the line home, covered by their plane.
BODY* cover_arc_strip(const SPAposition& p1, const SPAposition& m1, const SPAposition& p2, const SPAposition& q1,
                      const SPAposition& m2, const SPAposition& q2)
{
    std::vector<EDGE*> edges;
    EDGE* edge = nullptr;
    if (!api_curve_arc_3pt(p1, m1, p2, false, edge).ok())
        return nullptr;
    edges.push_back(edge);
    if (!api_mk_ed_line(p2, q2, edge).ok()) {
        lose_strip_edges(edges);
        return nullptr;
    }
    edges.push_back(edge);
    if (!api_curve_arc_3pt(q2, m2, q1, false, edge).ok()) {
        lose_strip_edges(edges);
        return nullptr;
    }
    edges.push_back(edge);
    if (!api_mk_ed_line(q1, p1, edge).ok()) {
        lose_strip_edges(edges);
        return nullptr;
    }
    edges.push_back(edge);
    return cover_strip_chain(edges);
}

BODY* strip_wire_of_edge(EDGE* edge)
{
    BODY* wire = nullptr;
    EDGE* edges[] = {edge};
    if (!api_make_ewire(1, edges, wire).ok()) {
        (void)api_del_entity(edge);
        return nullptr;
    }
    return wire;
}

// The same boundary when the two arcs lie in different planes (a duct's
// corner running from one end to the other): no plane holds it, so the
// strip is the ruled sheet between the arcs, its rulings the straight
// sides P1-Q1 and P2-Q2.
BODY* rule_arc_strip(const SPAposition& p1, const SPAposition& m1, const SPAposition& p2, const SPAposition& q1,
                     const SPAposition& m2, const SPAposition& q2)
{
    EDGE* first = nullptr;
    if (!api_curve_arc_3pt(p1, m1, p2, false, first).ok())
        return nullptr;
    EDGE* second = nullptr;
    if (!api_curve_arc_3pt(q1, m2, q2, false, second).ok()) {
        (void)api_del_entity(first);
        return nullptr;
    }
    BODY* wire1 = strip_wire_of_edge(first);
    if (wire1 == nullptr) {
        (void)api_del_entity(second);
        return nullptr;
    }
    BODY* wire2 = strip_wire_of_edge(second);
    if (wire2 == nullptr) {
        (void)api_del_entity(wire1);
        return nullptr;
    }
    BODY* wires[] = {wire1, wire2};
    BODY* sheet = nullptr;
    // Arc length off, no twist off, align on, perpendicular off, simplify
    // off, closed off.
    const bool skinned =
        api_skin_wires(2, wires, sheet, false, false, true, false, false, false).ok() && sheet != nullptr;
    (void)api_del_entity(wire1);
    (void)api_del_entity(wire2);
    if (!skinned)
        return nullptr;
    (void)api_body_to_2d(sheet);
    return sheet;
}

// The sheet's face normal at a model-space point, the face's sense and the
// body's placement taken into account. False when the point does not lie
// on the first face's surface.
bool strip_face_normal_at(BODY* sheet, const SPAposition& point, SPAunit_vector& normal)
{
    ENTITY_LIST faces;
    if (!api_get_faces(sheet, faces).ok() || faces.count() == 0)
        return false;
    auto* face = dynamic_cast<FACE*>(faces[0]);
    if (face == nullptr || face->geometry() == nullptr)
        return false;
    const SPAtransf owner = get_owner_body_transf(sheet);
    const SPAposition local = point * owner.inverse();
    SPAposition foot;
    SPApar_pos uv;
    face->geometry()->equation().point_perp(local, foot, uv);
    SPAunit_vector n = face->geometry()->equation().eval_normal(uv) * owner;
    if (face->sense() == REVERSED)
        n = normalise(-n);
    normal = n;
    return true;
}

// The middle of the arc about `centre` from `start` to `end` turning about
// `axis`; false when no such arc can be measured.
bool arc_middle(const SPAposition& centre, const SPAposition& start, const SPAposition& end, const SPAvector& axis,
                SPAposition& middle)
{
    const SPAvector to_start = start - centre;
    const SPAvector to_end = end - centre;
    if (is_zero(to_start) || is_zero(to_end) || is_zero(axis))
        return false;
    const SPAunit_vector u = normalise(to_start);
    const SPAunit_vector w = normalise(to_end);
    const SPAunit_vector n = normalise(axis);
    // An end along the axis has no angle about it.
    if (is_zero(n * u) || is_zero(n * w))
        return false;
    const double angle = compute_unit_vector_angle(u, w, &n);
    if (angle < 0.0)
        return false;
    const SPAvector half_way = SPAvector(u) * rotate_transf(angle / 2.0, n);
    middle = centre + half_way * to_start.len();
    return true;
}

}  // namespace

BODY* make_arc_strip_sheet_3pt(const SPAposition& p1, const SPAposition& m1, const SPAposition& p2,
                               const SPAposition& q1, const SPAposition& m2, const SPAposition& q2,
                               bool& normal_to_centre)
{
    BODY* sheet = strip_points_share_a_plane({p1, m1, p2, q1, m2, q2}) ? cover_arc_strip(p1, m1, p2, q1, m2, q2)
                                                             : rule_arc_strip(p1, m1, p2, q1, m2, q2);
    if (sheet == nullptr)
        return nullptr;
    SPAposition centre;
    SPAunit_vector arc_normal;
    double radius = 0.0;
    SPAunit_vector face_normal;
    if (find_circle_through_points(p1, m1, p2, centre, arc_normal, radius) &&
        strip_face_normal_at(sheet, p1, face_normal)) {
        const SPAunit_vector towards_centre = normalise(centre - p1);
        normal_to_centre = compute_unit_vector_angle(towards_centre, face_normal) <= std::numbers::pi / 2.0;
    }
    return sheet;
}

BODY* make_arc_strip_sheet(const SPAposition& centre_a, const SPAposition& start_a, const SPAposition& end_a,
                           const SPAvector& axis_a, const SPAposition& centre_b, const SPAposition& start_b,
                           const SPAposition& end_b, const SPAvector& axis_b, bool& normal_to_centre)
{
    SPAposition middle_a;
    SPAposition middle_b;
    if (!arc_middle(centre_a, start_a, end_a, axis_a, middle_a) ||
        !arc_middle(centre_b, start_b, end_b, axis_b, middle_b))
        return nullptr;
    return make_arc_strip_sheet_3pt(start_a, middle_a, end_a, start_b, middle_b, end_b, normal_to_centre);
}

}  // namespace pipes
