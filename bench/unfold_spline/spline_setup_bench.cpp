// The whole set-up of a spline face's development (sweep, middle layer
// offset along the normals, strip laid flat) on a twisted strip of 10, 40
// and 160 poles and on a quarter cylinder patch of radius 5, 20 and 80.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/services/settings_profile.h"
#include "spline_test_faces.h"
#include "unfold/spline/spline_development_setup.h"
#include "unfold/geometry/ge_spline_surface.h"
#include "unfold/geometry/ge_tolerances.h"

namespace {

void run_setup(benchmark::State& state, const spline& s)
{
    GeSplineSurface face;
    face.SetSpline(&s, false);
    const SplineMeasure measure = resolve_spline_measure(1, 2.0);
    int rulings = 0;
    for (auto _ : state) {
        SplineRulingStrip strip;
        std::string error;
        if (!set_up_ruling_strip(face, measure, {}, strip, error))
            state.SkipWithError(error.c_str());
        rulings = strip.strips.flat_first.GetSize();
    }
    state.counters["rulings"] = rulings;
}

void BM_SetUpTwistedStrip(benchmark::State& state)
{
    services::ScopedTestProfile profile;
    const GeToleranceScope run;
    run_setup(state, spline_test_faces::twisted_strip(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_SetUpTwistedStrip)->Arg(10)->Arg(40)->Arg(160)->Unit(benchmark::kMillisecond);

void BM_SetUpCylinderPatch(benchmark::State& state)
{
    services::ScopedTestProfile profile;
    const GeToleranceScope run;
    run_setup(state, spline_test_faces::cylinder_patch(static_cast<double>(state.range(0))));
}
BENCHMARK(BM_SetUpCylinderPatch)->Arg(5)->Arg(20)->Arg(80)->Unit(benchmark::kMillisecond);

}  // namespace
