// Speed of a part made of flange bends and reliefs.
//
// A regular plate of n edges (each 60 long, sheet 2, inner radius 3) with a
// relief of width 30 and a flange bend on the relief's bottom on every edge.
// FullRegeneration/n: the whole part rebuilt; goal under 150 ms at n = 40.
// WidthChange/n: one flange bend's width changed, then what the change
// reaches rebuilt (the bend and its dependents); goal under 30 ms. Run at 10, 20 and 40 edges to see how both grow.

#include "features/feature_create_operations.h"
#include "features/flange_bend_feature.h"
#include "features/flat_feature.h"
#include "features/register_feature_classes.h"
#include "features/relief_feature.h"
#include "model/framework/active_model_root.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "options/options_holder.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/services/settings_profile.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

smpart_manager* flange_bench_root = nullptr;

struct FlangedPolygon {
    smpart* part = nullptr;
    std::vector<flange_bend_feature*> bends;
};

VERTEX_REFERENCE corner_reference(flat_object* flat, const SPAposition& at)
{
    VERTEX_REFERENCE reference;
    VERTEX* vertex = nullptr;
    find_vertex_reference_at(flat, at, reference, vertex);
    return reference;
}

FlangedPolygon make_flanged_polygon(int edges)
{
    register_feature_classes();
    api_qvl_create_smpart_manager(&flange_bench_root);
    static ActiveModelRootFunction lookup([]() -> entity_qvl* { return flange_bench_root; });
    NeighbourSlot<ActiveModelRoot>::install(&lookup);
    FlangedPolygon made;
    api_qvl_create_smpart(flange_bench_root, &made.part, 2.0, 3.0, "");

    const double side = 60.0;
    const double radius = side / (2.0 * std::sin(std::numbers::pi / edges));
    std::vector<SPAposition> corners;
    for (int i = 0; i < edges; ++i) {
        const double a = 2.0 * std::numbers::pi * i / edges;
        corners.emplace_back(radius * std::cos(a), radius * std::sin(a), 0.0);
    }
    std::vector<EDGE*> outline;
    for (int i = 0; i < edges; ++i) {
        EDGE* e = nullptr;
        api_curve_line(corners[i], corners[(i + 1) % edges], e);
        outline.push_back(e);
    }
    flat_feature* plate = nullptr;
    api_qvl_create_flat_feature(made.part, &plate);
    plate->create_FlatObject({}, {}, 0, true, nullptr);
    plate->get_FlatObject()->build_Body1D(outline);
    regenerate_part(made.part);

    for (int i = 0; i < edges; ++i) {
        flat_object* flat = plate->get_FlatObject();
        relief_feature* relief = nullptr;
        api_qvl_create_relief_feature(made.part, &relief);
        double taken = 0.0;
        relief->set_DoubleParameter(relief_profile::distance1_id, 15.0, taken, 0);
        relief->set_DoubleParameter(relief_profile::width_id, 30.0, taken, 0);
        VERTEX_REFERENCE a, b;
        if (!relief
                 ->create_ReliefObject(flat, nullptr, corner_reference(flat, corners[i]),
                                       corner_reference(flat, corners[(i + 1) % edges]), a, b)
                 .ok())
            continue;
        flange_bend_feature* bend = nullptr;
        api_qvl_create_flange_bend_feature(made.part, &bend);
        bend->set_Dimensions({flange_placement::two_distances, 0.0, 0.0, 30.0, 0.0, 0.0});
        std::array<VERTEX_REFERENCE, 4> far_corners;
        if (bend->create_on_edge(a.get_FlatObject(), nullptr, 3.0, 90.0, false, a, b, far_corners).ok())
            made.bends.push_back(bend);
    }
    return made;
}

// Constant compensation (K = 0.5) in a profile of the benchmark's own.
struct BenchOptions {
    BenchOptions()
    {
        COptionsHolder::Create();
        COptionsHolder::GetCompensation().m_intCompensationMethod = compensation_constant;
        COptionsHolder::GetCompensation().m_intConstantKFactor = 50;
    }
    ~BenchOptions() { COptionsHolder::Destroy(); }
    services::ScopedTestProfile profile;
};

void FullRegeneration(benchmark::State& state)
{
    const BenchOptions options;
    const FlangedPolygon made = make_flanged_polygon(static_cast<int>(state.range(0)));
    if (static_cast<int>(made.bends.size()) != state.range(0))
        state.SkipWithError("not every flange bend was made");
    for (auto _ : state) {
        const RegenerationResult result = regenerate_part(made.part);
        benchmark::DoNotOptimize(result.passes);
        if (result.status.is_error())
            state.SkipWithError("the part did not regenerate");
    }
    state.counters["features"] = static_cast<double>(2 * made.bends.size() + 1);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(FullRegeneration)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond)->Complexity();

void WidthChange(benchmark::State& state)
{
    const BenchOptions options;
    const FlangedPolygon made = make_flanged_polygon(static_cast<int>(state.range(0)));
    if (made.bends.empty()) {
        state.SkipWithError("no flange bend was made");
        return;
    }
    flange_bend_feature* changed = made.bends[made.bends.size() / 2];
    bool narrow = true;
    for (auto _ : state) {
        double taken = 0.0;
        int taken_mode = 0;
        changed->set_IntegerParameter(53, flange_placement::width_only, taken_mode, 0);
        changed->set_DoubleParameter(flange_placement::width_id, narrow ? 20.0 : 30.0, taken, 0);
        narrow = !narrow;
        const RegenerationResult result = regenerate_part(made.part, changed);
        benchmark::DoNotOptimize(result.passes);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(WidthChange)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
