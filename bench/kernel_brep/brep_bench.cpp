// Speed of B-rep listing, SAT save and restore, and point classification.
// Goals: listing a 10,000-face body under 5 ms, its SAT round trip under
// 0.5 s, a point test on a 1,000-face body under 1 ms.

#include "platform/kernel/queries/containment.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <numbers>
#include <vector>

namespace {

// A prism over a regular polygon: faces = sides + 2.
BODY* prism(int faces)
{
    const int n = faces - 2;
    std::vector<SPAposition> corners;
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < n; ++i) {
            const double a = 2 * std::numbers::pi * i / n;
            corners.emplace_back(100 * std::cos(a), 100 * std::sin(a), 10.0 * k);
        }
    std::vector<std::vector<int>> f;
    std::vector<int> bottom, top;
    for (int i = 0; i < n; ++i) {
        bottom.push_back(n - 1 - i);
        top.push_back(n + i);
        const int j = (i + 1) % n;
        f.push_back({i, j, n + j, n + i});
    }
    f.push_back(bottom);
    f.push_back(top);
    BODY* body = nullptr;
    if (!api_make_polyhedron(corners, f, body).ok())
        return nullptr;
    return body;
}

void BM_ListFaces(benchmark::State& state)
{
    BODY* body = prism(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ENTITY_LIST faces;
        api_get_faces(body, faces);
        benchmark::DoNotOptimize(faces.iteration_count());
    }
    body->lose();
}
BENCHMARK(BM_ListFaces)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ListEdges(benchmark::State& state)
{
    BODY* body = prism(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ENTITY_LIST edges;
        api_get_edges(body, edges);
        benchmark::DoNotOptimize(edges.iteration_count());
    }
    body->lose();
}
BENCHMARK(BM_ListEdges)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SatSave(benchmark::State& state)
{
    BODY* body = prism(static_cast<int>(state.range(0)));
    ENTITY_LIST list;
    list.add(body);
    for (auto _ : state) {
        std::string text;
        api_save_entity_list_to_text(list, text);
        benchmark::DoNotOptimize(text.size());
    }
    body->lose();
}
BENCHMARK(BM_SatSave)->Arg(10000)->Unit(benchmark::kMillisecond);

// The SAT text of a prism (the prism itself is gone again).
std::string prism_text(int faces)
{
    BODY* body = prism(faces);
    ENTITY_LIST list;
    list.add(body);
    std::string text;
    api_save_entity_list_to_text(list, text);
    body->lose();
    return text;
}

void restore_repeatedly(benchmark::State& state, const std::string& text)
{
    for (auto _ : state) {
        ENTITY_LIST top;
        api_restore_entity_list_from_text(text, top);
        state.PauseTiming();
        for (ENTITY* e : top)
            e->lose();
        state.ResumeTiming();
    }
}

void BM_SatRestore(benchmark::State& state) { restore_repeatedly(state, prism_text(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_SatRestore)->Arg(10000)->Unit(benchmark::kMillisecond);

// SAT save and restore by the number of records written (a prism side
// gives about 19: face, loop, surface, four coedges, its share of edges,
// curves, vertices and points), at 10k, 100k and 1M records; the "size"
// counter is the exact record count, for bench/editing_loop/exponents.py.
int record_count(const std::string& text) { return std::atoi(text.c_str() + text.find(' ') + 1); }

void BM_SatSaveRecords(benchmark::State& state)
{
    BODY* body = prism(static_cast<int>(state.range(0) / 19));
    ENTITY_LIST list;
    list.add(body);
    std::string text;
    for (auto _ : state) {
        api_save_entity_list_to_text(list, text);
        benchmark::DoNotOptimize(text.size());
    }
    state.counters["size"] = record_count(text);
    body->lose();
}
BENCHMARK(BM_SatSaveRecords)->Arg(10000)->Arg(100000)->Arg(1000000)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_SatRestoreRecords(benchmark::State& state)
{
    const std::string text = prism_text(static_cast<int>(state.range(0) / 19));
    restore_repeatedly(state, text);
    state.counters["size"] = record_count(text);
}
BENCHMARK(BM_SatRestoreRecords)->Arg(10000)->Arg(100000)->Arg(1000000)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_PointInBody(benchmark::State& state)
{
    BODY* body = prism(static_cast<int>(state.range(0)));
    const SPAposition points[] = {{0, 0, 5}, {50, 20, 3}, {99.9, 0, 5}, {0, 0, 12}, {150, 0, 5}};
    int i = 0;
    for (auto _ : state) {
        point_containment pc = point_unknown;
        api_point_in_body(points[i++ % 5], body, pc);
        benchmark::DoNotOptimize(pc);
    }
    body->lose();
}
BENCHMARK(BM_PointInBody)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
