// The closed development of a B-spline tube (r 10, 50 long, exactly round:
// spans rational quadratic arcs) through its ruling strip, cut open away
// from the surface's seam and laid out on the K-factor fibre, at 8, 16 and
// 32 spans round.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "cylinder_faces.h"
#include "compensation/compensation_table.h"
#include "options/options_compensation.h"
#include "platform/kernel/geometry/spline.h"
#include "platform/services/settings_profile.h"
#include "unfold/spline/cylinder_hand_on.h"
#include "unfold/geometry/ge_bounded_curve.h"
#include "unfold/geometry/ge_conical_surface.h"
#include "unfold/geometry/ge_plane_surface.h"
#include "unfold/geometry/ge_spline_surface.h"
#include "unfold/geometry/ge_tolerances.h"

namespace {

constexpr double pi = std::numbers::pi;

// The cylinder of the radius from z = 0 to height, closed in u, made of
// spans arcs of equal angle.
spline round_tube(double radius, double height, int spans)
{
    bs3_surface_data d;
    d.degree_u = 2;
    d.degree_v = 1;
    d.rational_u = d.rational_v = true;
    d.form_u = bs3_closed;
    d.num_u = 2 * spans + 1;
    d.num_v = 2;
    const double half = pi / spans;
    for (double z : {0.0, height})
        for (int i = 0; i <= 2 * spans; ++i) {
            const double a = half * i;
            const double reach = i % 2 == 1 ? radius / std::cos(half) : radius;
            d.ctrlpts.emplace_back(reach * std::cos(a), reach * std::sin(a), z);
            d.weights.push_back(i % 2 == 1 ? std::cos(half) : 1.0);
        }
    d.knots_u = {0, 0, 0};
    for (int k = 1; k < spans; ++k)
        d.knots_u.insert(d.knots_u.end(), {double(k), double(k)});
    d.knots_u.insert(d.knots_u.end(), {double(spans), double(spans), double(spans)});
    d.knots_v = {0, 0, 1, 1};
    return spline(bs3_surface_from_ctrlpts(d));
}

void BM_UnfoldClosedSplineTube(benchmark::State& state)
{
    services::ScopedTestProfile profile;
    const GeToleranceScope run;
    const double radius = 10.0, height = 50.0;
    const spline s = round_tube(radius, height, static_cast<int>(state.range(0)));
    GeSplineSurface face;
    face.SetSpline(&s, false);
    face.AddLoop(cylinder_faces::tube(radius, 0.0, height)->GetLoop(0)->CloneLoop());
    compensation::CompensationTable k_factor;  // the constant K = 0.5
    k_factor.SetMethod(compensation_constant);
    k_factor.SetConstantKFactor(50);
    SplineDevelopmentRequest request;
    request.thickness = 2.0;
    request.measure_side = 1;
    request.reference_given = true;
    request.reference_point = cylinder_faces::on_cylinder(radius, 1.0, height / 2.0);
    request.compensation = &k_factor;
    double width = 0.0;
    for (auto _ : state) {
        SplineDevelopment developed;
        if (!face.Unfold(request, developed)) {
            state.SkipWithError(face.GetErrorText().c_str());
            break;
        }
        GePoint4 low, high;
        developed.flat->GetLoop(0)->GetBoundingBox(low, high);
        width = std::max(high.x - low.x, high.y - low.y);
    }
    state.counters["width"] = width;
}
BENCHMARK(BM_UnfoldClosedSplineTube)->Arg(8)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

}  // namespace
