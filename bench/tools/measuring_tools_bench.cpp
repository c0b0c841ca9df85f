// The measuring tools hovering over parts of many faces, as the user moves
// the mouse: the Measure tool (pick, entity description, snapped point) and
// the reference dimension tool with New on (edge-point pick, candidates).
// Parts are grids of separate 8 x 8 plates (six faces each) in one part.

#include <benchmark/benchmark.h>

#include <memory>

#include "features/flat_feature.h"
#include "features/register_feature_classes.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/ops/make_edges.h"
#include "tool_harness.h"
#include "tools/measure_tool.h"
#include "tools/reference_dimension_tool.h"
#include "tools/reference_dimension_tool_seams.h"

namespace {

// The corners run anticlockwise from (x0, y0), and the modulo joins the fourth corner back to the
// first, so the four edges form one closed loop in the plane z = 0.
std::vector<EDGE*> square(double x0, double y0, double side)
{
    const SPAposition corners[] = {{x0, y0, 0}, {x0 + side, y0, 0}, {x0 + side, y0 + side, 0}, {x0, y0 + side, 0}};
    std::vector<EDGE*> edges;
    for (int i = 0; i < 4; ++i) {
        EDGE* e = nullptr;
        (void)api_curve_line(corners[i], corners[(i + 1) % 4], e);
        edges.push_back(e);
    }
    return edges;
}

// A part of about faces faces, shown in the harness's view.
void build_plates(tool_harness::ToolHarness& harness, int faces)
{
    register_feature_classes();
    smpart* part = nullptr;
    (void)api_qvl_create_smpart(harness.root(), &part, 2.0, 2.0, "");
    // Integer division rounds down, so the part has at most the faces asked for: 250 gives 41
    // plates, which at six faces each is 246.
    const int plates = faces / 6;
    // Finds the smallest square grid that holds all plates. For 41 plates the loop stops at 7,
    // since 6 x 6 is only 36; the last row is then left one plate short.
    int columns = 1;
    while (columns * columns < plates)
        ++columns;
    // Plates fill the grid row by row at a pitch of 10, leaving a gap of 2 between sides of 8.
    // With 7 columns, plate 8 starts at (10, 10). Plate 0 starts at the origin, and the hover
    // points of the benchmarks below rely on that.
    for (int i = 0; i < plates; ++i) {
        flat_feature* plate = nullptr;
        (void)api_run([&] { plate = new flat_feature(part, "Plate"); });
        (void)plate->create_FlatObject({}, {}, 0, true, nullptr);
        (void)plate->get_FlatObject()->build_Body1D(square(10.0 * (i % columns), 10.0 * (i / columns), 8.0));
    }
    (void)regenerate_part(part);
    // Comes after the regeneration, so the view is given the part in its regenerated state.
    harness.show_part_bodies();
}

// Stands in for the dialog with fixed answers: the setters drop what they are given, so nothing
// the tool writes here can be read back or change a later move.
struct NewDistanceDialog : ReferenceDimensionDialogPort {
    void show(bool) override {}
    bool is_visible() const override { return true; }
    void set_dimension(dimensions::reference_dimension*) override {}
    dimensions::reference_dimension* dimension() const override { return nullptr; }
    // Keeps the tool in the New state for the whole run, whatever set_new is told.
    bool is_new() const override { return true; }
    void set_new(bool, bool) override {}
    bool is_pick_offset() const override { return false; }
    void set_pick_offset(bool) override {}
    bool is_pick_plane() const override { return false; }
    void set_pick_plane(bool) override {}
    bool is_drive_parameter() const override { return false; }
    void set_drive_parameter(bool) override {}
    int type() const override { return 0; }
    void set_type(int) override {}
    int location_kind() const override { return 0; }
    double location_offset() const override { return 0.0; }
    void set_offset_text(double) override {}
    int display_config() const override { return 160; }
    double wanted_value() const override { return 0.0; }
    bool press_new() override { return false; }
};

struct NewDistanceDialogs : ReferenceDimensionDialogs {
    std::unique_ptr<ReferenceDimensionDialogPort> make(ReferenceDimensionToolLink&) override
    {
        return std::make_unique<NewDistanceDialog>();
    }
};

void BM_MeasureHover(benchmark::State& state)
{
    tool_harness::ToolHarness harness;
    harness.tools().add_tool(tool_measure, std::make_unique<vm_qvl_measure_tool>());
    build_plates(harness, static_cast<int>(state.range(0)));
    harness.tools().ActivateTool(tool_measure, true);
    // Both points lie on plate 0's edge along y = 0, which runs from x = 0 to 8; x = 4 is its
    // middle.
    const ToolPoint near_edge = harness.pixel_of(3.0, 0.0);
    const ToolPoint elsewhere = harness.pixel_of(4.0, 0.0);
    bool flip = false;
    for (auto _ : state) {
        // The flag is turned before it is tested, so the first move goes to near_edge and each
        // later one to the other point. No move repeats the position before it.
        harness.move((flip = !flip) ? near_edge : elsewhere);
        benchmark::DoNotOptimize(harness.window().tip);
    }
    state.counters["faces"] = static_cast<double>(state.range(0));
    // Leaves the tool while the harness and the part are still alive; this falls outside the timed
    // loop.
    harness.tools().ActivateTool(tool_none, true);
}

void BM_ReferenceDimensionHover(benchmark::State& state)
{
    tool_harness::ToolHarness harness;
    NewDistanceDialogs dialogs;
    // Declared after dialogs, whose address it takes: locals are destroyed in reverse order, so it
    // goes first.
    ScopedNeighbour<ReferenceDimensionDialogs> installed{&dialogs};
    auto made = std::make_unique<vm_qvl_reference_dimension_tool>();
    // Taken before the move below empties made. The harness owns the tool from then on, and this
    // pointer only observes it.
    vm_qvl_reference_dimension_tool* tool = made.get();
    harness.tools().add_tool(tool_reference_dimension, std::move(made));
    build_plates(harness, static_cast<int>(state.range(0)));
    harness.tools().ActivateTool(tool_reference_dimension, true);
    const ToolPoint near_edge = harness.pixel_of(3.0, 0.0);
    const ToolPoint elsewhere = harness.pixel_of(4.0, 0.0);
    bool flip = false;
    for (auto _ : state) {
        harness.move((flip = !flip) ? near_edge : elsewhere);
        benchmark::DoNotOptimize(tool->first_candidate().entity);
    }
    state.counters["faces"] = static_cast<double>(state.range(0));
    // Runs before the locals are destroyed, so the dialogs are still there while the tool is being
    // left.
    harness.tools().ActivateTool(tool_none, true);
}

// After the first end is picked every move also updates the dimension's
// preview and the candidate highlight.
void BM_ReferenceDimensionPreviewHover(benchmark::State& state)
{
    tool_harness::ToolHarness harness;
    NewDistanceDialogs dialogs;
    ScopedNeighbour<ReferenceDimensionDialogs> installed{&dialogs};
    auto made = std::make_unique<vm_qvl_reference_dimension_tool>();
    vm_qvl_reference_dimension_tool* tool = made.get();
    harness.tools().add_tool(tool_reference_dimension, std::move(made));
    build_plates(harness, static_cast<int>(state.range(0)));
    harness.tools().ActivateTool(tool_reference_dimension, true);
    // Picks the first end before timing starts, so the loop measures only moves made with one end
    // already set.
    harness.click(harness.pixel_of(3.0, 0.0));
    // These points are 3 and 4 along the same edge from the picked end at x = 3, so neither move
    // falls back onto it.
    const ToolPoint near_edge = harness.pixel_of(6.0, 0.0);
    const ToolPoint elsewhere = harness.pixel_of(7.0, 0.0);
    bool flip = false;
    for (auto _ : state) {
        harness.move((flip = !flip) ? near_edge : elsewhere);
        benchmark::DoNotOptimize(tool->is_dimension_preview_shown());
    }
    state.counters["faces"] = static_cast<double>(state.range(0));
    // Must be read before the tool is left below. A value of 0 means no preview was up after the
    // last move, so the timings can't be taken as the cost of updating one.
    state.counters["preview"] = tool->is_dimension_preview_shown() ? 1.0 : 0.0;
    harness.tools().ActivateTool(tool_none, true);
}

}  // namespace

// The arguments are face counts, giving 41, 166 and 666 plates.
BENCHMARK(BM_MeasureHover)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceDimensionHover)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceDimensionPreviewHover)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
