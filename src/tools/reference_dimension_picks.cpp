/*
 * Turns a cursor position into model-space geometry for planar faces and straight edges. The face
 * pick meets the cursor's ray with the face's plane to find the nearest corner, then searches the
 * other corners for the pair that spans the widest triangle with it. The edge functions share one
 * straightness test and tolerance. Both picks write their result after the last check has passed,
 * so a failed pick leaves the caller's value as it was.
 */
#include "tools/reference_dimension_picks.h"

#include <cmath>

#include "model/framework/model_options.h"
#include "model/operations/model_queries.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/queries/edge_queries.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/vm/view/view_interface.h"
#include "tools/single_pick.h"

namespace {

// Where the cursor's ray meets the plane; the plane's point for a ray along it.
SPAposition cursor_on_plane(IVMView* view, ToolPoint at, const SPAposition& on_plane, const SPAunit_vector& normal)
{
    // Without a view the caller's own point, the face's centroid, stands in for the cursor, so a
    // nearest corner is still found.
    if (view == nullptr)
        return on_plane;
    const vm_ray ray = view->GetPickRay(at.x, at.y);
    const SPAvector direction(ray.direction.x, ray.direction.y, ray.direction.z);
    const double along = direction % SPAvector(normal);
    if (std::fabs(along) < 1e-12)
        return on_plane;
    const SPAposition start(ray.origin.x, ray.origin.y, ray.origin.z);
    // With a start at z = 10, direction (0, 0, -1) and the plane z = 0 facing up, along is -1 and
    // the factor is -10 / -1 = 10, which lands on z = 0. The direction need not have unit length.
    return start + (((on_plane - start) % SPAvector(normal)) / along) * direction;
}

}  // namespace

bool pick_planar_face(vm_qvl_single_pick& pick, IVMView* view, ToolPoint at, ReferenceDimensionPick& out)
{
    ENTITY* found = pick.PickFaceAt(at);
    if (found == nullptr || !is_FACE(found))
        return false;
    auto* face = static_cast<FACE*>(found);
    double area = 0.0;
    SPAposition centroid;
    SPAunit_vector local_normal;
    if (!planar_face_properties(face, area, centroid, local_normal))
        return false;
    // The face's centroid and normal come in its body's space, while the ray and the corners are
    // in model space.
    const SPAtransf T = get_owner_body_transf(face);
    const SPAunit_vector normal = normalise(SPAvector(local_normal) * T);
    ENTITY_LIST vertices;
    // A disc bounded by one closed circle has fewer than three vertices and is refused here.
    if (!api_get_vertices(face, vertices).ok() || vertices.count() < 3 || is_zero(normal))
        return false;
    std::vector<SPAposition> corners;
    for (ENTITY* v : vertices)
        corners.push_back(get_vertex_model_position(static_cast<VERTEX*>(v)));
    const SPAposition cursor = cursor_on_plane(view, at, centroid * T, normal);
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < corners.size(); ++i)
        if ((corners[i] - cursor).len() < (corners[nearest] - cursor).len())
            nearest = i;
    // The two corners that span the widest triangle with the nearest one, so
    // that the three fix the plane as firmly as the face allows.
    const SPAposition P = corners[nearest];
    double widest = 0.0;
    std::size_t b = 0, c = 0;
    for (std::size_t i = 0; i < corners.size(); ++i)
        for (std::size_t j = i + 1; j < corners.size(); ++j) {
            if (i == nearest || j == nearest)
                continue;
            // Twice the area of the triangle. In a 4 by 3 rectangle each pair gives 12, so the
            // margin in the next test keeps the first pair instead of letting rounding choose.
            const double spanned = ((corners[i] - P) * (corners[j] - P)).len();
            if (spanned > widest * (1.0 + 1e-9) + SPAresabs * SPAresabs) {
                widest = spanned;
                b = i;
                c = j;
            }
        }
    // Nothing wider than the tolerance was found: the corners lie on one line or coincide, and b
    // and c are not usable.
    if (widest <= SPAresabs * SPAresabs)
        return false;
    // Swapping the two corners turns the sign of the cross product, so the three points run around
    // the outward normal.
    if (((corners[b] - P) * (corners[c] - P)) % SPAvector(normal) < 0.0)
        std::swap(b, c);
    out = ReferenceDimensionPick{};
    out.entity = face;
    out.position = P;
    out.second = corners[b];
    out.third = corners[c];
    out.direction = normal;
    return true;
}

bool pick_straight_edge(vm_qvl_single_pick& pick, ToolPoint at, ReferenceDimensionPick& out)
{
    ENTITY* found = pick.PickEdgeAt(at);
    if (found == nullptr || !is_EDGE(found))
        return false;
    auto* edge = static_cast<EDGE*>(found);
    // The curve has to be there before its straightness can be tested.
    if (edge->geometry() == nullptr ||
        !is_edge_straight(edge, current_edge_tolerance_options().spline_curve_tolerance, true))
        return false;
    const SPAposition start = get_vertex_model_position(edge->start());
    const SPAposition end = get_vertex_model_position(edge->end());
    // Coinciding ends would leave no direction to normalise below.
    if (is_equal(start, end))
        return false;
    out = ReferenceDimensionPick{};
    out.entity = edge;
    out.position = start;
    out.second = end;
    out.third = start + 0.5 * (end - start);
    out.direction = normalise(end - start);
    return true;
}

std::vector<FaceStraightEdge> straight_edges_of(FACE* face)
{
    std::vector<FaceStraightEdge> straight;
    ENTITY_LIST edges;
    if (face == nullptr || !api_get_edges(face, edges).ok())
        return straight;
    // The same tolerance as in pick_straight_edge, so both agree on which edges are straight.
    const double tolerance = current_edge_tolerance_options().spline_curve_tolerance;
    for (ENTITY* e : edges) {
        auto* edge = static_cast<EDGE*>(e);
        if (edge->geometry() == nullptr || !is_edge_straight(edge, tolerance, true))
            continue;
        FaceStraightEdge item{edge, get_vertex_model_position(edge->start()), get_vertex_model_position(edge->end())};
        if (!is_equal(item.start, item.end))
            straight.push_back(item);
    }
    return straight;
}
