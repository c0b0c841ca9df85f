// The choice of attachment points and the plane rectangle run over every
// candidate of a picked entity and every box corner of a model; both should
// grow linearly with their input.

#include "dimensions/geometry/attachment_points.h"
#include "dimensions/geometry/plane_rectangle.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// A polygon face of n straight edges round a circle of radius 100, as the
// collection lists it (start, middle, end per edge).
void polygon_candidates(int edges, std::vector<SPAposition>& positions, std::vector<std::string>& kinds)
{
    const double step = 2.0 * 3.14159265358979323846 / edges;
    for (int i = 0; i < edges; ++i) {
        const SPAposition s{100 * std::cos(i * step), 100 * std::sin(i * step), 0};
        const SPAposition e{100 * std::cos((i + 1) * step), 100 * std::sin((i + 1) * step), 0};
        positions.push_back(s);
        kinds.emplace_back(dimensions::attachment_kind::start_on_line);
        positions.push_back(interpolate(0.5, s, e));
        kinds.emplace_back(dimensions::attachment_kind::mid_on_line);
        positions.push_back(e);
        kinds.emplace_back(dimensions::attachment_kind::end_on_line);
    }
}

void BM_ChooseAttachmentPoints(benchmark::State& state)
{
    std::vector<SPAposition> positions;
    std::vector<std::string> kinds;
    polygon_candidates(static_cast<int>(state.range(0)), positions, kinds);
    SPAposition low, high, third;
    for (auto _ : state) {
        const bool ok = dimensions::choose_attachment_points(positions, kinds, {0, -200, 0}, SPAunit_vector(1, 0, 0),
                                                             low, high, third);
        benchmark::DoNotOptimize(ok);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ChooseAttachmentPoints)->Arg(64)->Arg(1024)->Arg(16384)->Complexity(benchmark::oN);

// The same by the number of candidates (three an edge).
void BM_ChooseAttachmentPointsOfCandidates(benchmark::State& state)
{
    std::vector<SPAposition> positions;
    std::vector<std::string> kinds;
    polygon_candidates(static_cast<int>(state.range(0) / 3), positions, kinds);
    SPAposition low, high, third;
    for (auto _ : state) {
        const bool ok = dimensions::choose_attachment_points(positions, kinds, {0, -200, 0}, SPAunit_vector(1, 0, 0),
                                                             low, high, third);
        benchmark::DoNotOptimize(ok);
    }
    state.SetComplexityN(static_cast<std::int64_t>(positions.size()));
}
BENCHMARK(BM_ChooseAttachmentPointsOfCandidates)->Arg(500)->Arg(2000)->Arg(8000)->Complexity(benchmark::oN);

void BM_ComputePlaneRectangle(benchmark::State& state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<SPAposition> low(n), high(n);
    for (std::size_t i = 0; i < n; ++i) {
        low[i] = SPAposition(static_cast<double>(i), 2.0 * static_cast<double>(i), 1.0);
        high[i] = SPAposition(static_cast<double>(i) + 5.0, 2.0 * static_cast<double>(i) + 3.0, 4.0);
    }
    SPAposition c1, c2, c3, c4;
    for (auto _ : state) {
        const bool ok = dimensions::compute_plane_rectangle(low, high, {0, 0, 0}, SPAunit_vector(1, 0, 0),
                                                            SPAunit_vector(0, 1, 0), c1, c2, c3, c4);
        benchmark::DoNotOptimize(ok);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ComputePlaneRectangle)->Arg(64)->Arg(1024)->Arg(16384)->Complexity(benchmark::oN);

}  // namespace
