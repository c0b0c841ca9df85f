/*
 * Splits a face along a line of constant u or v on its surface. The request is first turned into
 * an absolute parameter, then the line is sampled as points across the face's extent in the other
 * direction. The points become one edge (straight, circular or interpolated), which is imprinted
 * on the body that owns the face. The range helpers and the sampling must agree on split_u: when
 * it is set, u is held fixed and v runs along the line.
 */
#include "platform/kernel/modeling/slicing.h"

#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bridge/occ_convert.h"
#include "platform/kernel/geometry/surface.h"
#include "platform/kernel/modeling/imprint_curves.h"
#include "platform/kernel/modeling/topology_walk.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"

#include <Standard_Failure.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GC_MakeCircle.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <Geom_Circle.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TopoDS_Edge.hxx>
#include <gp_Circ.hxx>
#include <gp_Lin.hxx>

#include <algorithm>
#include <cmath>

namespace {

// The face's extent along the other parameter, from its vertices (with a
// margin: curve parts off the face do not split it); a periodic direction
// runs its whole period.
SPAinterval other_range(FACE* face, const surface& s, bool split_u, bool& full_period)
{
    const double period = split_u ? s.param_period_v() : s.param_period_u();
    full_period = period > 0;
    const SPAinterval whole = split_u ? s.param_range_v() : s.param_range_u();
    // Exactly one period is covered, without a margin, so the last sample falls on the first and
    // the caller can treat the line as closed.
    if (full_period)
        return SPAinterval(whole.start_pt(), whole.start_pt() + period);
    ENTITY_LIST vertices;
    get_vertices(face, vertices);
    // These inverted start values survive only if the face has no vertices, which the test of lo
    // against hi below detects.
    double lo = 1e300, hi = -1e300;
    for (ENTITY* v : vertices) {
        const SPApar_pos uv = s.param(static_cast<VERTEX*>(v)->position());
        const double t = split_u ? uv.v : uv.u;
        lo = std::min(lo, t);
        hi = std::max(hi, t);
    }
    if (lo > hi)
        sys_error(KERN_BAD_ARGUMENT, "the face has no vertices to bound the split line");
    // The margin is at least 1e-3, so vertices that share one parameter still give a line with
    // some length. Vertices at 0 and 20 give the range -2 to 22.
    const double margin = std::max((hi - lo) * 0.1, 1e-3);
    return SPAinterval(lo - margin, hi + margin);
}

// The face's extent in the split direction, which turns a fraction into a parameter. Unlike
// other_range it adds no margin, because fractions 0 and 1 have to land on the outermost vertices.
SPAinterval own_range(FACE* face, const surface& s, bool split_u)
{
    const double period = split_u ? s.param_period_u() : s.param_period_v();
    ENTITY_LIST vertices;
    get_vertices(face, vertices);
    double lo = 1e300, hi = -1e300;
    for (ENTITY* v : vertices) {
        const SPApar_pos uv = s.param(static_cast<VERTEX*>(v)->position());
        const double t = split_u ? uv.u : uv.v;
        lo = std::min(lo, t);
        hi = std::max(hi, t);
    }
    // A face closed round a periodic direction (its vertices at one
    // parameter, the seam) spans the whole period from there.
    if (period > 0 && hi - lo < SPAresnor)
        hi = lo + period;
    return SPAinterval(lo, hi);
}

// The parameter line through the samples: a line, a circle or arc, or an
// interpolating curve.
TopoDS_Edge line_through(const std::vector<SPAposition>& pts, bool closed)
{
    // With 33 samples these are numbers 0, 16 and 32. On a closed line a and b coincide, so
    // straight starts out false and the && below keeps gp_Dir from being built on a zero vector,
    // which would throw.
    const gp_Pnt a = occ_point(pts.front()), m = occ_point(pts[pts.size() / 2]), b = occ_point(pts.back());
    const gp_Vec ab(a, b);
    bool straight = ab.Magnitude() > SPAresabs;
    for (const SPAposition& p : pts)
        straight = straight && gp_Lin(a, gp_Dir(ab)).Distance(occ_point(p)) < SPAresabs;
    if (straight)
        return BRepBuilderAPI_MakeEdge(a, b);
    // Samples 0, 8 and 16 define the circle because they stay apart on a closed line, where the
    // last sample repeats the first. The circle is used only if every sample lies on it within
    // SPAresabs.
    const gp_Pnt q = occ_point(pts[pts.size() / 4]);
    GC_MakeCircle circle(occ_point(pts.front()), q, m);
    if (circle.IsDone()) {
        bool round = true;
        for (const SPAposition& p : pts)
            round = round && std::abs(circle.Value()->Circ().Distance(occ_point(p))) < SPAresabs;
        if (round) {
            // A closed line has no separate end point to build an arc from, so it takes the full
            // circle.
            if (closed)
                return BRepBuilderAPI_MakeEdge(circle.Value());
            return BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(a, m, b).Value());
        }
    }
    // Samples past the end of a bounded surface all land on its edge: the
    // interpolation takes each distinct point once (coincident points make
    // it throw).
    std::vector<gp_Pnt> distinct;
    // A closed line leaves out its last sample, since a periodic interpolation returns to the
    // first point by itself: 32 of 33 samples are considered.
    for (std::size_t i = 0; i + (closed ? 1 : 0) < pts.size(); ++i)
        if (distinct.empty() || distinct.back().Distance(occ_point(pts[i])) > SPAresabs)
            distinct.push_back(occ_point(pts[i]));
    if (distinct.size() < 2)
        sys_error(API_FAILED, "split face failed: the parameter line cannot be built");
    Handle(TColgp_HArray1OfPnt) arr = new TColgp_HArray1OfPnt(1, static_cast<int>(distinct.size()));
    for (int i = arr->Lower(); i <= arr->Upper(); ++i)
        arr->SetValue(i, distinct[static_cast<std::size_t>(i - 1)]);
    try {
        GeomAPI_Interpolate interp(arr, closed, SPAresabs);
        interp.Perform();
        if (interp.IsDone())
            return BRepBuilderAPI_MakeEdge(interp.Curve());
    } catch (const Standard_Failure&) {
        // Reported below like any other interpolation that did not succeed.
    }
    sys_error(API_FAILED, "split face failed: the parameter line cannot be built");
}

}  // namespace

outcome api_split_face(FACE* face, bool split_u, bool fraction, double parameter, AcisOptions*)
{
    return api_run([&] {
        BODY* body = is_FACE(face) ? owning_body(face) : nullptr;
        if (body == nullptr || face->geometry() == nullptr)
            sys_error(KERN_BAD_ARGUMENT, "split face needs a face of a body");
        const surface& s = face->geometry()->equation();
        if (fraction) {
            const SPAinterval r = own_range(face, s, split_u);
            // Fractions are not clamped: on a range of 2 to 10, 0.25 gives 4 and 1.5 gives 14,
            // beyond the vertices.
            parameter = r.start_pt() + parameter * (r.end_pt() - r.start_pt());
        }
        bool closed = false;
        const SPAinterval range = other_range(face, s, split_u, closed);
        const int samples = 33;
        std::vector<SPAposition> pts;
        for (int i = 0; i < samples; ++i) {
            // The product is already a double when it is divided, so 32 equal steps run from one
            // end of the range to the other.
            const double t = range.start_pt() + (range.end_pt() - range.start_pt()) * i / (samples - 1);
            pts.push_back(s.eval_position(split_u ? SPApar_pos(parameter, t) : SPApar_pos(t, parameter)));
        }
        auto edge = occ_hold(line_through(pts, closed));
        // A result of zero or less is turned into a failure, so a line that misses is not reported
        // as a successful split.
        if (imprint_curves(body, edge, "split face") <= 0)
            sys_error(API_FAILED, "split face failed: the parameter line does not cross the face");
    });
}
