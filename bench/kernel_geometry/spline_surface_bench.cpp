/*
 * Times evaluation and inversion on one bicubic spline surface. Each benchmark builds the same
 * surface and a table of 256 parameter pairs before its loop, then steps through the table with a
 * wrapping index, so one iteration is one query. The inversion runs first turn the pairs into
 * points, on the surface or shifted along the normal, and time only the way back from point to
 * parameters.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/kernel/geometry/spline.h"

namespace {

// A bicubic 8 x 8 patch over 100 x 100 with a gentle wave in z.
spline make_wave()
{
    bs3_surface_data d;
    d.degree_u = d.degree_v = 3;
    d.num_u = d.num_v = 8;
    // i, the u index, runs fastest in the control point list. i = 7 lands on x = 100, the patch's
    // far edge.
    for (int j = 0; j < d.num_v; ++j)
        for (int i = 0; i < d.num_u; ++i)
            d.ctrlpts.emplace_back(i * 100.0 / 7, j * 100.0 / 7, 10.0 * std::sin(i * 0.9) * std::cos(j * 0.7));
    // Each end knot appears 3 times, the degree, and not degree + 1 times. That makes 8 + 3 - 1 =
    // 10 knots per direction for 8 control points.
    d.knots_u = d.knots_v = {0, 0, 0, 0.2, 0.4, 0.6, 0.8, 1, 1, 1};
    return spline(bs3_surface_from_ctrlpts(d));
}

// The fractional parts of multiples of two irrational-like steps spread over [0, 1) without a grid
// pattern: i = 2 gives (0.236068, 0.828428). The sequence is the same on every run.
std::vector<SPApar_pos> sample_params(int n)
{
    std::vector<SPApar_pos> params;
    for (int i = 0; i < n; ++i)
        params.emplace_back(std::fmod(i * 0.618034, 1.0), std::fmod(i * 0.414214, 1.0));
    return params;
}

void BM_SplineEvalSecondDerivatives(benchmark::State& state)
{
    const spline s = make_wave();
    const auto params = sample_params(256);
    size_t k = 0;
    for (auto _ : state) {
        SPAposition pos;
        SPAvector d1[2], d2[3];
        s.eval(params[k++ % params.size()], pos, d1, d2);
        benchmark::DoNotOptimize(pos);
        benchmark::DoNotOptimize(d2);
    }
}
BENCHMARK(BM_SplineEvalSecondDerivatives);

void BM_SplineEvalNormal(benchmark::State& state)
{
    const spline s = make_wave();
    const auto params = sample_params(256);
    size_t k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(s.eval_normal(params[k++ % params.size()]));
}
BENCHMARK(BM_SplineEvalNormal);

// Points on the surface: the common case of finding a face point's parameters.
void BM_SplineInvertOnSurface(benchmark::State& state)
{
    const spline s = make_wave();
    std::vector<SPAposition> points;
    for (const SPApar_pos& uv : sample_params(256))
        points.push_back(s.eval_position(uv));
    size_t k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(s.param(points[k++ % points.size()]));
}
BENCHMARK(BM_SplineInvertOnSurface);

// Points 2 mm off the surface along its normal.
void BM_SplineInvertOffSurface(benchmark::State& state)
{
    const spline s = make_wave();
    std::vector<SPAposition> points;
    for (const SPApar_pos& uv : sample_params(256))
        points.push_back(s.eval_position(uv) + 2.0 * s.eval_normal(uv));
    size_t k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(s.param(points[k++ % points.size()]));
}
BENCHMARK(BM_SplineInvertOffSurface);

}  // namespace
