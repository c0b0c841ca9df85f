// Speed of the transition and spiral builders.
//
// SlantedRoundTransition/k: No10 with inside sizes (measure 2, two layout
// passes), the dialog's defaults (200 × 150, R 5, D 100, H 150, turned 45,
// sloped 15, t 2, corner splits) scaled by k/2: 0.5, 1 and 2 times. Goal:
// under 0.5 s at the defaults, about the same at every scale.
// SpiralFlight/n: a flight of n turns (in 30, out 80, pitch 30, t 2).
// Goal: 20 turns under 2 s, growing linearly.
// TaperedSpiralFlight/n: the same between cones (in 40 → 20, out 100 →
// 140 over n turns of pitch 40), each turn cut by both cones.

#include "bench_pipe_document.h"
#include "pipes/pipe_entities.h"
#include "pipes/transition_builders.h"
#include "platform/kernel/entity/entity.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void SlantedRoundTransition(benchmark::State& state)
{
    BenchPipeDocument document;
    const double k = static_cast<double>(state.range(0)) / 2.0;
    const pipes::RectangleSplitFlags corners{true, false, true, false, true, false, true, false};
    for (auto _ : state) {
        const bool built = pipes::CreatePipeObject10(200 * k, 150 * k, 5 * k, 100 * k, 0, 0, 150 * k, 45, 15, 2,
                                                     corners, 2);
        if (!built)
            state.SkipWithError("the transition was not built");
        state.PauseTiming();
        document.erase_pipes();
        state.ResumeTiming();
    }
}
BENCHMARK(SlantedRoundTransition)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

void SpiralFlight(benchmark::State& state)
{
    BenchPipeDocument document;
    const double turns = static_cast<double>(state.range(0));
    for (auto _ : state) {
        const bool built = pipes::CreatePipeObjectSpiral(30, 80, 30, 80, 30, 2, 30 * turns);
        if (!built)
            state.SkipWithError("the flight was not built");
        state.PauseTiming();
        document.erase_pipes();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(SpiralFlight)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond)->Complexity();

void TaperedSpiralFlight(benchmark::State& state)
{
    BenchPipeDocument document;
    const double turns = static_cast<double>(state.range(0));
    for (auto _ : state) {
        const bool built = pipes::CreatePipeObjectSpiral(40, 100, 20, 140, 40, 2, 40 * turns);
        if (!built)
            state.SkipWithError("the flight was not built");
        state.PauseTiming();
        document.erase_pipes();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(TaperedSpiralFlight)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
