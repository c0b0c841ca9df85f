// Speed of a part whose flange bends are joined at every corner.
//
// A regular plate of n edges (each 60 long, sheet 2) with a 90 degree
// flange bend of inner radius 1 over every whole edge and a join corner
// (gap 0.5) between each two neighbouring bends.
// FullRegeneration/n: the whole part rebuilt, every join settled.
// GapChange/n: one join's gap changed, then what the change reaches
// rebuilt (the join sets its two bends' reliefs and asks for one more
// pass). Run at 8, 16 and 32 edges to see how both grow.

#include "polygon_plate.h"

#include "features/flange_bend_feature.h"
#include "features/join_corner_feature.h"
#include "model/objects/bend_object.h"
#include "options/options_holder.h"
#include "platform/services/settings_profile.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

struct JoinedPolygon {
    smpart* part = nullptr;
    std::vector<flange_bend_feature*> bends;
    std::vector<join_corner_feature*> joins;
};

JoinedPolygon make_joined_polygon(int edges)
{
    const feature_bench::PolygonPlate polygon = feature_bench::make_polygon_plate(edges);
    JoinedPolygon made;
    made.part = polygon.part;
    flat_object* flat = polygon.plate->get_FlatObject();
    for (int i = 0; i < edges; ++i) {
        flange_bend_feature* bend = nullptr;
        api_qvl_create_flange_bend_feature(made.part, &bend);
        bend->set_Dimensions({flange_placement::two_distances, 0.0, 0.0, 60.0, 0.0, 0.0});
        std::array<VERTEX_REFERENCE, 4> far_corners;
        if (bend->create_on_edge(flat, nullptr, 1.0, 90.0, false,
                                 feature_bench::corner_reference(flat, polygon.corners[i]),
                                 feature_bench::corner_reference(flat, polygon.corners[(i + 1) % edges]), far_corners)
                .ok())
            made.bends.push_back(bend);
    }
    const int bends = static_cast<int>(made.bends.size());
    for (int i = 0; i < bends; ++i) {
        join_corner_feature* join = nullptr;
        api_qvl_create_join_corner_feature(made.part, made.bends[i]->get_BendObject(),
                                           made.bends[(i + 1) % bends]->get_BendObject(), &join);
        if (join != nullptr && join->place_JoinSnapPoints())
            made.joins.push_back(join);
    }
    regenerate_part(made.part);
    return made;
}

// Constant compensation (K = 0.5) and a join gap of 0.5 in a profile of
// the benchmark's own.
struct BenchOptions {
    BenchOptions()
    {
        COptionsHolder::Create();
        COptionsHolder::GetCompensation().m_intCompensationMethod = compensation_constant;
        COptionsHolder::GetCompensation().m_intConstantKFactor = 50;
        COptionsHolder::GetDesigner().m_dblJoinCornerGap = 0.5;
    }
    ~BenchOptions() { COptionsHolder::Destroy(); }
    services::ScopedTestProfile profile;
};

void FullRegeneration(benchmark::State& state)
{
    const BenchOptions options;
    const JoinedPolygon made = make_joined_polygon(static_cast<int>(state.range(0)));
    if (static_cast<int>(made.joins.size()) != state.range(0))
        state.SkipWithError("not every corner was joined");
    for (auto _ : state) {
        const RegenerationResult result = regenerate_part(made.part);
        benchmark::DoNotOptimize(result.passes);
        if (result.status.is_error() || result.repeat_bound_hit)
            state.SkipWithError("the part did not regenerate");
    }
    state.counters["features"] = static_cast<double>(made.bends.size() + made.joins.size() + 1);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(FullRegeneration)->Arg(8)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond)->Complexity();

void GapChange(benchmark::State& state)
{
    const BenchOptions options;
    const JoinedPolygon made = make_joined_polygon(static_cast<int>(state.range(0)));
    if (made.joins.empty()) {
        state.SkipWithError("no corner was joined");
        return;
    }
    join_corner_feature* changed = made.joins[made.joins.size() / 2];
    bool wide = true;
    for (auto _ : state) {
        double taken = 0.0;
        changed->set_DoubleParameter(join_corner_feature::gap_id, wide ? 0.75 : 0.5, taken, 0);
        wide = !wide;
        const RegenerationResult result = regenerate_part(made.part, changed);
        benchmark::DoNotOptimize(result.passes);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(GapChange)->Arg(8)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
