// Speed of the K-factor table lookup, which runs once per bend per unfold.
//
// KFactorLookup/n: interpolation in an n×n table (angles 1..180 degrees,
// ratios 0.1..20) at pseudo-random angles and ratios, inside and outside the
// table. Goal: under 100 ns per lookup in a 50×50 table.

#include "compensation/compensation_table.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

compensation::KFactorGrid make_grid(int size)
{
    std::vector<double> angles;
    std::vector<double> ratios;
    for (int i = 0; i < size; ++i) {
        angles.push_back(1.0 + 179.0 * i / (size - 1));
        ratios.push_back(0.1 + 19.9 * i / (size - 1));
    }
    compensation::KFactorGrid grid = compensation::make_uniform_grid(angles, ratios, 0.0);
    for (int j = 0; j < size; ++j) {
        for (int i = 0; i < size; ++i)
            grid.cells[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)] = 0.3 + 0.7 * (i + j) / (2.0 * size);
    }
    return grid;
}

void KFactorLookup(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    compensation::CompensationTable table;
    table.SetMethod(3);
    table.SetGrid(make_grid(size));
    // Bends spread over and slightly beyond the table.
    std::vector<double> radii;
    std::vector<double> angles;
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / double(1u << 24);
    };
    for (int i = 0; i < 1024; ++i) {
        radii.push_back(next() * 44.0);  // r/t 0..22 at t = 2
        angles.push_back(next() * 3.2);  // 0..183 degrees
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.GetKFactor(2.0, radii[i], angles[i], "Mild Steel"));
        i = (i + 1) & 1023;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(KFactorLookup)->Arg(10)->Arg(50)->Arg(80);

}  // namespace
