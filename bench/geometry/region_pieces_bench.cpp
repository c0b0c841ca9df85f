// The region judgement (geometry/vector/region_pieces.h) as the relief
// judgement asks it, on plates of 50, 400 and 1600 edges, every other edge
// an arc: a wavy round outline about 200 across, less a set-back band 4
// deep across its middle (which parts it) or ending short of its far side
// with a slot down from it (which leaves it whole). Timed: the count of
// pieces, the stretches of the band's line with plate beside it, and how
// much of that line stands over an opening. No file and no kernel on this
// road: the outlines are made once, the calls are the judgement's own.

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "geometry/vector/region_pieces.h"

namespace {

using region_pieces::Loop;
using region_pieces::Region;

// n edges round a circle of radius 100 whose radius waves 5 in and out
// seven times; every other edge bulges 0.2 (about 45 degrees of arc).
Loop wavy_outline(int n)
{
    Loop outline;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * std::numbers::pi * i / n;
        const double r = 100.0 * (1.0 + 0.05 * std::sin(7.0 * a));
        outline.add({r * std::cos(a), r * std::sin(a), 0.0}, i % 2 != 0 ? 0.2 : 0.0);
    }
    return outline;
}

Loop box(double x0, double y0, double x1, double y1) { return {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}}; }

// Across the whole plate: two pieces. Short of its right side, with a slot
// 2 wide down to the band from above: one piece.
Region parted(int n) { return {{wavy_outline(n)}, {}, {box(-150, -2, 150, 2)}}; }
Region whole(int n) { return {{wavy_outline(n)}, {}, {box(-150, -2, 60, 2), box(30, 2, 32, 150)}}; }

void BM_RegionCountPiecesParted(benchmark::State& state)
{
    const Region region = parted(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(region_pieces::count_pieces(region));
    state.SetComplexityN(state.range(0));
}

void BM_RegionCountPiecesWhole(benchmark::State& state)
{
    const Region region = whole(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(region_pieces::count_pieces(region));
    state.SetComplexityN(state.range(0));
}

// The band's lower line, run leftwards so the plate below lies on its left.
void BM_RegionRunsUnderABendLine(benchmark::State& state)
{
    const Region region = whole(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(region_pieces::runs_with_region_on_left(region, {150, -2, 0}, {-150, -2, 0}));
    state.SetComplexityN(state.range(0));
}

void BM_RegionLengthOffABendLine(benchmark::State& state)
{
    const Region region = whole(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(region_pieces::length_off(region, {-150, -2.0001, 0}, {150, -2.0001, 0}));
    state.SetComplexityN(state.range(0));
}

void edge_counts(benchmark::internal::Benchmark* b)
{
    b->Arg(50)->Arg(400)->Arg(1600)->Unit(benchmark::kMicrosecond)->Complexity();
}

}  // namespace

BENCHMARK(BM_RegionCountPiecesParted)->Apply(edge_counts);
BENCHMARK(BM_RegionCountPiecesWhole)->Apply(edge_counts);
BENCHMARK(BM_RegionRunsUnderABendLine)->Apply(edge_counts);
BENCHMARK(BM_RegionLengthOffABendLine)->Apply(edge_counts);
