// The flange tool as the user drives it, through the tool harness, on parts
// of many plates shown in the view: one mouse move with the preview up
// (pick under the cursor, the preview's outlines and dimensions drawn into
// the recorder), and Apply with a rectangular relief (the build and the
// part's regeneration) at 90 and at 170 degrees, each taken back before the
// next. The same on one plate whose outline has 200 sides and a sharp
// corner, the flange over the whole edge at that corner (its relief
// trims the corner's tip): the road of a plate of many sides, whose
// outline the relief's check walks.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/create_flange/create_flange_settings.h"
#include "features/feature_create_operations.h"
#include "features/flange_bend_feature.h"
#include "features/flat_feature.h"
#include "features/register_feature_classes.h"
#include "model/objects/bend_object.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "objects_test_support.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/vm/display/entity_display_object.h"
#include "platform/vm/kernel_mesh/kernel_mesh_provider.h"
#include "tool_harness.h"
#include "tools/flange_tool.h"
#include "flange_settings_stand_in.h"
#include "tools/tool_manager.h"
#include "sharp_corner_outline.h"
#include "platform/kernel/ops/make_edges.h"

namespace {

using flange_bench::SettingsMaker;
using flange_bench::ShownSettings;

// A part of count plates of 100 x 50 x 2, each 60 above the one before,
// every one shown in the view; the tool active with the first plate's long
// top edge picked and "Width" 60, "Along" 30, a rectangular relief set.
struct FlangedParts {
    tool_harness::ToolHarness harness{{.field = 400.0, .cx = 50.0, .cy = 50.0}};
    SettingsMaker maker;
    ScopedNeighbour<FlangeSettingsDialogs> installed{&maker};
    vm_qvl_flange_tool* tool = nullptr;
    smpart* part = nullptr;
    flat_feature* first = nullptr;
    std::vector<InterfacePtr<vm_entity_display_object>> shown;

    explicit FlangedParts(int count)
    {
        register_feature_classes();
        vm_provide_kernel_mesh();
        (void)api_qvl_create_smpart(harness.root(), &part, 2.0, 2.0, "");
        std::vector<flat_feature*> plates;
        for (int i = 0; i < count; ++i) {
            flat_feature* plate = nullptr;
            (void)api_qvl_create_flat_feature(part, &plate);
            (void)plate->create_FlatObject({}, {}, 0, true, nullptr);
            const double y = -60.0 * i;
            (void)plate->get_FlatObject()->build_Body1D(objects_test::rectangle(0.0, y, 100.0, y + 50.0));
            plates.push_back(plate);
        }
        (void)regenerate_part(part);
        first = plates.front();
        for (flat_feature* plate : plates) {
            shown.push_back(vm_make<vm_entity_display_object>(plate->get_FlatObject()->get_Body3D()));
            shown.back()->GenerateRenderingData();
            harness.window().view().host().AddDisplayObject(shown.back().get());
        }
        auto made = std::make_unique<vm_qvl_flange_tool>();
        tool = made.get();
        harness.tools().add_tool(tool_flange, std::move(made));
        harness.tools().ActivateTool(tool_flange, true);
        harness.click_model(50.0, 50.0);
        ShownSettings& s = *maker.made;
        s.set_position_method(dialogs::CreateFlangeSettings::width_only);
        s.set_distance1(60.0);
        s.set_flat_length(30.0);
        s.stored().m_intReliefMethod = dialogs::CreateFlangeSettings::relief_rectangular;
    }
};

// One plate of the 200-sided outline with its sharp corner, shown in the
// view; the tool active with the edge at the sharp corner picked, the
// flange over that whole edge, a rectangular relief set (which, with no
// room for a slot, sets the whole edge back).
struct SharpCornerPart {
    tool_harness::ToolHarness harness{{.field = 240.0, .cx = 50.0, .cy = 30.0}};
    SettingsMaker maker;
    ScopedNeighbour<FlangeSettingsDialogs> installed{&maker};
    vm_qvl_flange_tool* tool = nullptr;
    smpart* part = nullptr;
    flat_feature* plate = nullptr;
    InterfacePtr<vm_entity_display_object> shown;

    SharpCornerPart()
    {
        register_feature_classes();
        vm_provide_kernel_mesh();
        (void)api_qvl_create_smpart(harness.root(), &part, 2.0, 2.0, "");
        (void)api_qvl_create_flat_feature(part, &plate);
        (void)plate->create_FlatObject({}, {}, 0, true, nullptr);
        const std::vector<SPAposition> corners = flange_bench::sharp_corner_outline();
        std::vector<EDGE*> outline;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            EDGE* e = nullptr;
            (void)api_curve_line(corners[i], corners[(i + 1) % corners.size()], e);
            outline.push_back(e);
        }
        (void)plate->get_FlatObject()->build_Body1D(outline);
        (void)regenerate_part(part);
        shown = vm_make<vm_entity_display_object>(plate->get_FlatObject()->get_Body3D());
        shown->GenerateRenderingData();
        harness.window().view().host().AddDisplayObject(shown.get());
        auto made = std::make_unique<vm_qvl_flange_tool>();
        tool = made.get();
        harness.tools().add_tool(tool_flange, std::move(made));
        harness.tools().ActivateTool(tool_flange, true);
        harness.click_model(50.0, 0.0);
        ShownSettings& s = *maker.made;
        s.set_position_method(dialogs::CreateFlangeSettings::two_distances);
        s.set_distance1(0.0);
        s.set_distance2(0.0);
        s.set_flat_length(30.0);
        s.stored().m_intReliefMethod = dialogs::CreateFlangeSettings::relief_rectangular;
    }
};

void BM_FlangeToolMoveWithPreviewOnSharpOutline(benchmark::State& state)
{
    SharpCornerPart outline;
    if (!outline.tool->is_PreviewShown())
        state.SkipWithError("the edge was not picked");
    int step = 0;
    for (auto _ : state) {
        outline.harness.move_model(20.0 + (step % 60), 2.0 + (step % 5));
        benchmark::DoNotOptimize(outline.harness.draw());
        ++step;
    }
}

void BM_FlangeToolMoveWithPreview(benchmark::State& state)
{
    FlangedParts parts(static_cast<int>(state.range(0)));
    if (!parts.tool->is_PreviewShown())
        state.SkipWithError("the edge was not picked");
    int step = 0;
    for (auto _ : state) {
        parts.harness.move_model(20.0 + (step % 60), 48.0 + (step % 5));
        benchmark::DoNotOptimize(parts.harness.draw());
        ++step;
    }
    state.SetComplexityN(state.range(0));
}

// The same move while "User def. origin" waits for its point: the edge point
// under the cursor is picked, its offsets worked out and the length measured
// from it, then the preview drawn.
void BM_FlangeToolMoveChoosingTheOrigin(benchmark::State& state)
{
    FlangedParts parts(static_cast<int>(state.range(0)));
    parts.maker.made->set_flange_method(dialogs::CreateFlangeSettings::horizontal);
    parts.maker.made->set_bend_angle(60.0);
    parts.maker.made->set_user_origin(true);
    if (!parts.tool->is_PreviewShown() || !parts.maker.made->IsSelectingOrigin())
        state.SkipWithError("the origin is not being chosen");
    int step = 0;
    for (auto _ : state) {
        parts.harness.move_model(0.0, 5.0 + (step % 40));
        benchmark::DoNotOptimize(parts.harness.draw());
        ++step;
    }
    state.SetComplexityN(state.range(0));
}

// The edge of the plate's bottom face whose middle is (x, y), found anew
// after each undo (the undo gives the plate a solid of its own again).
EDGE* edge_with_middle_at(flat_object* flat, double x, double y)
{
    ENTITY_LIST edges;
    (void)api_get_edges(flat->get_Body3D(), edges);
    for (ENTITY* e : edges) {
        auto* edge = static_cast<EDGE*>(e);
        const SPAposition m = edge->mid_pos();
        if (std::fabs(m.x() - x) < 1e-9 && std::fabs(m.y() - y) < 1e-9 && std::fabs(m.z()) < 1e-9)
            return edge;
    }
    return nullptr;
}

// At a right angle and at 170 degrees, where the flange leans back over
// the plate and the picked edge's projection, which measures the flange,
// lies far behind the bend line.
void BM_FlangeApplyWithRelief(benchmark::State& state, double degrees)
{
    FlangedParts parts(static_cast<int>(state.range(0)));
    parts.maker.made->set_bend_angle(degrees);
    for (auto _ : state) {
        state.PauseTiming();
        // The first plate's long top edge.
        parts.maker.made->SetEdge(edge_with_middle_at(parts.first->get_FlatObject(), 50.0, 50.0));
        state.ResumeTiming();
        if (!parts.tool->ApplyFlange()) {
            const std::vector<std::string> texts = parts.harness.message_box_texts();
            state.SkipWithError(texts.empty() ? "the flange was not built" : texts.back().c_str());
            break;
        }
        state.PauseTiming();
        // The flange stands at the angle asked for.
        const flange_bend_feature* bend = nullptr;
        for (const feature* f = parts.part->get_Feature(); bend == nullptr && f != nullptr;
             f = f->get_PreviousFeature())
            bend = dynamic_cast<const flange_bend_feature*>(f);
        if (bend == nullptr || std::fabs(bend->get_BendObject()->get_Angle() - degrees) > 1e-9) {
            state.SkipWithError("the flange does not stand at the angle asked for");
            break;
        }
        parts.harness.undo();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void BM_FlangeApplyOnSharpOutline(benchmark::State& state)
{
    SharpCornerPart outline;
    for (auto _ : state) {
        state.PauseTiming();
        // The edge at the sharp corner.
        outline.maker.made->SetEdge(edge_with_middle_at(outline.plate->get_FlatObject(), 50.0, 0.0));
        state.ResumeTiming();
        if (!outline.tool->ApplyFlange()) {
            const std::vector<std::string> texts = outline.harness.message_box_texts();
            state.SkipWithError(texts.empty() ? "the flange was not built" : texts.back().c_str());
            break;
        }
        state.PauseTiming();
        outline.harness.undo();
        state.ResumeTiming();
    }
}

// Apply's sizes: parts of 5, 20 and 80 plates.
void apply_sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(5)->Arg(20)->Arg(80)->Iterations(3)->Unit(benchmark::kMillisecond)->Complexity();
}

}  // namespace

BENCHMARK(BM_FlangeToolMoveWithPreview)
    ->Arg(5)
    ->Arg(10)
    ->Arg(20)
    ->Arg(40)
    ->Arg(80)
    ->Arg(160)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_FlangeToolMoveWithPreviewOnSharpOutline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlangeApplyOnSharpOutline)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlangeToolMoveChoosingTheOrigin)->Arg(10)->Arg(40)->Arg(160)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK_CAPTURE(BM_FlangeApplyWithRelief, at90, 90.0)->Apply(apply_sizes);
BENCHMARK_CAPTURE(BM_FlangeApplyWithRelief, at170, 170.0)->Apply(apply_sizes);
