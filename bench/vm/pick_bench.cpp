#include <benchmark/benchmark.h>

#include "bench_meshes.h"
#include "platform/vm/display/entity_registry.h"
#include "platform/vm/view/view.h"

// One pick under the cursor on a 100,000-triangle body (the pick tree is
// built on the first pick and reused while the mesh does not change).
static void BM_PickOn100kTriangles(benchmark::State& state)
{
    auto view = vm_make<vm_view>();
    view->set_Size(1000, 800);
    view->camera().set_PositionTargetUp({50, -80, 90}, {50, 50, 0}, {0, 0, 1});
    view->camera().set_Perspective(true);
    auto body = vm_create_entity_display_object(bench_entity(1), wavy_sheet(100000, 8, 100));
    view->host().AddDisplayObject(body.get());
    view->FitToAll();
    view->Pick(500, 400, 5, {});  // builds the tree
    int x = 300;
    std::size_t hits = 0;
    for (auto _ : state) {
        const vm_hit_list list = view->Pick(x, 400, 5, {});
        hits += list.size();
        x = x >= 700 ? 300 : x + 7;
    }
    benchmark::DoNotOptimize(hits);
    state.counters["hits_per_pick"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    vm_entity_lost(bench_entity(1));
}
BENCHMARK(BM_PickOn100kTriangles)->Unit(benchmark::kMillisecond);

// The same pick when the tree must be built first (the body just changed).
static void BM_PickAfterMeshChange100k(benchmark::State& state)
{
    auto view = vm_make<vm_view>();
    view->set_Size(1000, 800);
    view->camera().set_PositionTargetUp({50, -80, 90}, {50, 50, 0}, {0, 0, 1});
    const vm_mesh mesh = wavy_sheet(100000, 8, 100);
    auto body = vm_create_entity_display_object(bench_entity(2), mesh);
    view->host().AddDisplayObject(body.get());
    view->FitToAll();
    for (auto _ : state) {
        state.PauseTiming();
        vm_create_entity_display_object(bench_entity(2), mesh);
        state.ResumeTiming();
        benchmark::DoNotOptimize(view->Pick(500, 400, 5, {}).size());
    }
    vm_entity_lost(bench_entity(2));
}
BENCHMARK(BM_PickAfterMeshChange100k)->Unit(benchmark::kMillisecond);

// The first pick after an edit changed one face of a body of 1,000 faces,
// at 10k, 100k and 1M triangles: only that face's pick tree is built again
// (its "size" counter is the triangle count, for exponents.py).
static void BM_PickAfterOneFaceChange(benchmark::State& state)
{
    const int triangles = static_cast<int>(state.range(0));
    auto view = vm_make<vm_view>();
    view->set_Size(1000, 800);
    view->camera().set_PositionTargetUp({50, -80, 90}, {50, 50, 0}, {0, 0, 1});
    const vm_mesh before = wavy_sheet(triangles, 1000, 100), after = wavy_sheet(triangles, 1000, 100, 500);
    auto body = vm_create_entity_display_object(bench_entity(3), before);
    view->host().AddDisplayObject(body.get());
    view->FitToAll();
    view->Pick(500, 400, 5, {});
    bool raised = false;
    for (auto _ : state) {
        state.PauseTiming();
        raised = !raised;
        vm_create_entity_display_object(bench_entity(3), raised ? after : before);
        state.ResumeTiming();
        benchmark::DoNotOptimize(view->Pick(500, 400, 5, {}).size());
    }
    state.counters["size"] = triangles;
    vm_entity_lost(bench_entity(3));
}
BENCHMARK(BM_PickAfterOneFaceChange)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond);
