// The sketch tool as the user drives it, through the tool harness: one
// mouse move while drawing on a plane with many snap points (rubber band
// cast, snapped, displayed), and finishing outlines of many vertices.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "platform/kernel/bb/api_block.h"
#include "platform/services/command_ids.h"
#include "sketch/construction_line.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"
#include "tool_harness.h"
#include "tools/sketch_tool.h"
#include "tools/sketch_tool_seams.h"

namespace {

// Answers the create command at once with a freeform sketch; the other choices keep the values
// they came with.
struct FreeformDialog : CreateSketchDialog {
    CreateSketchAnswer run(CreateSketchChoices& choices, bool) override
    {
        choices.sketch_type = vm_qvl_sketch_tool::sketch_freeform;
        return CreateSketchAnswer::ok;
    }
};

// Member order matters: installed holds the address of dialog, so it is declared after it and
// destroyed before it. The tool pointer doesn't own; the harness does.
struct Drawing {
    tool_harness::ToolHarness harness;
    FreeformDialog dialog;
    ScopedNeighbour<CreateSketchDialog> installed{&dialog};
    vm_qvl_sketch_tool* tool = nullptr;

    // The members are built before this body runs, so the dialog is already installed when the
    // create command asks for it. The tool has to be added before that command too.
    Drawing()
    {
        auto made = std::make_unique<vm_qvl_sketch_tool>();
        tool = made.get();
        harness.tools().add_tool(tool_sketch, std::move(made));
        harness.command(services::ids::ID_CREATE_SKETCH);
    }
};

// Lines across the plane whose crossings give about count snap points.
void add_crossing_lines(sketch_plane* plane, int count)
{
    // Rounds up to a full grid: 500 gives 23 lines each way and 529 crossings, 2000 gives 45 and
    // 2025.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    (void)api_run([&] {
        // Crossings fall at (2.5 + 5i, 5j). The lines end at 300, which covers them all up to 60
        // lines each way; a larger count needs longer lines.
        for (int i = 0; i < side; ++i) {
            auto* across = new construction_line(plane, false);
            across->set_StartPosition({-10, i * 5.0, 0});
            across->set_EndPosition({300, i * 5.0, 0});
            auto* up = new construction_line(plane, false);
            up->set_StartPosition({i * 5.0 + 2.5, -10, 0});
            up->set_EndPosition({i * 5.0 + 2.5, 300, 0});
        }
    });
}

void BM_SketchToolMoveWithSnapPoints(benchmark::State& state)
{
    Drawing drawing;
    sketch_feature* sketch = drawing.tool->sketch();
    auto* plane = static_cast<sketch_plane*>(sketch->get_SketchPlane());
    add_crossing_lines(plane, static_cast<int>(state.range(0)));
    // Done after the lines are in, so that the counter below reads the refreshed set.
    plane->update_SnapPoints(0xffff, sketch);
    state.counters["snap_points"] = static_cast<double>(plane->get_SnapPoints().size());
    drawing.harness.click_model(0, 0);
    int step = 0;
    for (auto _ : state) {
        // Cycles x through 20 to 59 and y through 10 to 26; as 40 and 17 share no factor, a
        // position returns only after 680 moves.
        drawing.harness.move_model(20.0 + (step % 40), 10.0 + (step % 17));
        ++step;
    }
    state.SetComplexityN(state.range(0));
}

void BM_SketchToolFinish(benchmark::State& state)
{
    const int vertices = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // Held by pointer so that it can be destroyed below while the timer is paused. Each round
        // needs a new one, as finishing ends the outline.
        auto drawing = std::make_unique<Drawing>();
        // A saw-tooth on whole snap steps (no two sides in a row parallel)
        // closed along a base line below it.
        const int teeth = vertices - 2;
        for (int i = 0; i < teeth; ++i)
            drawing->harness.click_model(2.0 * i, 3.0 * (i % 2));
        // Two base corners complete the count: 25 vertices are 23 teeth plus these. The start
        // point isn't clicked again.
        drawing->harness.click_model(2.0 * (teeth - 1), -5.0);
        drawing->harness.click_model(0.0, -5.0);
        if (drawing->tool->vertex_index() != vertices)
            state.SkipWithError("the outline was not drawn as planned");
        state.ResumeTiming();
        drawing->harness.command(services::ids::ID_DONE);
        state.PauseTiming();
        if (drawing->tool->get_Mode() != vm_qvl_sketch_tool::mode_idle)
            state.SkipWithError("the outline was not finished");
        drawing.reset();
        // The timer must be running again when the round ends, because the library stops it itself
        // after the last one.
        state.ResumeTiming();
    }
    state.SetComplexityN(vertices);
}

}  // namespace

BENCHMARK(BM_SketchToolMoveWithSnapPoints)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity();
// The fixed count keeps the library from adding rounds until the timed part is long enough, each
// with up to 400 untimed clicks.
BENCHMARK(BM_SketchToolFinish)->Arg(25)->Arg(100)->Arg(400)->Iterations(2)->Unit(benchmark::kMillisecond)->Complexity();
