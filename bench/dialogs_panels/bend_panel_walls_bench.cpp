// A bend's radius changed through the Bend panel on a part of 16, 64 and 256
// flanges, each next to another's relief: the part holds a 100 x 60 x 2
// plate per four flanges, each plate made a tray by four flanges of length
// 30 over its whole edges (relief "None", align "Outside"), so that every
// flange's bend is shortened at its ends by the reliefs of the flanges
// beside it. The first tray's top bend is shown in the panel as a click on
// it shows it; each Apply types the other of the radii 4 and 2: the change
// is recorded, the part regenerated from the bend, and the walls beside it
// fitted to their bends again in the same undo step.
//
// Timed: the panel's Apply (CBendVariablesBar::OnApply) alone. For
// instruction counts, run one size under callgrind, instrumented only from
// the end of the set-up on (where the program starts it when built with
// valgrind's headers) and collecting only inside the Apply:
//   valgrind --tool=callgrind --instr-atstart=no
//       --toggle-collect='*CBendVariablesBar::OnApply*'
//       bend_panel_walls_bench --benchmark_filter='BM_BendPanelRadiusApply/16$'
// (one command line), and divide the total by the number of Applies the run
// made (under callgrind each takes long enough for the run to make one).

#include <benchmark/benchmark.h>

#include <QLineEdit>

#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#endif

#include "bench_application.h"
#include "dialogs/panels/bend_variables_bar.h"
#include "features/feature_create_operations.h"
#include "features/flange_bend_feature.h"
#include "features/flat_feature.h"
#include "features/register_feature_classes.h"
#include "model/neighbours/panels_neighbour.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "objects_test_support.h"
#include "tool_harness.h"
#include "tools/flange_creation.h"

namespace {

void start_profiler_instrumentation()
{
#if __has_include(<valgrind/callgrind.h>)
    CALLGRIND_START_INSTRUMENTATION;
#endif
}

constexpr int bend_panel = 5;
constexpr double tray_length = 100.0;
constexpr double tray_width = 60.0;
constexpr double tray_gap = 20.0;
constexpr double setback = 4.0;  // r + t of the trays' bends

// The main frame's road to the Bend panel, without the frame.
struct BendPanelRoad : PanelsNeighbour {
    dialogs::CBendVariablesBar* bar = nullptr;
    bool show_feature_panel(int panel, ENTITY* feature) override
    {
        set_panel_feature(panel, feature);
        return true;
    }
    void set_panel_feature(int panel, ENTITY* feature) override
    {
        if (panel == bend_panel)
            bar->SetFeature(is_flange_bend_feature(feature) ? static_cast<flange_bend_feature*>(feature) : nullptr);
    }
};

// A part of one plate per tray, each plate a tray of four flanges.
struct Trays {
    tool_harness::ToolHarness harness;
    smpart* part = nullptr;
    std::vector<flange_bend_feature*> bends;

    explicit Trays(int trays)
    {
        register_feature_classes();
        (void)api_qvl_create_smpart(harness.root(), &part, 2.0, 2.0, "");
        std::vector<flat_feature*> plates;
        for (int i = 0; i < trays; ++i) {
            flat_feature* plate = nullptr;
            (void)api_qvl_create_flat_feature(part, &plate);
            (void)plate->create_FlatObject({}, {}, 0, true, nullptr);
            const double y = -(tray_width + tray_gap) * i;
            (void)plate->get_FlatObject()->build_Body1D(
                objects_test::rectangle(0.0, y, tray_length, y + tray_width));
            plates.push_back(plate);
        }
        (void)regenerate_part(part);
        for (int i = 0; i < trays; ++i)
            make_tray(plates[static_cast<std::size_t>(i)]->get_FlatObject(), -(tray_width + tray_gap) * i);
    }

    // Top, left, bottom and right, each from the corner the relief before
    // it left.
    void make_tray(flat_object* flat, double y)
    {
        flange_creation::Request request;
        request.flat = flat;
        request.angle_degrees = 90.0;
        request.flat_length = 30.0;
        request.length_method = 2;
        request.relief_method = flange_creation::relief_none;
        request.align_method = flange_creation::align_outside;
        const double D = setback, L = tray_length, W = tray_width;
        const double edges[4][4] = {{L, y + W, 0.0, y + W},
                                    {0.0, y + W - D, 0.0, y},
                                    {D, y, L, y},
                                    {L, y + D, L, y + W - D}};
        for (const auto& e : edges) {
            (void)find_vertex_reference_at(flat, SPAposition(e[0], e[1], 0.0), request.start);
            (void)find_vertex_reference_at(flat, SPAposition(e[2], e[3], 0.0), request.end);
            const flange_creation::Result made = flange_creation::apply(request);
            if (made.ok)
                bends.push_back(made.bend);
        }
    }
};

void BM_BendPanelRadiusApply(benchmark::State& state)
{
    bench_shell::ensure_application();
    const int flanges = static_cast<int>(state.range(0));
    Trays trays(flanges / 4);
    if (static_cast<int>(trays.bends.size()) != flanges) {
        state.SkipWithError("not every flange was made");
        return;
    }
    dialogs::CBendVariablesBar bar;
    bar.Create();
    BendPanelRoad road;
    road.bar = &bar;
    ScopedNeighbour<PanelsNeighbour> installed{&road};
    // As a click on the bend shows it.
    (void)trays.bends.front()->on_display_object_select(nullptr, nullptr);
    auto* radius = bar.findChild<QLineEdit*>("radius");
    if (bar.GetFeature() != trays.bends.front() || radius == nullptr) {
        state.SkipWithError("the bend is not in the panel");
        return;
    }
    // Under callgrind started without instrumentation (the set-up would take
    // hours instrumented), instrumentation starts here; elsewhere nothing.
    start_profiler_instrumentation();
    bool larger = true;
    for (auto _ : state) {
        state.PauseTiming();
        radius->setText(larger ? "4" : "2");
        larger = !larger;
        state.ResumeTiming();
        bar.OnApply();
    }
    state.SetComplexityN(flanges);
    state.counters["flanges"] = flanges;
}
BENCHMARK(BM_BendPanelRadiusApply)
    ->Arg(16)
    ->Arg(64)
    ->Arg(256)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
