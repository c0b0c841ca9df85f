/*
 * Reads kernel geometry into the forms the Ge model works with: spline data checked for consistent
 * sizes, and a point with a normal that stands for a cone face. The two functions share no state.
 * Each builds its result in locals and writes its outputs only on success, so the caller's values
 * survive a failure.
 */
#include "unfold/geometry/ge_kernel.h"

#include <cmath>

#include "platform/kernel/geometry/ellipse.h"
#include "platform/kernel/geometry/intcurve.h"
#include "platform/kernel/modeling/sweeping.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/transform.h"
#include "platform/kernel/geometry/cone.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_line.h"
#include "unfold/geometry/ge_point4.h"

namespace ge_kernel {

bool read_bspline(bs3_curve bs, BsplineData& data)
{
    if (bs == nullptr)
        return false;
    BsplineData d;
    d.degree = bs3_curve_degree(bs);
    d.rational = bs3_curve_rational(bs);
    d.control_points = bs3_curve_control_points(bs);
    d.weights = bs3_curve_weights(bs);
    const std::vector<double> full = bs3_curve_knots(bs);
    const std::size_t n = d.control_points.size();
    // A spline needs at least degree + 1 control points and exactly n + degree + 1 knots: degree 3
    // with 4 points takes 8 knots, of which 6 are stored below. Passing this test also guarantees
    // that full has a front and a back to read and drop.
    if (d.degree < 1 || n < static_cast<std::size_t>(d.degree) + 1 ||
        full.size() != n + static_cast<std::size_t>(d.degree) + 1)
        return false;
    if (d.rational && d.weights.size() != n)
        return false;
    d.t0 = full.front();
    d.t1 = full.back();
    d.knots.assign(full.begin() + 1, full.end() - 1);
    data = std::move(d);
    return true;
}

bool cone_face_reference(FACE* face, const SPAtransf& t, GePoint4& point, GeVector3& normal)
{
    if (face == nullptr || face->geometry() == nullptr || !is_CONE(face->geometry()))
        return false;
    const cone& c = static_cast<const CONE*>(face->geometry())->def();
    const GePoint4 centre(c.base.centre * t);
    const GeVector3 axis(SPAvector(c.base.normal) * t);
    const GeLine axis_line(centre, centre.AddVector(axis));
    ENTITY_LIST edges;
    if (!api_get_edges(face, edges).ok())
        return false;
    for (ENTITY* e : edges) {
        if (!is_EDGE(e))
            continue;
        const SPAposition model_start = static_cast<const EDGE*>(e)->start_pos();
        const GePoint4 s(model_start * t);
        GePoint4 foot;
        axis_line.ProjectPoint(s, foot);
        // From a point on the axis there is no direction towards it, so the next edge is tried.
        if (foot.AsVector().IsEqual(s, 1e-7))
            continue;
        // The cone is defined in model coordinates, so its normal is evaluated at the
        // untransformed start and only then carried by t.
        GeVector3 n(SPAvector(c.eval_normal(c.param(model_start))) * t);
        const GeVector3 towards_axis = foot.Subtract(s).Normalized();
        if (towards_axis.GetAngle(n, 1e-8) >= ge::half_pi)
            n = n.Negated();
        point = s;
        normal = n;
        return true;
    }
    return false;
}

}  // namespace ge_kernel
