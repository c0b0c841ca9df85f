// One handle drag step on a profile whose vertices carry constraint marks:
// the vertex set through its position parameter with the handle's snap
// flag, as each mouse move of a vertex handle does, then the profile pushed
// into the outline. Every tenth vertex is marked (its y fixed) and a marked
// vertex is dragged diagonally, so each step reads its marks, snaps and
// slides along its axis. Profiles of 50, 200 and 800 vertices round a
// circle, ten of whose sides are arcs. Goal: under 10 ms per step at 200.

#include <benchmark/benchmark.h>

#include "platform/kernel/topology/edge.h"
#include "sketch/constraint_marks.h"
#include "sketched_circle_part.h"

namespace {

void BM_SketchMarkedVertexDragStep(benchmark::State& state)
{
    const int vertices = static_cast<int>(state.range(0));
    sketch_bench::SketchedPart made = sketch_bench::make_part(vertices);
    sketch_feature* sketch = made.sketch;
    if (sketch == nullptr || sketch->get_VertexEntity(vertices - 1) == nullptr) {
        state.SkipWithError("the sketch did not build");
        return;
    }
    // Every tenth vertex keeps its y; vertex 0 sits between straight sides.
    (void)api_run([&] {
        for (int i = 0; i < vertices; i += 10)
            new constraint_dimension2d(sketch->get_VertexEntity(i), sketch->get_VertexPosition(i).y(), 1);
    });
    const SPAposition home = sketch->get_VertexPosition(0);
    sketch_bench::drag_vertex_out_and_back(state, sketch, SPAposition(home.x() + 1.0, home.y() + 1.0, 0.0), 1, [] {});
    state.SetComplexityN(vertices);
}

BENCHMARK(BM_SketchMarkedVertexDragStep)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
