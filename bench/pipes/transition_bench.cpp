// Speed of the transition builders.
//
// RoundedDuct/n: the rectangle-to-rectangle dialog's defaults (bottom
// 300 x 400, top 150 x 250, radii 20, H 150, t 2) with n of the eight
// pieces split (0, 4, 8). Goal: eight splits under 0.5 s.
//
// Saddle/n: the saddle dialog's defaults (main pipe 300 x 500, top 100 at
// H 300, 250 from the left end, 30 degrees, t 2, unsplit) scaled by n/2
// (0.5, 1 and 2 times): the main pipe is split, thickened whole and
// cleaned.

#include "bench_pipe_document.h"
#include "pipes/pipe_entities.h"
#include "pipes/rectangular_transition_builders.h"
#include "pipes/transition_builders.h"
#include "platform/kernel/entity/entity.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

pipes::TransitionSplitFlags first_splits(long n)
{
    pipes::TransitionSplitFlags splits{};
    for (long i = 0; i < n && i < 8; ++i)
        splits[static_cast<std::size_t>(i)] = true;
    return splits;
}

void RoundedDuct(benchmark::State& state)
{
    BenchPipeDocument document;
    const pipes::TransitionSplitFlags splits = first_splits(state.range(0));
    for (auto _ : state) {
        const bool built = pipes::CreatePipeObjectRecRec(300, 400, 20, 150, 250, 20, 0, 0, 150, 2, splits, 0);
        if (!built)
            state.SkipWithError("the duct was not built");
        state.PauseTiming();
        document.erase_pipes();
        state.ResumeTiming();
    }
}
BENCHMARK(RoundedDuct)->Arg(0)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

void Saddle(benchmark::State& state)
{
    BenchPipeDocument document;
    const double k = static_cast<double>(state.range(0)) / 2.0;
    for (auto _ : state) {
        const bool built =
            pipes::CreatePipeObject12(300 * k, 500 * k, 100 * k, 300 * k, 250 * k, 30, 2, pipes::RoundSplitFlags{}, 0);
        if (!built)
            state.SkipWithError("the saddle was not built");
        state.PauseTiming();
        document.erase_pipes();
        state.ResumeTiming();
    }
}
BENCHMARK(Saddle)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
