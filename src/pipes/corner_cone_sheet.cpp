#include "pipes/corner_cone_sheet.h"

#include "geometry/vector/vector_geometry.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/geometry/surface.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/math/tolerances.h"
#include "platform/kernel/modeling/skinning.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"

#include <cmath>

namespace pipes {

namespace {

BODY* arc_wire(const SPAposition& first, const SPAposition& middle, const SPAposition& last)
{
    EDGE* arc = nullptr;
    if (!api_curve_arc_3pt(first, middle, last, false, arc).ok() || arc == nullptr)
        return nullptr;
    BODY* wire = nullptr;
    if (!api_make_ewire(1, &arc, wire).ok()) {
        (void)api_del_entity(arc);
        return nullptr;
    }
    return wire;
}

SPAunit_vector turned(const SPAunit_vector& v, double angle, const SPAunit_vector& axis)
{
    return v * rotate_transf(angle, axis);
}

}  // namespace

SPAvector sheet_normal_at(BODY* sheet, const SPAposition& point)
{
    ENTITY_LIST faces;
    if (sheet == nullptr || !api_get_faces(sheet, faces).ok() || faces.count() == 0)
        return SPAvector(0, 0, 0);
    auto* face = static_cast<FACE*>(faces[0]);
    if (face->geometry() == nullptr)
        return SPAvector(0, 0, 0);
    const SPAtransf owner = get_owner_body_transf(sheet);
    const surface& s = face->geometry()->equation();
    SPAunit_vector n = s.eval_normal(s.param(point * owner.inverse())) * owner;
    if (face->sense() == REVERSED)
        n = normalise(-n);
    return SPAvector(n.x(), n.y(), n.z());
}

BODY* make_corner_cone_sheet(const SPAposition& centre, const SPAposition& start, const SPAposition& end,
                             const SPAvector& axis, const SPAposition& apex, double distance, bool& normal_to_centre)
{
    if (is_equal(centre, apex) || is_equal(start, apex) || is_equal(end, apex) || is_zero(axis))
        return nullptr;
    const double radius = (start - centre).len();
    if (!is_equal((end - centre).len(), radius) || radius < SPAresabs || !std::isfinite(distance))
        return nullptr;
    const SPAunit_vector n = normalise(axis);
    const SPAunit_vector u = normalise(start - centre);
    const SPAunit_vector w = normalise(end - centre);
    // Both ends must lie in the plane the axis stands square on, so the arc
    // turns about it (a half circle's ends alone do not fix its plane).
    const SPAvector across = u * w;
    if (std::abs(u % n) > SPAresnor || std::abs(w % n) > SPAresnor ||
        (!is_zero(across) && !biparallel(normalise(across), n)))
        return nullptr;
    const double half = compute_unit_vector_angle(u, w, &n) / 2.0;
    const SPAunit_vector middle = turned(u, half, n);
    BODY* top = arc_wire(start, centre + middle * radius, end);
    if (top == nullptr)
        return nullptr;
    // The arc scaled towards the apex: its centre |distance| from the apex
    // on the line to the first arc's centre, its radius shrunk alike.
    const double scale = std::abs(distance) / (centre - apex).len();
    const SPAposition near_centre = apex + normalise(centre - apex) * std::abs(distance);
    const double near_radius = radius * scale;
    BODY* bottom = arc_wire(near_centre + u * near_radius, near_centre + middle * near_radius,
                            near_centre + w * near_radius);
    if (bottom == nullptr) {
        (void)api_del_entity(top);
        return nullptr;
    }
    BODY* wires[] = {top, bottom};
    BODY* sheet = nullptr;
    // The ruled skin pairs the two similar arcs point by point along lines
    // through the apex: it is the cone itself, with no need of the
    // perpendicular switch the kernel does not build.
    const bool skinned =
        api_skin_wires(2, wires, sheet, false, false, true, false, false, false).ok() && sheet != nullptr;
    (void)api_del_entity(top);
    (void)api_del_entity(bottom);
    if (!skinned)
        return nullptr;
    if (!api_body_to_2d(sheet).ok()) {
        (void)api_del_entity(sheet);
        return nullptr;
    }
    const SPAvector normal = sheet_normal_at(sheet, start);
    if (!is_zero(normal))
        normal_to_centre = compute_unit_vector_angle(normalise(centre - start), normalise(normal)) <=
                           std::acos(0.0);
    return sheet;
}

}  // namespace pipes
