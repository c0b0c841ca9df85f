// Speed of patterns of an older punch.
//
// A square plate (2 thick) with a Ø5 punch near one corner repeated by a
// rectangular pattern on an n x n grid 10 apart (n·n − 1 copies), at 10, 20
// and 40 (99, 399 and 1,599 copies):
// - RegeneratePunchPattern/n: the whole part's regeneration.
// - PatternBooleans/n: the kernel booleans of the pattern's flat stage
//   alone (the copies united into one cut body, subtracted from the plate
//   as its flat stage makes it); its share of the regeneration is what the
//   copy machinery spends in booleans.
// - SuppressedPreview/n: the outline points of every instance that a
//   suppressed pattern keeps.

#include "features/feature_create_operations.h"
#include "features/flat_feature.h"
#include "features/pattern_create_operations.h"
#include "features/rectangular_array_feature.h"
#include "model/framework/active_model_root.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/body.h"
#include "punch/punch_feature.h"
#include "punch/punch_feature_create_operations.h"
#include "punch/punch_pattern_frames.h"
#include "sketch/snap_point_kinds.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

std::vector<EDGE*> square(double x0, double y0, double x1, double y1)
{
    const SPAposition corners[] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    std::vector<EDGE*> edges;
    for (int i = 0; i < 4; ++i) {
        EDGE* e = nullptr;
        api_curve_line(corners[i], corners[(i + 1) % 4], e);
        edges.push_back(e);
    }
    return edges;
}

struct PatternedPlate {
    smpart* part = nullptr;
    flat_feature* plate = nullptr;
    punch_feature* punch = nullptr;
    rectangular_array_feature* pattern = nullptr;
};

PatternedPlate make_patterned_plate(int n)
{
    static smpart_manager* root = nullptr;
    register_punch_feature_classes();
    static PunchPatternFrames pattern_frames;
    NeighbourSlot<PatternSourceFrames>::install(&pattern_frames);
    api_qvl_create_smpart_manager(&root);
    static ActiveModelRootFunction lookup([]() -> entity_qvl* { return root; });
    NeighbourSlot<ActiveModelRoot>::install(&lookup);
    PatternedPlate made;
    api_qvl_create_smpart(root, &made.part, 2.0, 3.0, "");
    api_qvl_create_flat_feature(made.part, &made.plate);
    made.plate->create_FlatObject({}, {}, 0, true, nullptr);
    made.plate->get_FlatObject()->build_Body1D(square(0, 0, 10.0 * n + 10.0, 10.0 * n + 10.0));
    regenerate_part(made.part);
    api_qvl_create_punch_feature(made.part, &made.punch);
    made.punch->set_Kind(punch_feature::Kind::circular);
    made.punch->set_Diameter(5.0);
    made.punch->set_MeasureOriginSnapPoint(
        new snap_point_position(made.punch, made.punch, true, SPAposition(0.0, 0.0, 0.0)));
    made.punch->set_Distances(10.0, 10.0);
    made.punch->build_Outline();
    ENTITY_LIST sources;
    sources.add(made.punch);
    api_qvl_create_rectangular_array_feature(made.part, sources, n, n, 10.0, 10.0, 0.0, 90.0, false, false,
                                             &made.pattern);
    regenerate_part(made.part);
    return made;
}

void RegeneratePunchPattern(benchmark::State& state)
{
    const PatternedPlate made = make_patterned_plate(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const RegenerationResult result = regenerate_part(made.part);
        benchmark::DoNotOptimize(result.passes);
        if (result.status.is_error())
            state.SkipWithError("the part did not regenerate");
    }
    state.SetComplexityN(state.range(0) * state.range(0) - 1);
}
BENCHMARK(RegeneratePunchPattern)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond)->Complexity();

void PatternBooleans(benchmark::State& state)
{
    const PatternedPlate made = make_patterned_plate(static_cast<int>(state.range(0)));
    BODY* hole = made.punch->get_OutlineObject()->get_Body2D();
    // The plate as its flat stage makes it, before any hole is cut.
    BODY* plate = made.plate->get_FlatObject()->get_Body1D();
    const std::vector<SPAtransf> instances = made.pattern->get_InstanceTransforms(SPAvector(1, 0, 0), SPAvector(0, 0, 1));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<BODY*> copies;
        for (const SPAtransf& t : instances) {
            BODY* copy = nullptr;
            api_copy_body(hole, copy);
            api_apply_transf(copy, t);
            copies.push_back(copy);
        }
        BODY* blank = nullptr;
        api_copy_body(plate, blank);
        BODY* cut = copies.front();
        const std::vector<BODY*> others(copies.begin() + 1, copies.end());
        state.ResumeTiming();
        const bool ok = api_unite_all(others, cut).ok() && api_subtract(cut, blank).ok();
        state.PauseTiming();
        if (!ok)
            state.SkipWithError("the booleans failed");
        api_del_entity(blank);
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0) * state.range(0) - 1);
}
BENCHMARK(PatternBooleans)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond)->Complexity();

void SuppressedPreview(benchmark::State& state)
{
    const PatternedPlate made = make_patterned_plate(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const bool computed = made.pattern->compute_Preview();
        benchmark::DoNotOptimize(made.pattern->get_Preview().get_Row(0).data());
        if (!computed)
            state.SkipWithError("no preview");
    }
    state.SetComplexityN(state.range(0) * state.range(0) - 1);
}
BENCHMARK(SuppressedPreview)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
