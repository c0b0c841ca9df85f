// Speed of the transition builders.
//
// RoundedDuct/n: the rectangle-to-rectangle dialog's defaults (bottom
// 300 x 400, top 150 x 250, radii 20, H 150, t 2) with n of the eight
// pieces split (0, 4, 8). Goal: eight splits under 0.5 s.

#include "bench_pipe_document.h"
#include "pipes/pipe_entities.h"
#include "pipes/rectangular_transition_builders.h"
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

}  // namespace
