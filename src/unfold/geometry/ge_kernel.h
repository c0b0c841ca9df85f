#pragma once
// The kernel calls of the Ge model that the kernel does not offer as they
// are: the owner transform of an edge, the B-spline data of a spline edge in
// the form the spline curve evaluates, edge sampling and the straightness
// and sweep checks on edges. Plain kernel types only.

#include <vector>

#include "platform/kernel/geometry/bs3_curve.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/math/spa_vector.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/queries/edge_queries.h"

class EDGE;
class ENTITY;
class FACE;
class GePoint4;
class GeVector3;

namespace ge_kernel {

// The transform of the body that owns the entity (the kernel layer's
// get_owner_body_transf, under the name the Ge model uses).
inline SPAtransf get_owner_transform(const ENTITY* entity) { return get_owner_body_transf(entity); }

// The B-spline data as the spline curve keeps it: the knot vector without
// its first and last value (so the spans of the standard algorithms index it
// directly), t0 and t1 the first and last knot of the full vector.
struct BsplineData {
    int degree = 0;
    bool rational = false;
    std::vector<SPAposition> control_points;
    std::vector<double> weights;  // one per control point, rational only
    std::vector<double> knots;    // full vector minus its two ends
    double t0 = 0.0;
    double t1 = 0.0;
};
// False for a null curve or data that does not fit together.
bool read_bspline(bs3_curve bs, BsplineData& data);

// The kernel layer's edge queries, under the names the Ge model uses.
inline void sample_edge_points(const ENTITY* entity, int count, std::vector<SPAposition>& points)
{
    ::sample_edge_points(entity, count, points);
}
inline bool is_edge_straight(EDGE* edge, double tol, bool check_splines)
{
    return ::is_edge_straight(edge, tol, check_splines);
}
inline bool is_edge_sweepable(ENTITY* entity) { return can_sweep_edge(entity); }

// The reference point and normal of a cone face, carried by t: the start of
// the first edge (in listing order) that does not start on the axis, with
// the cone's normal there turned towards the axis whatever the face's sense.
// False, outputs untouched, when the face is no cone, its edges cannot be
// listed or every edge starts on the axis.
bool cone_face_reference(FACE* face, const SPAtransf& t, GePoint4& point, GeVector3& normal);

}  // namespace ge_kernel
