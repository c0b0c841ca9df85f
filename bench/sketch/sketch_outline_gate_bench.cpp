// One step of a corner's drag through the outline gate, as each mouse move
// of a handle makes it: the sketch's position parameter with the handle's
// flag (sketch_feature::set_PositionParameter), which tries the step, judges
// the whole outline against the one before it (outline_refusal: crossing,
// way round, arcs, corners on corners, and every flange standing on a side
// still fitting its dimensions), and takes it. No regeneration: the part is
// rebuilt once the handle is let go.
//
// Profiles of 50, 200 and 800 corners round a circle of radius 100, ten of
// whose sides are arcs bulging outwards, with no flange and with 5 flange
// bends on straight sides spread round the profile. Vertex 0 moves out by
// 0.2 and back on alternate steps. Goal: linear in the corners (the
// crossing test sweeps the sides' boxes), well under a millisecond at 200.

#include "constant_compensation.h"
#include <benchmark/benchmark.h>

#include <array>

#include "features/feature_create_operations.h"
#include "features/flange_bend_feature.h"
#include "features/register_feature_classes.h"
#include "model/framework/active_model_root.h"
#include "model/objects/flat_object.h"
#include "model/operations/model_queries.h"
#include "options/options_holder.h"
#include "platform/services/settings_profile.h"
#include "sketched_circle_part.h"

namespace {

using sketch_bench::make_part;
using sketch_bench::SketchedPart;

using BenchOptions = bench_models::ConstantCompensation;

// A flange bend on the straight side from vertex `from` to the next, a
// tenth of the side in from each end; false when it could not be made.
bool add_flange(SketchedPart& made, int from)
{
    sketch_feature* sketch = made.sketch;
    const int n = sketch->get_VertexCount();
    flat_object* flat = sketch->get_FlatObject();
    const SPAposition a = sketch->get_VertexPosition(from);
    const SPAposition b = sketch->get_VertexPosition((from + 1) % n);
    VERTEX_REFERENCE start, end;
    VERTEX* vertex = nullptr;
    if (!find_vertex_reference_at(flat, a, start, vertex) || !find_vertex_reference_at(flat, b, end, vertex))
        return false;
    flange_bend_feature* bend = nullptr;
    if (!api_qvl_create_flange_bend_feature(made.part, &bend).ok())
        return false;
    const double tenth = 0.1 * distance_to_point(a, b);
    bend->set_Dimensions({flange_placement::two_distances, tenth, tenth, 0.0, 0.0, 0.0});
    std::array<VERTEX_REFERENCE, 4> far_corners;
    return bend->create_on_edge(flat, nullptr, 0.1, 90.0, false, start, end, far_corners).ok();
}

void BM_OutlineGateDragStep(benchmark::State& state)
{
    const BenchOptions options;
    register_feature_classes();
    const int corners = static_cast<int>(state.range(0));
    const int flanges = static_cast<int>(state.range(1));
    SketchedPart made = make_part(corners);
    sketch_feature* sketch = made.sketch;
    if (sketch == nullptr || sketch->get_FlatObject()->get_Body3D() == nullptr) {
        state.SkipWithError("the sketch did not build");
        return;
    }
    // Straight sides spread round the profile, clear of the arcs and of
    // vertex 0.
    for (int k = 0; k < flanges; ++k) {
        int side = corners / 4 + k * corners / (2 * flanges);
        while (sketch->get_Radius(side) != 0.0 || sketch->get_Radius((side + corners - 1) % corners) != 0.0)
            ++side;
        if (!add_flange(made, side)) {
            state.SkipWithError("a flange bend was not made");
            return;
        }
    }
    const SPAposition home = sketch->get_VertexPosition(0);
    sketch_bench::drag_vertex_out_and_back(state, sketch, SPAposition(home.x() + 0.2, home.y(), 0.0), 1, [] {});
    state.counters["corners"] = corners;
    state.counters["flanges"] = flanges;
    state.SetComplexityN(corners);
}
BENCHMARK(BM_OutlineGateDragStep)->ArgsProduct({{50, 200, 800}, {0, 5}})->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
