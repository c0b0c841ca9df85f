// Tracing the two iso-lines through a point of a B-spline face of n x n
// control points (a cylinder-like sheet), at three sizes.

#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/kernel/geometry/spline.h"
#include "platform/services/settings_profile.h"
#include "unfold/geometry/ge_spline_surface.h"
#include "unfold/geometry/ge_tolerances.h"

namespace {

// Degree 3 in both directions: a sheet curved in u (half a cylinder of
// radius 50, approximately), straight in v, 100 long.
spline curved_sheet(int n)
{
    bs3_surface_data d;
    d.degree_u = d.degree_v = 3;
    d.num_u = d.num_v = n;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const double a = 3.14159 * i / (n - 1);
            d.ctrlpts.emplace_back(50.0 * std::cos(a), 50.0 * std::sin(a), 100.0 * j / (n - 1));
        }
    const auto knots = [n] {
        std::vector<double> k(4, 0.0);
        for (int i = 1; i < n - 3; ++i)
            k.push_back(double(i) / (n - 3));
        k.insert(k.end(), 4, 1.0);
        return k;
    };
    d.knots_u = knots();
    d.knots_v = knots();
    return spline(bs3_surface_from_ctrlpts(d));
}

void BM_IsoLinesThroughPoint(benchmark::State& state)
{
    services::ScopedTestProfile profile;
    const GeToleranceScope run;
    const spline s = curved_sheet(static_cast<int>(state.range(0)));
    GeSplineSurface face;
    face.SetSpline(&s, false);
    const GePoint4 start = face.EvaluatePosition(0.5, 0.5);
    const GeSplineSurface::TraceTolerances tol{1e-8, 0.05, 5.0, 5.0};
    GePointArray u_line, v_line;
    bool reached[4];
    for (auto _ : state) {
        face.GetIsoLinesThroughPoint(start, 1.0, 1.0, tol, u_line, v_line, reached, 1e-3);
        benchmark::DoNotOptimize(u_line.GetSize() + v_line.GetSize());
    }
    state.counters["points"] = u_line.GetSize() + v_line.GetSize();
}
BENCHMARK(BM_IsoLinesThroughPoint)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
