// Editing one fillet of a part with n rounded corners through the Fillet
// Variables panel, as a user does after selecting it: the selection that
// shows the fillet in the panel, and Apply of a new radius (the change
// recorded, the part rebuilt, every corner rounded again). The plate is a
// regular polygon of n edges 60 long with every corner in the one fillet;
// the radius goes between 5 and 6. Run at 50, 200 and 800 corners.
// An Apply rounds each corner once; the set-up before the timing rounds
// them once more, so call counts taken over the whole run (a profiler's,
// even one collecting costs for OnApply alone) show every corner rounded
// twice for a single Apply.

#include <benchmark/benchmark.h>

#include <QLineEdit>

#include "bench_application.h"
#include "dialogs/panels/fillet_variables_bar.h"
#include "features/fillet_feature.h"
#include "model/neighbours/panels_neighbour.h"
#include "polygon_plate.h"

namespace {

// The main frame's road to the panel, without the frame.
struct OnePanel : PanelsNeighbour {
    dialogs::CFilletVariablesBar* bar = nullptr;
    bool show_feature_panel(int panel, ENTITY* feature) override
    {
        set_panel_feature(panel, feature);
        return true;
    }
    void set_panel_feature(int panel, ENTITY* feature) override
    {
        if (panel == fillet_feature::panel_index)
            bar->SetFeature(is_fillet_feature(feature) ? static_cast<fillet_feature*>(feature) : nullptr);
    }
};

struct FilletedPlate {
    fillet_feature* fillet = nullptr;
    int corners = 0;
};

FilletedPlate fillet_every_corner(int edges)
{
    const feature_bench::PolygonPlate plate = feature_bench::make_polygon_plate(edges);
    FilletedPlate made;
    api_qvl_create_fillet_feature(plate.part, 5.0, &made.fillet);
    for (const SPAposition& at : plate.corners) {
        VERTEX_REFERENCE reference;
        VERTEX* vertex = nullptr;
        if (find_vertex_reference_at(plate.plate->get_FlatObject(), at, reference, vertex) &&
            made.fillet->add_Corner(reference) != nullptr)
            ++made.corners;
    }
    regenerate_part(plate.part);
    return made;
}

// The panel, its road and the filleted plate of the run's size.
struct PanelOnPlate {
    explicit PanelOnPlate(benchmark::State& state)
    {
        bar.Create();
        panels.bar = &bar;
        made = fillet_every_corner(static_cast<int>(state.range(0)));
        if (made.corners != state.range(0))
            state.SkipWithError("not every corner was rounded");
        state.SetComplexityN(state.range(0));
    }
    dialogs::CFilletVariablesBar bar;
    OnePanel panels;
    ScopedNeighbour<PanelsNeighbour> installed{&panels};
    FilletedPlate made;
};

void SelectFilletIntoPanel(benchmark::State& state)
{
    bench_shell::ensure_application();
    PanelOnPlate run(state);
    for (auto _ : state) {
        run.bar.SetFeature(nullptr);
        benchmark::DoNotOptimize(run.made.fillet->on_display_object_select(nullptr, nullptr));
    }
}
BENCHMARK(SelectFilletIntoPanel)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond)->Complexity();

void ApplyNewRadius(benchmark::State& state)
{
    bench_shell::ensure_application();
    PanelOnPlate run(state);
    (void)run.made.fillet->on_display_object_select(nullptr, nullptr);
    auto* radius = run.bar.findChild<QLineEdit*>("radius");
    bool six = true;
    for (auto _ : state) {
        radius->setText(six ? "6" : "5");
        six = !six;
        run.bar.OnApply();
    }
    if (!run.bar.message().empty())
        state.SkipWithError(run.bar.message().c_str());
}
BENCHMARK(ApplyNewRadius)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
