// One handle drag step on a sketch profile: the vertex set through its
// position parameter, the profile pushed into the outline and the edit
// committed with the part's regeneration, as each mouse move of a handle
// does. Profiles of 20, 60 and 200 vertices round a circle, ten of whose
// sides are arcs bulging outwards. Goal: under 30 ms at 60 vertices. The
// second benchmark stops before the regeneration, so the difference of the
// two is the share of the part's rebuild (kernel sweep and booleans).

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "model/objects/flat_object.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "model/operations/create_operations.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "sketch/register_sketch_classes.h"
#include "sketch/sketch_create_operations.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"

namespace {

struct SketchedPart {
    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    sketch_feature* sketch = nullptr;
};

SketchedPart make_part(int vertices)
{
    register_sketch_classes();
    SketchedPart made;
    (void)api_qvl_create_smpart_manager(&made.root);
    (void)api_qvl_create_smpart(made.root, &made.part, 2.0, 2.0, "");
    sketch_plane* plane = nullptr;
    (void)api_qvl_create_sketch_plane(made.part, {}, {}, 0, &plane);
    (void)api_qvl_create_sketch_feature(made.part, plane, &made.sketch);
    sketch_feature* sketch = made.sketch;
    const double radius = 100.0;
    (void)api_run([&] {
        sketch->reset_Vertices();
        sketch->set_VertexCount(vertices);
        for (int i = 0; i < vertices; ++i) {
            const double a = 2.0 * std::numbers::pi * i / vertices;
            sketch->move_Vertex(i, {radius * std::cos(a), radius * std::sin(a), 0.0});
        }
        const int step = vertices / 10;
        for (int i = step / 2; i < vertices; i += step) {
            const SPAposition a = sketch->get_VertexPosition(i);
            const SPAposition b = sketch->get_VertexPosition((i + 1) % vertices);
            const SPAposition middle = a + 0.5 * (b - a);
            const double half = 0.5 * distance_to_point(a, b);
            const double arc = 2.0 * half;
            const SPAunit_vector out(middle - SPAposition(0.0, 0.0, 0.0));
            const SPAposition centre = middle - std::sqrt(arc * arc - half * half) * out;
            sketch->set_SegmentArc(i, centre, centre + arc * out, arc);
        }
        sketch->create_VertexDimensions(vertices);
    });
    (void)sketch->rebuild_Wire(true);
    return made;
}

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
    const SPAposition out(home.x() + 1.0, home.y(), 0.0);
    bool outwards = true;
    for (auto _ : state) {
        SPAposition taken;
        const bool done = api_run([&] {
                              (void)sketch->set_PositionParameter(0, outwards ? out : home, taken, 0, 0);
                              if (regenerate && !sketch->commit_Edit())
                                  sys_error(KERN_BAD_ARGUMENT, "commit failed");
                          }).ok();
        if (!done) {
            state.SkipWithError("a drag step failed");
            return;
        }
        outwards = !outwards;
    }
    state.SetComplexityN(vertices);
}

void BM_SketchDragStep(benchmark::State& state) { drag(state, true); }
void BM_SketchDragStepWithoutRegeneration(benchmark::State& state) { drag(state, false); }

BENCHMARK(BM_SketchDragStep)->Arg(20)->Arg(60)->Arg(200)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_SketchDragStepWithoutRegeneration)->Arg(20)->Arg(60)->Arg(200)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
