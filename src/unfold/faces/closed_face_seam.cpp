/*
 * Decides whether a cone or spline face wraps round onto itself and, if so, yields one point of
 * its seam. find_closed_face_seam first turns away faces whose surface is open in both directions.
 * A cone face is then judged by a trial development, a spline face by its edges alone. Either way
 * the point is computed in the body's own coordinates and moved to world by the owner transform as
 * the last step.
 */
#include "unfold/faces/closed_face_seam.h"

#include <memory>
#include <vector>

#include "options/options_unfolder.h"
#include "platform/kernel/geometry/cone.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/geometry/surface.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "unfold/faces/edge_predicates.h"
#include "unfold/faces/face_surface.h"
#include "unfold/faces/face_queries.h"
#include "unfold/faces/unfolder_settings.h"
#include "unfold/geometry/ge_conical_surface.h"
#include "unfold/geometry/ge_line.h"
#include "unfold/geometry/ge_plane_surface.h"

namespace {

std::vector<EDGE*> edges_of(FACE* face, bool& ok)
{
    // ok reports whether the kernel call succeeded; the caller must test it before trusting the
    // list, because an empty list alone does not tell failure from a face without edges.
    ENTITY_LIST list;
    ok = api_get_edges(face, list).ok();
    std::vector<EDGE*> edges;
    for (ENTITY* e : list)
        if (is_EDGE(e))
            edges.push_back(static_cast<EDGE*>(e));
    return edges;
}

int count_equal(const std::vector<SPAposition>& positions, const SPAposition& p)
{
    int n = 0;
    for (const SPAposition& q : positions)
        if (is_equal(p, q))
            ++n;
    return n;
}

// Two straight edges on one line (the seam stored twice), or a straight
// edge whose end is used an odd number of times.
bool spline_face_has_seam(FACE* face)
{
    bool ok = false;
    const std::vector<EDGE*> edges = edges_of(face, ok);
    if (!ok)
        return false;
    const double tol = unfolder_settings().GetSplineCurveTol();
    std::vector<bool> straight;
    for (EDGE* e : edges)
        straight.push_back(is_edge_straight(e, tol));
    for (std::size_t i = 0; i < edges.size(); ++i) {
        if (!straight[i])
            continue;
        const GeLine a(edges[i]);
        for (std::size_t j = i + 1; j < edges.size(); ++j) {
            const GeLine b(edges[j]);
            if (straight[j] && a.IsOverlapping(&b, 1e-5))
                return true;
        }
    }
    // Ends are compared by position, not by vertex, so every edge adds two entries, and a closed
    // edge adds its one point twice.
    std::vector<SPAposition> ends;
    for (EDGE* e : edges) {
        ends.push_back(e->start_pos());
        ends.push_back(e->end_pos());
    }
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const EDGE* e = edges[i];
        if (!straight[i] || is_equal(e->start_pos(), e->end_pos()))
            continue;
        // In a four-sided patch each corner is used twice, which is even. A seam listed once
        // between two closed rims meets each rim at a point used 2 + 1 = 3 times, which is odd.
        if (count_equal(ends, e->start_pos()) % 2 != 0 || count_equal(ends, e->end_pos()) % 2 != 0)
            return true;
    }
    return false;
}

// A coarse development of the cone face tells whether it goes all the way
// round; the seam is then the cone's line at parameter 0. Whether the face
// closes does not depend on where its neutral fibre lies, so the query
// develops it with no compensation (K = 1).
bool cone_face_has_seam(FACE* face, SPAposition& seam)
{
    std::unique_ptr<GeSurface> converted;
    if (!CreateGeSurfaceFromFace(face, converted, false))
        return false;
    const auto* cone_surface = dynamic_cast<const GeConicalSurface*>(converted.get());
    if (cone_surface == nullptr)
        return false;
    const GePointArray ends = cone_surface->GetCurveEndPoints(true, 1e-7);
    GePointArray mapped, pair, mapped_pair;
    GeVector3 pair_direction;
    bool full_turn = false;
    double sweep = 0.0;
    // Only full_turn is read afterwards; the other results are there because the call needs
    // somewhere to put them.
    cone_surface->Unfold(ends, mapped, pair, mapped_pair, pair_direction, nullptr, 0.01, 3, GePoint4(), true, full_turn,
                         sweep);
    if (!full_turn)
        return false;
    // Centre plus major axis is the base ellipse at parameter 0: centre (0,0,0) and axis (5,0,0)
    // give (5,0,0) before the transform.
    const ellipse& base = static_cast<const CONE*>(face->geometry())->def().base;
    seam = (base.centre + base.major_axis) * get_owner_transform(face);
    return true;
}

}  // namespace

bool find_closed_face_seam(FACE* face, SPAposition& seam)
{
    if (face == nullptr || face->geometry() == nullptr)
        return false;
    const SURFACE* geometry = face->geometry();
    if (!is_SPLINE(geometry) && !is_CONE(geometry))
        return false;
    // A closed surface is necessary but not sufficient, since the face may cover only part of it;
    // hence the face tests below.
    const surface& s = geometry->equation();
    if (!s.closed_u() && !s.closed_v())
        return false;
    if (is_CONE(geometry))
        return cone_face_has_seam(face, seam);
    if (!spline_face_has_seam(face))
        return false;
    seam = s.eval_position(SPApar_pos(s.param_range_u().start_pt(), s.param_range_v().start_pt())) *
           get_owner_transform(face);
    return true;
}
