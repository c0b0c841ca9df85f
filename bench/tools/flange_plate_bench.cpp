// How the flange tool's work grows with the flanges already on a plate:
// a plate of 400 sides, each 20 long (sheet 2, inner radius 2), carrying
// 10, 20, 40, 80 and 160 flanges, each 10 wide in the middle of its edge,
// 30 long along the flange, at 90 degrees, with a rectangular relief (gap
// 2, slots 2 deeper, align "Outside"), on the edges 400 / n apart. On each:
// - ApplyOneMoreFlange: the flange tool's Apply of the same flange on a
//   free edge between two flanged ones (flange_creation::apply and the
//   part's regeneration), taken back with Undo before the next;
// - RebuildThePart: the whole part regenerated (regenerate_part);
// - MoveWithPreview: one mouse move along that free edge with its preview
//   up: the hover pick under the cursor and the preview drawn into the
//   recorder.
// The road is the program's own in one process: the tool harness's real
// tool manager, the tool and its settings, the model and its history; no
// file. The flanges are put on once, by the same Apply, and the plate grows
// from one size to the next, so each size's three timings run together.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "dialogs/create_flange/create_flange_settings.h"
#include "features/feature_create_operations.h"
#include "features/flat_feature.h"
#include "features/register_feature_classes.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "tool_harness.h"
#include "tools/flange_tool.h"
#include "flange_settings_stand_in.h"
#include "tools/tool_manager.h"

namespace {

constexpr int plate_sides = 400;
constexpr double side_length = 20.0;
// The free edge the timed flange goes on: between the flanged edges 0 and
// 2 (or more) at every size.
constexpr int free_edge = 1;

using flange_bench::SettingsMaker;
using flange_bench::ShownSettings;

double plate_radius() { return side_length / (2.0 * std::sin(std::numbers::pi / plate_sides)); }

SPAposition corner(int i)
{
    const double a = 2.0 * std::numbers::pi * (i % plate_sides) / plate_sides;
    return {plate_radius() * std::cos(a), plate_radius() * std::sin(a), 0.0};
}

SPAposition middle_of_side(int i) { return interpolate(0.5, corner(i), corner(i + 1)); }

// The plate and its flanges, with the flange tool active and its settings
// up; grown flange by flange.
class FlangedPlate {
public:
    FlangedPlate()
    {
        register_feature_classes();
        (void)api_qvl_create_smpart(harness_.root(), &part_, 2.0, 2.0, "");
        (void)api_qvl_create_flat_feature(part_, &plate_);
        (void)plate_->create_FlatObject({}, {}, 0, true, nullptr);
        std::vector<EDGE*> outline;
        for (int i = 0; i < plate_sides; ++i) {
            EDGE* e = nullptr;
            (void)api_curve_line(corner(i), corner(i + 1), e);
            outline.push_back(e);
        }
        (void)plate_->get_FlatObject()->build_Body1D(outline);
        (void)regenerate_part(part_);
        show_bodies_as_they_stand();
        auto made = std::make_unique<vm_qvl_flange_tool>();
        tool_ = made.get();
        harness_.tools().add_tool(tool_flange, std::move(made));
        harness_.tools().ActivateTool(tool_flange, true);
        pick_free_edge();
        ShownSettings& s = settings();
        s.set_position_method(dialogs::CreateFlangeSettings::width_only);
        s.set_distance1(10.0);
        s.set_flat_length(30.0);
        s.stored().m_intReliefMethod = dialogs::CreateFlangeSettings::relief_rectangular;
        s.stored().m_dblReliefGap = 2.0;
        s.stored().m_dblReliefDepth = 2.0;
        s.stored().m_intFlangeAlignMethod = 0;
    }

    int flanges() const { return static_cast<int>(flanged_.size()); }
    smpart* part() const { return part_; }
    vm_qvl_flange_tool& tool() { return *tool_; }
    tool_harness::ToolHarness& harness() { return harness_; }
    ShownSettings& settings() { return *maker_.made; }

    // Flanges on the edges 400 / n apart that have none yet; false with
    // the reason when the tool refuses one.
    bool grow_to(int n, std::string& why)
    {
        for (int i = 0; i < n; ++i) {
            const int side = static_cast<int>(std::floor(static_cast<double>(i) * plate_sides / n));
            if (std::find(flanged_.begin(), flanged_.end(), side) != flanged_.end())
                continue;
            if (!apply_on(side)) {
                const std::vector<std::string> texts = harness_.message_box_texts();
                why = texts.empty() ? "the flange on side " + std::to_string(side) + " was not built" : texts.back();
                return false;
            }
            flanged_.push_back(side);
        }
        show_bodies_as_they_stand();
        pick_free_edge();
        return true;
    }

    // The part's bodies as the Applies and Undos left them, and nothing
    // else, in the view: the hover pick finds their edges, not those of
    // bodies the part has replaced (the program's own windows drop those as
    // it regenerates).
    void show_bodies_as_they_stand()
    {
        harness_.window().view().host().RemoveAllDisplayObjects();
        harness_.show_part_bodies();
    }

    // The tool's Apply on the side, picked as the user picks it.
    bool apply_on(int side)
    {
        const SPAposition m = middle_of_side(side);
        settings().SetEdge(plate_edge_with_middle_at(m.x(), m.y()));
        return tool_->ApplyFlange();
    }

    // A click on the free edge's middle, the flange tool active (an Undo
    // ends it, as the program's Undo does): the edge picked, its preview up.
    void pick_free_edge()
    {
        if (harness_.tools().get_ActiveToolKind() != tool_flange)
            harness_.tools().ActivateTool(tool_flange, true);
        const SPAposition m = middle_of_side(free_edge);
        harness_.click_model(m.x(), m.y());
    }

private:
    // The plate's bottom-face edge whose middle is (x, y), found anew after
    // each change of the plate's solid.
    EDGE* plate_edge_with_middle_at(double x, double y) const
    {
        ENTITY_LIST edges;
        (void)api_get_edges(plate_->get_FlatObject()->get_Body3D(), edges);
        for (ENTITY* e : edges) {
            auto* edge = static_cast<EDGE*>(e);
            const SPAposition m = edge->mid_pos();
            if (std::fabs(m.x() - x) < 1e-6 && std::fabs(m.y() - y) < 1e-6 && std::fabs(m.z()) < 1e-9)
                return edge;
        }
        return nullptr;
    }

    // The view zoomed to 200 across the free edge, as a user zooms in to
    // pick an edge 20 long on a plate 2500 across.
    tool_harness::ToolHarness harness_{
        {.field = 200.0, .cx = middle_of_side(free_edge).x(), .cy = middle_of_side(free_edge).y()}};
    SettingsMaker maker_;
    ScopedNeighbour<FlangeSettingsDialogs> installed_{&maker_};
    vm_qvl_flange_tool* tool_ = nullptr;
    smpart* part_ = nullptr;
    flat_feature* plate_ = nullptr;
    std::vector<int> flanged_;
};

// The one plate, grown as the sizes come (they are registered smallest
// first); null once a flange was refused.
FlangedPlate* plate_with(int n, benchmark::State& state)
{
    static std::unique_ptr<FlangedPlate> plate;
    static bool failed = false;
    if (failed) {
        state.SkipWithError("an earlier size could not be built");
        return nullptr;
    }
    if (!plate || plate->flanges() > n)
        plate = std::make_unique<FlangedPlate>();
    std::string why;
    if (!plate->grow_to(n, why)) {
        failed = true;
        state.SkipWithError(why.c_str());
        return nullptr;
    }
    return plate.get();
}

void ApplyOneMoreFlange(benchmark::State& state)
{
    FlangedPlate* plate = plate_with(static_cast<int>(state.range(0)), state);
    if (plate == nullptr)
        return;
    for (auto _ : state) {
        if (!plate->apply_on(free_edge)) {
            const std::vector<std::string> texts = plate->harness().message_box_texts();
            state.SkipWithError(texts.empty() ? "the flange was not built" : texts.back().c_str());
            break;
        }
        state.PauseTiming();
        plate->harness().undo();
        state.ResumeTiming();
    }
    state.counters["flanges"] = plate->flanges();
}

void RebuildThePart(benchmark::State& state)
{
    FlangedPlate* plate = plate_with(static_cast<int>(state.range(0)), state);
    if (plate == nullptr)
        return;
    for (auto _ : state) {
        const RegenerationResult result = regenerate_part(plate->part());
        benchmark::DoNotOptimize(result.passes);
        if (result.status.is_error()) {
            state.SkipWithError("the part did not regenerate");
            break;
        }
    }
    state.counters["flanges"] = plate->flanges();
}

void MoveWithPreview(benchmark::State& state)
{
    FlangedPlate* plate = plate_with(static_cast<int>(state.range(0)), state);
    if (plate == nullptr)
        return;
    plate->show_bodies_as_they_stand();
    plate->pick_free_edge();
    if (!plate->tool().is_PreviewShown()) {
        const SPAposition m = middle_of_side(free_edge);
        plate->harness().move_model(m.x(), m.y());
        const EDGE* under = plate->harness().tools().get_PickedEdge();
        std::string what = "the free edge was not picked: ";
        if (under == nullptr) {
            what += "no edge under the cursor";
        } else {
            const SPAposition at = under->mid_pos();
            what += "the edge under the cursor has its middle at (" + std::to_string(at.x()) + ", " +
                    std::to_string(at.y()) + ", " + std::to_string(at.z()) + ")";
        }
        state.SkipWithError(what.c_str());
        return;
    }
    const SPAposition a = corner(free_edge), b = corner(free_edge + 1);
    int step = 0;
    for (auto _ : state) {
        const SPAposition at = interpolate(0.2 + 0.06 * (step % 10), a, b);
        plate->harness().move_model(at.x(), at.y());
        benchmark::DoNotOptimize(plate->harness().draw());
        ++step;
    }
    state.counters["flanges"] = plate->flanges();
}

}  // namespace

// Size by size, each size's three timings on the one plate grown to it.
BENCHMARK(ApplyOneMoreFlange)->Arg(10)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(RebuildThePart)->Arg(10)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(MoveWithPreview)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(ApplyOneMoreFlange)->Arg(20)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(RebuildThePart)->Arg(20)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(MoveWithPreview)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(ApplyOneMoreFlange)->Arg(40)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(RebuildThePart)->Arg(40)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(MoveWithPreview)->Arg(40)->Unit(benchmark::kMillisecond);
BENCHMARK(ApplyOneMoreFlange)->Arg(80)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(RebuildThePart)->Arg(80)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(MoveWithPreview)->Arg(80)->Unit(benchmark::kMillisecond);
BENCHMARK(ApplyOneMoreFlange)->Arg(160)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(RebuildThePart)->Arg(160)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(MoveWithPreview)->Arg(160)->Unit(benchmark::kMillisecond);
