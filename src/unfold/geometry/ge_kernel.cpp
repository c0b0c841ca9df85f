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

}  // namespace ge_kernel
