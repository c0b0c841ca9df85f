// The ruling sweep and the strip development of a twisted ruled strip of
// 10, 40 and 160 poles across (about as many rulings) and of a quarter
// cylinder patch, and the development alone of the pair list found.

#include <benchmark/benchmark.h>

#include "platform/services/settings_profile.h"
#include "spline_test_faces.h"
#include "unfold/spline/ruling_strip.h"
#include "unfold/spline/ruling_sweep.h"
#include "unfold/geometry/ge_spline_surface.h"
#include "unfold/geometry/ge_tolerances.h"

namespace {

void BM_SweepAndDevelopTwistedStrip(benchmark::State& state)
{
    services::ScopedTestProfile profile;
    const GeToleranceScope run;
    const spline s = spline_test_faces::twisted_strip(static_cast<int>(state.range(0)));
    GeSplineSurface face;
    face.SetSpline(&s, false);
    int pairs_found = 0;
    for (auto _ : state) {
        GePointArray pairs;
        int count = 0;
        if (!find_rulings_along_u(face, pairs, count))
            state.SkipWithError("sweep failed");
        bool zero_inside = false;
        benchmark::DoNotOptimize(develop_rulings_into_plane(pairs, zero_inside));
        pairs_found = count;
    }
    state.counters["pairs"] = pairs_found;
}
BENCHMARK(BM_SweepAndDevelopTwistedStrip)->Arg(10)->Arg(40)->Arg(160)->Unit(benchmark::kMillisecond);

// A 90 degree bend given as a B-spline cylinder patch of radius 5, 20 and
// 80: the rulings grow with the radius only through the fixed 0.1 rad pieces.
void BM_SweepAndDevelopCylinderPatch(benchmark::State& state)
{
    services::ScopedTestProfile profile;
    const GeToleranceScope run;
    const spline s = spline_test_faces::cylinder_patch(static_cast<double>(state.range(0)));
    GeSplineSurface face;
    face.SetSpline(&s, false);
    int pairs_found = 0;
    for (auto _ : state) {
        GePointArray pairs;
        int count = 0;
        if (!find_rulings_along_v(face, pairs, count))
            state.SkipWithError("sweep failed");
        bool zero_inside = false;
        benchmark::DoNotOptimize(develop_rulings_into_plane(pairs, zero_inside));
        pairs_found = count;
    }
    state.counters["pairs"] = pairs_found;
}
BENCHMARK(BM_SweepAndDevelopCylinderPatch)->Arg(5)->Arg(20)->Arg(80)->Unit(benchmark::kMillisecond);

void BM_DevelopStripOnly(benchmark::State& state)
{
    services::ScopedTestProfile profile;
    const GeToleranceScope run;
    const spline s = spline_test_faces::twisted_strip(static_cast<int>(state.range(0)));
    GeSplineSurface face;
    face.SetSpline(&s, false);
    GePointArray pairs;
    int count = 0;
    find_rulings_along_u(face, pairs, count);
    for (auto _ : state) {
        bool zero_inside = false;
        benchmark::DoNotOptimize(develop_rulings_into_plane(pairs, zero_inside));
    }
}
BENCHMARK(BM_DevelopStripOnly)->Arg(10)->Arg(40)->Arg(160)->Unit(benchmark::kMicrosecond);

}  // namespace
