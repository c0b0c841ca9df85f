/*
 * Finds the sheet thickness at a picked face by searching candidate faces for the nearest one
 * opposite it. calculate_sheet_thickness gathers the active document's faces and hands them to
 * find_opposite_face_thickness, which first asks whether the face's body has a pipe thickness.
 * Failing that, the picked face's data is put into world coordinates once, and candidates of the
 * same surface kind and a like area go to the distance function for planes, cones or splines.
 * Those functions return nothing for a face that is not opposite, and the loop keeps the smallest
 * distance above coincident_face_distance.
 */
#include "unfold/engine/opposite_face_thickness.h"

#include <cmath>
#include <numbers>
#include <optional>

#include "options/options_unfolder.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/containment.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "platform/services/settings_profile.h"
#include "unfold/faces/face_queries.h"
#include "unfold/faces/unfolder_settings.h"
#include "unfold/faces/spline_face_recognition.h"
#include "unfold/geometry/ge_conical_surface.h"

namespace {

constexpr double unit_tol = 1e-7;

bool measure_areas()
{
    return services::SettingsProfile::current().get_int(COptionsUnfolder::section, "m_blnUnfoldCalculateAreaToFace",
                                                        1) != 0;
}

// An area that cannot be measured comes back empty rather than as 0, so that the caller can choose
// its own substitute.
std::optional<double> face_area_of(FACE* face)
{
    double area = 0.0, accuracy = 0.0;
    if (!api_ent_area(face, 0.001, area, accuracy).ok())
        return std::nullopt;
    return area;
}

// Plane normal and root point in world coordinates, the normal turned with
// the face's sense.
struct WorldPlane {
    GeVector3 normal;
    GePoint4 root;
};

WorldPlane world_plane(FACE* face)
{
    const auto* plane = static_cast<const PLANE*>(face->geometry());
    const SPAtransf t = get_owner_transform(face);
    GeVector3 n(SPAvector(plane->normal() * t));
    if (face->sense() == REVERSED)
        n = n.Negated();
    // Unit length matters here: plane_distance takes a dot product with this normal as a distance.
    return {n.Normalized(), GePoint4(plane->root_point() * t)};
}

// The distance to a plane candidate that faces the picked plane from
// behind; none for one that lies in front or faces another way.
std::optional<double> plane_distance(const WorldPlane& picked, FACE* candidate)
{
    const WorldPlane other = world_plane(candidate);
    if (!other.normal.IsEqual(picked.normal.Negated(), unit_tol))
        return std::nullopt;
    const GeVector3 offset = other.root.Subtract(picked.root);
    // Only the part of the offset along the normal counts, so the root points need not lie
    // opposite each other. With normal (0, 0, 1) and offset (5, 3, -2) this is -2: the candidate
    // lies behind, at distance 2.
    const double along = offset.x * picked.normal.x + offset.y * picked.normal.y + offset.z * picked.normal.z;
    // In front of the picked face: on its outward side.
    if (along > 0.0)
        return std::nullopt;
    return std::fabs(along);
}

// A cone or cylinder face's data in world coordinates, with its apex when
// it has one.
struct WorldCone {
    GePoint4 centre;
    GeVector3 axis;
    GeVector3 major_axis;
    double ratio = 1.0;
    GeVector3 angle;  // (sine, cosine, 0) of the half angle
    std::optional<GePoint4> apex;
};

std::optional<WorldCone> world_cone(FACE* face)
{
    ConeParameters c;
    if (!get_cone_parameters(face, c))
        return std::nullopt;
    const SPAtransf t = get_owner_transform(face);
    // The angle values are a sine and a cosine, not a direction in space, so the owner's transform
    // is not applied to them.
    WorldCone w{GePoint4(c.centre * t), GeVector3(SPAvector(c.axis * t)), GeVector3(c.major_axis * t),
                c.radius_ratio,         GeVector3(c.angle_values),        std::nullopt};
    // A sine this near zero means a cylinder, which has no apex; the empty apex later sends
    // cone_distance to the radii.
    if (std::fabs(w.angle.x) >= 1e-8) {
        const GeConicalSurface surface(w.centre, w.axis, w.major_axis, w.ratio, GeVector3(w.angle.x, w.angle.y, 0.0));
        GePoint4 apex;
        if (surface.GetApex(apex))
            w.apex = apex;
    }
    return w;
}

bool same_or_opposite(const GeVector3& a, const GeVector3& b)
{
    return a.IsEqual(b, unit_tol) || a.IsEqual(b.Negated(), unit_tol);
}

// The distance between two coaxial cones of one opening angle: along the
// axis between the apexes times the sine, or the difference of the radii
// for cylinders.
std::optional<double> cone_distance(const WorldCone& picked, FACE* candidate)
{
    const std::optional<WorldCone> other = world_cone(candidate);
    if (!other || !same_or_opposite(other->axis, picked.axis) || std::fabs(other->ratio - picked.ratio) >= 0.5 ||
        !same_or_opposite(other->angle.Normalized(), picked.angle.Normalized()))
        return std::nullopt;
    // Coaxial means that the centres coincide or that the line between them runs along the axis.
    // Coincident centres are tested first because a zero offset has no direction to compare.
    if (!other->centre.Subtract(picked.centre).IsEqual(GeVector3(), unit_tol) &&
        !same_or_opposite(picked.centre.Subtract(other->centre).Normalized(), picked.axis))
        return std::nullopt;
    if (picked.apex) {
        // A candidate whose apex cannot be found is no cone of this angle.
        if (!other->apex)
            return std::nullopt;
        // The skins of a conical sheet have apexes shifted along the axis by the thickness over
        // the sine. Apexes 4 apart at a half angle of 30 degrees give 4 * 0.5 = 2. The absolute
        // value allows for a negative sine.
        return std::fabs(other->apex->DistanceTo(*picked.apex) * picked.angle.x);
    }
    return std::fabs(other->major_axis.Length() - picked.major_axis.Length());
}

// A spline face's middle point and outward normal in world coordinates.
struct WorldSplinePoint {
    SPAposition point;
    GeVector3 normal;
};

WorldSplinePoint world_spline_point(FACE* face)
{
    const surface& s = face->geometry()->equation();
    const SPAinterval u = s.param_range_u();
    // The point comes from the surface, not from the face's edges, so on a trimmed face it can lie
    // outside the boundary.
    const SPAinterval v = s.param_range_v();
    // The middle of the surface's own ranges, closed directions or not.
    const SPApar_pos uv(u.start_pt() + u.length() / 2.0, v.start_pt() + v.length() / 2.0);
    SPAunit_vector n = s.eval_normal(uv);
    if (face->sense() == REVERSED)
        n = SPAunit_vector(-n.x(), -n.y(), -n.z());
    const SPAtransf t = get_owner_transform(face);
    return {s.eval_position(uv) * t, GeVector3(SPAvector(n * t))};
}

// The distance to a spline candidate behind the picked face whose normal
// points away from the picked face's: the nearest point of the candidate
// to the picked face's middle.
std::optional<double> spline_distance(const WorldSplinePoint& picked, FACE* candidate)
{
    const SPAtransf t2 = get_owner_transform(candidate);
    const SPAtransf t2_inverse = t2.inverse();
    SPAposition closest;
    // The search runs in the candidate's own coordinates, hence the inverse transform on the way
    // in and t2 on the way out. A negative return is taken as failure.
    if (find_cls_ptto_face(picked.point * t2_inverse, candidate, closest) < 0.0)
        return std::nullopt;
    const SPAposition c = closest * t2;
    const GeVector3 towards(c - picked.point);
    // Touching faces are dropped before the angle test, since so short a vector gives no
    // dependable direction.
    if (towards.Length() <= coincident_face_distance)
        return std::nullopt;
    // More than a right angle from the outward normal means behind the picked face.
    if (!(picked.normal.GetAngle(towards.Normalized(), 1e-8) > std::numbers::pi / 2.0))
        return std::nullopt;
    const surface& s = candidate->geometry()->equation();
    // The parameters are looked up with the untransformed closest point, because the surface
    // equation is in the candidate's own coordinates; only the resulting normal is moved to world.
    SPAunit_vector n2 = s.eval_normal(s.param(closest));
    if (candidate->sense() == REVERSED)
        n2 = SPAunit_vector(-n2.x(), -n2.y(), -n2.z());
    const GeVector3 other_normal(SPAvector(n2 * t2));
    if (!(picked.normal.GetAngle(other_normal, 1e-8) > std::numbers::pi / 2.0))
        return std::nullopt;
    return towards.Length();
}

}  // namespace

ENTITY_LIST collect_faces_of(const ENTITY_LIST& entities, bool only_single_curved_splines)
{
    ENTITY_LIST faces;
    for (ENTITY* entity : entities) {
        if (!is_BODY(entity) && !is_FACE(entity))
            continue;
        ENTITY_LIST own;
        // A body or face whose faces cannot be listed is passed over, and the rest are still
        // collected.
        if (!api_get_faces(entity, own).ok())
            continue;
        for (ENTITY* e : own) {
            auto* face = static_cast<FACE*>(e);
            if (face->geometry() == nullptr || face_has_degenerate_edge(face))
                continue;
            if (is_SPLINE(face->geometry()) && only_single_curved_splines && !is_face_single_curved(face))
                continue;
            faces.add(face);
        }
    }
    return faces;
}

ENTITY_LIST collect_active_part_faces(bool only_single_curved_splines)
{
    return collect_faces_of(NeighbourSlot<ActivePartEntities>::get().entities(), only_single_curved_splines);
}

bool calculate_sheet_thickness(FACE* picked, double& thickness)
{
    // The setting only narrows the candidates; a doubly curved picked face is still measured.
    const bool only_single_curved = unfolder_settings().m_blnCheckIfSplineIsSingelCurved;
    return find_opposite_face_thickness(picked, collect_active_part_faces(only_single_curved), thickness);
}

namespace {

std::optional<double> pipe_thickness_of_face(FACE* face)
{
    if (face == nullptr)
        return std::nullopt;
    ENTITY* owner = nullptr;
    if (!api_get_owner(face, owner).ok())
        return std::nullopt;
    // Only a face whose owner is a body can have a pipe thickness; any other owner gives nothing,
    // and the search goes on by geometry.
    auto* body = dynamic_cast<BODY*>(owner);
    if (body == nullptr)
        return std::nullopt;
    return NeighbourSlot<PipeBodyThickness>::get().pipe_thickness_of_body(body);
}

}  // namespace

bool is_pipe_body_face(FACE* face) { return pipe_thickness_of_face(face).has_value(); }

bool find_opposite_face_thickness(FACE* picked, ENTITY_LIST candidates, double& thickness)
{
    // This comes before the null check below, which works because pipe_thickness_of_face itself
    // returns nothing for a null face.
    if (const std::optional<double> of_pipe = pipe_thickness_of_face(picked)) {
        thickness = *of_pipe;
        return true;
    }
    if (picked == nullptr || picked->geometry() == nullptr || candidates.count() <= 1)
        return false;
    const SURFACE* geometry = picked->geometry();
    const bool is_plane = is_PLANE(geometry);
    const bool is_cone = is_CONE(geometry);
    const bool is_spline = is_SPLINE(geometry);
    if (!is_plane && !is_cone && !is_spline)
        return false;

    const bool with_areas = measure_areas();
    const double picked_area = with_areas ? face_area_of(picked).value_or(1.0) : 1.0;
    // Just one of these three is filled, the one matching the flags above, and the loop
    // dereferences it by the same flags.
    std::optional<WorldPlane> plane;
    std::optional<WorldCone> cone;
    std::optional<WorldSplinePoint> spline;
    if (is_plane)
        plane = world_plane(picked);
    else if (is_spline)
        spline = world_spline_point(picked);
    else if (!(cone = world_cone(picked)))
        return false;

    double best = 1e16;
    bool found = false;
    for (ENTITY* entity : candidates) {
        if (entity == picked || !is_FACE(entity))
            continue;
        auto* candidate = static_cast<FACE*>(entity);
        const SURFACE* other = candidate->geometry();
        const bool same_kind = is_plane ? is_PLANE(other) : is_spline ? is_SPLINE(other) : is_CONE(other);
        if (other == nullptr || !same_kind)
            continue;
        // A candidate whose area cannot be measured takes the picked area, so its ratio is 1 and
        // it stays in the search. With areas switched off both sides are 1.0 and the test below
        // passes everything.
        const double area = with_areas ? face_area_of(candidate).value_or(picked_area) : 1.0;
        const double ratio = area != 0.0 ? picked_area / area : 0.0;
        // The limits are reciprocals, so swapping the two faces gives the same answer. A picked
        // area of 100 against 90 gives 1.11 and passes; against 130 it gives 0.77 and fails. A
        // zero candidate area gives ratio 0 and fails too.
        if (!(ratio > 0.8 && ratio < 1.25))
            continue;
        const std::optional<double> d = is_plane    ? plane_distance(*plane, candidate)
                                        : is_spline ? spline_distance(*spline, candidate)
                                                    : cone_distance(*cone, candidate);
        // Coplanar faces reach this point with distance 0 and are turned away here. Of distances
        // 5, 2 and 3, the 2 is kept, which is the near skin rather than a farther parallel wall.
        if (d && *d > coincident_face_distance && *d < best) {
            best = *d;
            found = true;
        }
    }
    // The caller's value is written only on success, so it keeps what it held before when nothing
    // lies opposite.
    if (found)
        thickness = best;
    return found;
}
