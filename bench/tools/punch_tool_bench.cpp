// The punch tool's preview following the cursor over a 100 x 100 plate that
// already holds many round holes (a grid of Ø0.5 punches): each move snaps
// the position on the sketch plane (its snap set is empty after the origin
// pick, so the position snaps to the grid alone) and moves the preview.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/services/command_ids.h"
#include "platform/services/neighbour_slot.h"
#include "punch/punch_feature_circular.h"
#include "punch/punch_feature_create_operations.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point_kinds.h"
#include "tool_harness.h"
#include "tools/punch_tool.h"
#include "tools/sketch_tool.h"
#include "tools/sketch_tool_seams.h"

namespace {

struct SquarePlateDialog : CreateSketchDialog {
    CreateSketchAnswer run(CreateSketchChoices& choices, bool) override
    {
        choices.sketch_type = vm_qvl_sketch_tool::sketch_rectangle;
        choices.length = 100;
        choices.width = 100;
        choices.thickness = 2.0;
        return CreateSketchAnswer::ok;
    }
};

sketch_plane* plane_of(smpart* part)
{
    for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
        if (auto* plane = dynamic_cast<sketch_plane*>(f->get_SketchPlane()))
            return plane;
    return nullptr;
}

// A grid of holes holes over the plate, regenerated once.
void punch_grid(smpart* part, sketch_plane* plane, int holes)
{
    int side = 1;
    while (side * side < holes)
        ++side;
    // The holes fill the plate's lower part; its upper part stays whole, so
    // that a click there picks the face and no hole's edge.
    const double pitch_x = 96.0 / side;
    const double pitch_y = 56.0 / side;
    for (int i = 0; i < holes; ++i) {
        punch_feature_circular* punch = nullptr;
        if (!api_qvl_create_punch_feature_circular(part, &punch).ok())
            continue;
        double taken = 0.0;
        punch->set_DoubleParameter(static_cast<ParameterId>(20), 0.5, taken, 0);
        punch->set_SketchPlane(plane);
        punch->set_MeasureOriginSnapPoint(
            new snap_point_vertex(punch, punch, plane->get_FrontSide(), plane->get_OriginReference()));
        punch->set_Distances(2.0 + pitch_x * (i % side), 2.0 + pitch_y * (i / side));
        (void)punch->build_Outline();
    }
    (void)regenerate_part(part);
}

void BM_PunchPreviewFollowsTheCursor(benchmark::State& state)
{
    tool_harness::ToolHarness harness;
    SquarePlateDialog dialog;
    ScopedNeighbour<CreateSketchDialog> dialog_installed(&dialog);
    register_punch_feature_classes();
    harness.tools().add_tool(tool_sketch, std::make_unique<vm_qvl_sketch_tool>());
    auto made = std::make_unique<vm_qvl_punch_tool>();
    vm_qvl_punch_tool* tool = made.get();
    harness.tools().add_tool(tool_punch, std::move(made));
    harness.command(services::ids::ID_CREATE_SKETCH);
    smpart* part = harness.root()->get_FirstSMPart();
    sketch_plane* plane = part != nullptr ? plane_of(part) : nullptr;
    if (plane == nullptr) {
        state.SkipWithError("no plate");
        return;
    }
    punch_grid(part, plane, static_cast<int>(state.range(0)));
    harness.show_part_bodies();

    harness.tools().ActivateTool(tool_punch, true);
    tool->SetCircular(10.0);
    harness.click(harness.pixel_of(50, 80, 2.0));
    harness.click(harness.pixel_of(0.2, 0.2, 2.0));
    if (!tool->is_Placing()) {
        state.SkipWithError("the placement did not start");
        return;
    }
    // The plane's snap set is built again as the cursor first moves.
    const ToolPoint a = harness.pixel_of(30.3, 20.3, 2.0);
    const ToolPoint b = harness.pixel_of(60.7, 70.7, 2.0);
    bool at_a = false;
    for (auto _ : state) {
        at_a = !at_a;
        harness.move(at_a ? a : b);
    }
    state.counters["holes"] = static_cast<double>(state.range(0));
    state.counters["snap_points"] = static_cast<double>(plane->get_SnapPoints().size());
}

}  // namespace

BENCHMARK(BM_PunchPreviewFollowsTheCursor)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);
