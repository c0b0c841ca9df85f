// Speed of the pipe through reference points.
//
// ReferencePointsPipe/n: a zigzag of n points, each 200 along x and 200
// across y from the one before (a right-angled turn at every inner point),
// D 100 outside, t 2: n - 1 mitred legs thickened into one pipe. Goal: 50
// points (the limit) under 0.5 s, growing linearly (run 10, 25, 50). Each
// leg's face is made directly on its cylinder between its two mitre rims
// and thickened on its own; the exporter hands the engine the rims' curves
// on the cylinder without projecting them. Measured (machine shared, load
// near 10 on 8 cores): 54, 141 and 266 ms, about 5.4 ms a leg; cutting a
// longer tube at the mitre planes took about 70 ms a leg (3.3 s at 50).

#include "bench_pipe_document.h"
#include "pipes/reference_points_pipe_builder.h"

#include <benchmark/benchmark.h>

namespace {

pipes::ReferencePointRows zigzag(int count)
{
    pipes::ReferencePointRows rows;
    rows.count = count;
    for (int i = 1; i < count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        rows.references[at] = i - 1;
        rows.coordinates[0][at] = 200.0;
        rows.coordinates[1][at] = i % 2 == 1 ? 200.0 : -200.0;
    }
    return rows;
}

void ReferencePointsPipe(benchmark::State& state)
{
    BenchPipeDocument document;
    const pipes::ReferencePointRows rows = zigzag(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const bool built = pipes::CreatePipeObject13(rows, 100, 2, 0);
        if (!built)
            state.SkipWithError("the pipe was not built");
        state.PauseTiming();
        document.erase_pipes();
        state.ResumeTiming();
    }
}
BENCHMARK(ReferencePointsPipe)->Arg(10)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace
