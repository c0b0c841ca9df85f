#pragma once

#include <functional>

#include "platform/kernel/math/spa_interval.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_transf.h"

class curve;
class surface;

// Numerical helpers shared by the curve and surface classes.
namespace geometry_numerics {

// The integral of f over [a, b] by adaptive Gauss-Legendre quadrature,
// refined until successive estimates agree to rel_tol (relative to the
// integral's size).
double integrate(const std::function<double(double)>& f, double a, double b, double rel_tol = 1e-13);

// Newton steps for the foot of the perpendicular from p, starting at t;
// stays inside range when the range is bounded.
double refine_curve_param(const curve& c, const SPAposition& p, double t, const SPAinterval& range);

// Position, first derivatives [2] and second derivatives [3] at uv.
using surface_evaluator = std::function<void(const SPApar_pos&, SPAposition&, SPAvector*, SPAvector*)>;

// Newton steps for the foot of the perpendicular from p on a surface,
// starting at uv; a range that is not periodic clamps.
SPApar_pos refine_surface_param(const surface_evaluator& eval, const SPAinterval& range_u, bool periodic_u,
                                const SPAinterval& range_v, bool periodic_v, const SPAposition& p, SPApar_pos uv);
SPApar_pos refine_surface_param(const surface& s, const SPAposition& p, SPApar_pos uv);

// Moves t into [range.start, range.start + period) by whole periods.
double wrap_periodic(double t, const SPAinterval& range, double period);

// The parts of a transform that keeps shapes similar: the uniform scale
// (positive) and whether it mirrors. False for a shear or a collapse.
bool similarity_parts(const SPAtransf& t, double& scale, bool& reflect);

}  // namespace geometry_numerics
