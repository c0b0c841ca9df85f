// Checking a sketch profile for self-intersection, with 100, 500 and 2,000
// segments: a closed outline round a circle whose every other segment is an
// arc bulging outwards, so that lines meet lines, lines meet arcs and arcs
// meet arcs. No pair touches except neighbours, so every pair the boxes let
// through is classified. Goal: under 20 ms at 500 segments.

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "model/operations/sketch_profile_checks.h"

namespace {

SketchProfile outline_round_a_circle(int segments)
{
    SketchProfile profile;
    const double radius = 100.0;
    for (int i = 0; i < segments; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / segments;
        profile.P.emplace_back(radius * std::cos(angle), radius * std::sin(angle), 0.0);
    }
    for (int i = 0; i < segments; ++i) {
        const SPAposition& a = profile.P[i];
        const SPAposition& b = profile.P[(i + 1) % segments];
        const SPAposition middle = a + 0.5 * (b - a);
        if (i % 2 == 0) {
            profile.C.push_back(middle);
            profile.M.push_back(middle);
            profile.R.push_back(0.0);
            continue;
        }
        // An arc of twice the chord as radius, its centre on the inside.
        const double half = 0.5 * distance_to_point(a, b);
        const double arc_radius = 4.0 * half;
        const SPAunit_vector outwards(middle - SPAposition(0, 0, 0));
        const SPAposition centre = middle - std::sqrt(arc_radius * arc_radius - half * half) * outwards;
        profile.C.push_back(centre);
        profile.M.push_back(centre + arc_radius * outwards);
        profile.R.push_back(arc_radius);
    }
    return profile;
}

void BM_ProfileSelfIntersection(benchmark::State& state)
{
    const SketchProfile profile = outline_round_a_circle(static_cast<int>(state.range(0)));
    if (profile_self_intersects(profile))
        state.SkipWithError("the outline should not touch itself");
    for (auto _ : state)
        benchmark::DoNotOptimize(profile_self_intersects(profile));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ProfileSelfIntersection)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
