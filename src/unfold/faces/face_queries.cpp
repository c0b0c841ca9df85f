/*
 * Reads positions, normals and boundary ends from kernel faces, and boundary ends from Ge surfaces
 * as well. The face queries branch on the type of the underlying geometry, because planes, cones
 * and splines each need their own way to a point or normal. Geometry is evaluated in model
 * coordinates and carried to world by the owner transform only as the last step, where the query
 * promises world results. Nothing is kept between calls, but the straight-edge tests follow the
 * Unfolder settings in force at the time.
 */
#include "unfold/faces/face_queries.h"

#include <cmath>

#include "options/options_unfolder.h"
#include "unfold/faces/unfolder_settings.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/geometry/cone.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "unfold/faces/spline_face_range.h"
#include "unfold/geometry/ge_circle.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_ellipse.h"
#include "unfold/geometry/ge_kernel.h"
#include "unfold/geometry/ge_line.h"
#include "unfold/geometry/ge_spline_curve.h"
#include "unfold/geometry/ge_surface.h"

SPAtransf get_owner_transform(const ENTITY* entity) { return get_owner_body_transf(entity); }

SPAtransf get_owner_inverse_transform(const ENTITY* entity) { return get_owner_transform(entity).inverse(); }

namespace {

bool face_is_reversed(const FACE* face) { return face->sense() != FORWARD; }

// The edges of the face in listing order; empty when the listing fails.
ENTITY_LIST face_edges(FACE* face)
{
    // A listing that fails part-way must not pass on some of the edges, so the list is emptied and
    // callers simply see a face without edges.
    ENTITY_LIST edges;
    if (!api_get_edges(face, edges).ok())
        edges.clear();
    return edges;
}

void plane_centre(FACE* face, const PLANE& plane, const SPAtransf& t, GePoint4& point, GeVector3& normal)
{
    // The plane's own normal ignores which side the face uses, so the face's sense is applied
    // separately.
    SPAunit_vector n = plane.normal() * t;
    if (face_is_reversed(face))
        n = SPAunit_vector(-n);
    normal = GeVector3(n);
    double area = 0.0;
    SPAposition centroid;
    SPAunit_vector face_normal;
    if (api_planar_face_pr(face, area, centroid, face_normal, 0.001).ok()) {
        point = GePoint4(centroid * t);
        return;
    }
    // Without a centroid, the start of the first edge at least lies on the face's boundary. The
    // plane's root point is the last resort, since it can lie anywhere on the unbounded plane.
    ENTITY_LIST edges = face_edges(face);
    if (edges.iteration_count() > 0 && is_EDGE(edges.first()))
        point = GePoint4(static_cast<EDGE*>(edges.first())->start_pos() * t);
    else
        point = GePoint4(plane.root_point() * t);
}

void spline_centre(FACE* face, const SPAtransf& t, GePoint4& point, GeVector3& normal)
{
    const surface& s = face->geometry()->equation();
    SplineFaceRange range;
    // The whole surface's range is filled in first, so any value the next call leaves untouched
    // still describes a valid box.
    range.u_start = s.param_range_u().start_pt();
    range.u_length = s.param_range_u().length();
    range.v_start = s.param_range_v().start_pt();
    range.v_length = s.param_range_v().length();
    get_spline_face_param_range(face, range);
    // Middle of the box: a start of 2 and a length of 6 give 5. On a trimmed face this point can
    // fall in a hole or outside the boundary.
    const SPApar_pos uv(range.u_start + 0.5 * range.u_length, range.v_start + 0.5 * range.v_length);
    point = GePoint4(s.eval_position(uv) * t);
    // This is the surface's own normal; unlike in plane_centre, the face's sense is not applied,
    // so on a reversed face it is opposite to the outward one.
    normal = GeVector3(SPAvector(s.eval_normal(uv)) * t);
}

}  // namespace

GePoint4 get_face_centre_and_normal(FACE* face, GeVector3& normal)
{
    GePoint4 point;
    // Cleared before the checks, so that a null face or an unsupported surface does not leave the
    // caller's old normal in place.
    normal = GeVector3();
    if (face == nullptr || face->geometry() == nullptr)
        return point;
    const SPAtransf t = get_owner_transform(face);
    SURFACE* geometry = face->geometry();
    if (is_PLANE(geometry))
        plane_centre(face, *static_cast<PLANE*>(geometry), t, point, normal);
    else if (is_CONE(geometry))
        ge_kernel::cone_face_reference(face, t, point, normal);
    else if (is_SPLINE(geometry))
        spline_centre(face, t, point, normal);
    return point;
}

bool get_face_normal_at_point(FACE* face, SPAposition point, SPAunit_vector& normal)
{
    if (face == nullptr || face->geometry() == nullptr)
        return false;
    SURFACE* geometry = face->geometry();
    SPAunit_vector n;
    if (is_PLANE(geometry)) {
        n = static_cast<PLANE*>(geometry)->normal();
    } else {
        // The normal is taken at the parameters found for the point, so the point has to be in
        // model coordinates and belong to the surface near this face.
        const surface& s = geometry->equation();
        n = s.eval_normal(s.param(point));
    }
    normal = face_is_reversed(face) ? SPAunit_vector(-n) : n;
    return true;
}

bool face_has_degenerate_edge(FACE* face)
{
    if (face == nullptr)
        return true;
    SURFACE* geometry = face->geometry();
    if (geometry != nullptr && is_PLANE(geometry))
        return false;
    if (geometry != nullptr && is_CONE(geometry)) {
        // A cylinder is stored as a cone with half angle 0, whose cosine is 1 in size, and it has
        // no apex. A half angle of 30 degrees gives about 0.866 and goes on to the edge search.
        const double cosine = static_cast<CONE*>(geometry)->def().cosine_angle;
        if (std::fabs(cosine - 1.0) <= 1e-8 || std::fabs(cosine + 1.0) <= 1e-8)
            return false;
    }
    ENTITY_LIST edges;
    // Listed here directly instead of through face_edges, whose empty list after a failure would
    // read as "no degenerate edge"; a failure has to answer true.
    if (!api_get_edges(face, edges).ok())
        return true;
    for (ENTITY* e : edges)
        if (is_EDGE(e) && static_cast<EDGE*>(e)->geometry() == nullptr)
            return true;
    return false;
}

void get_straight_edge_end_points(FACE* face, GePointArray& starts, GePointArray& ends, double tolerance)
{
    starts.RemoveAll();
    ends.RemoveAll();
    if (face == nullptr)
        return;
    const SPAtransf t = get_owner_transform(face);
    const bool check_splines = unfolder_settings().m_blnCheckIsSplineCurveALine;
    for (ENTITY* e : face_edges(face)) {
        if (!is_EDGE(e))
            continue;
        EDGE* edge = static_cast<EDGE*>(e);
        // Closed edges are dropped by the kernel's default comparison, not by the tolerance
        // argument, which only governs straightness. Both tests run in model coordinates, before
        // the transform.
        if (is_equal(edge->start_pos(), edge->end_pos()))
            continue;
        if (!ge_kernel::is_edge_straight(edge, tolerance, check_splines))
            continue;
        starts.Add(GePoint4(edge->start_pos() * t));
        ends.Add(GePoint4(edge->end_pos() * t));
    }
}

bool get_boundary_end_points(const GeSurface* surface, std::vector<SPAposition>& starts, std::vector<SPAposition>& ends)
{
    starts.clear();
    ends.clear();
    if (surface == nullptr)
        return false;
    const bool check_lines = unfolder_settings().m_blnCheckIsSplineCurveALine;
    const double line_tol = unfolder_settings().GetSplineCurveTol();
    // The order of these values is the order of preference in the loop over the buckets below;
    // kinds is their number and sizes the array.
    enum { lines, arcs, ellipses, splines, kinds };
    std::vector<const GeCurve*> buckets[kinds];
    for (int l = 0; l < surface->GetLoopCount(); ++l) {
        const GeBoundedCurve* loop = surface->GetLoop(l);
        for (int c = 0; c < loop->GetCurveCount(); ++c) {
            const GeCurve* curve = loop->GetCurve(c);
            GePoint4 p;
            // Curves without a start point are left out here, so a bucket that is not empty always
            // has ends to report.
            if (curve == nullptr || !curve->GetStartPoint(p))
                continue;
            if (dynamic_cast<const GeLine*>(curve) != nullptr) {
                buckets[lines].push_back(curve);
            } else if (const auto* spline = dynamic_cast<const GeSplineCurve*>(curve)) {
                // A spline is sampled only when the setting is on. One whose 24 points are
                // collinear joins the lines, and so can decide which kind is returned.
                const bool straight = check_lines && spline->GetPointsByCount(24).IsCollinear(line_tol);
                buckets[straight ? lines : splines].push_back(curve);
            } else if (dynamic_cast<const GeArc*>(curve) != nullptr) {
                buckets[arcs].push_back(curve);
            } else if (dynamic_cast<const GeEllipse*>(curve) != nullptr) {
                buckets[ellipses].push_back(curve);
            }
        }
    }
    // Only the first filled bucket is reported: two lines and three arcs give two pairs of ends,
    // and the arcs are ignored.
    for (const auto& bucket : buckets) {
        if (bucket.empty())
            continue;
        for (const GeCurve* curve : bucket) {
            GePoint4 s, e;
            curve->GetStartPoint(s);
            curve->GetEndPoint(e);
            starts.push_back(s.ToPosition());
            ends.push_back(e.ToPosition());
        }
        return true;
    }
    return false;
}
