// One handle drag step on a sketch profile: the vertex set through its
// position parameter, the profile pushed into the outline and the edit
// committed with the part's regeneration, as each mouse move of a handle
// does. Profiles of 20, 60 and 200 vertices round a circle, ten of whose
// sides are arcs bulging outwards. Goal: under 30 ms at 60 vertices. The
// second benchmark stops before the regeneration, so the difference of the
// two is the share of the part's rebuild (kernel sweep and booleans).

#include <benchmark/benchmark.h>

#include "platform/kernel/bb/kernel_errors.h"
#include "sketched_circle_part.h"

namespace {

using sketch_bench::make_part;
using sketch_bench::SketchedPart;

void drag(benchmark::State& state, bool regenerate)
{
    const int vertices = static_cast<int>(state.range(0));
    SketchedPart made = make_part(vertices);
    sketch_feature* sketch = made.sketch;
    if (sketch == nullptr || sketch->get_FlatObject()->get_Body3D() == nullptr) {
        state.SkipWithError("the sketch did not build");
        return;
    }
    // Vertex 0 sits between two straight sides; it moves out and back.
    const SPAposition home = sketch->get_VertexPosition(0);
    sketch_bench::drag_vertex_out_and_back(state, sketch, SPAposition(home.x() + 1.0, home.y(), 0.0), 0, [&] {
        if (regenerate && !sketch->commit_Edit())
            sys_error(KERN_BAD_ARGUMENT, "commit failed");
    });
    state.SetComplexityN(vertices);
}

void BM_SketchDragStep(benchmark::State& state) { drag(state, true); }
void BM_SketchDragStepWithoutRegeneration(benchmark::State& state) { drag(state, false); }

BENCHMARK(BM_SketchDragStep)->Arg(20)->Arg(60)->Arg(200)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_SketchDragStepWithoutRegeneration)->Arg(20)->Arg(60)->Arg(200)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
