// Speed of a part made of flange bends and reliefs.
//
// A regular plate of n edges (each 60 long, sheet 2, inner radius 3) with a
// relief of width 30 and a flange bend on the relief's bottom on every edge.
// FullRegeneration/n: the whole part rebuilt; goal under 150 ms at n = 40.
// WidthChange/n: one flange bend's width changed, then what the change
// reaches rebuilt (the bend and its dependents); goal under 30 ms. Run at 10, 20 and 40 edges to see how both grow.

#include "constant_compensation.h"
#include "polygon_plate.h"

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

// Builds a plate with a relief and a flange bend per edge, then times how long the model takes to
// regenerate. Both benchmarks first create their options, then call make_flanged_polygon, which
// returns the part with the bends that were really made. FullRegeneration passes only the part to
// regenerate_part, while WidthChange edits one bend and passes it along as the place where the
// change starts. The list of bends serves as the success check and as the source of the bend to
// edit.
struct FlangedPolygon {
    smpart* part = nullptr;
    std::vector<flange_bend_feature*> bends;
};

// An edge whose relief or bend fails is left out of bends, so callers compare the size with the
// edge count. After the plate's own regeneration, no further one is requested here.
FlangedPolygon make_flanged_polygon(int edges)
{
    const feature_bench::PolygonPlate polygon = feature_bench::make_polygon_plate(edges);
    FlangedPolygon made;
    made.part = polygon.part;
    flat_feature* plate = polygon.plate;
    const std::vector<SPAposition>& corners = polygon.corners;

    // The modulo closes the ring: with 40 edges, i = 39 runs from corner 39 to corner 0.
    for (int i = 0; i < edges; ++i) {
        flat_object* flat = plate->get_FlatObject();
        relief_feature* relief = nullptr;
        api_qvl_create_relief_feature(made.part, &relief);
        double taken = 0.0;
        // On an edge of 60, a distance of 15 and a width of 30 leave 15 at the other end, which
        // centres the relief.
        relief->set_DoubleParameter(relief_profile::distance1_id, 15.0, taken, 0);
        relief->set_DoubleParameter(relief_profile::width_id, 30.0, taken, 0);
        VERTEX_REFERENCE a, b;
        if (!relief
                 ->create_ReliefObject(flat, nullptr, feature_bench::corner_reference(flat, corners[i]),
                                       feature_bench::corner_reference(flat, corners[(i + 1) % edges]), a, b)
                 .ok())
            continue;
        // The bend comes after the relief because it is placed between a and b, the references
        // that create_ReliefObject fills in.
        flange_bend_feature* bend = nullptr;
        api_qvl_create_flange_bend_feature(made.part, &bend);
        bend->set_Dimensions({flange_placement::two_distances, 0.0, 0.0, 30.0, 0.0, 0.0});
        std::array<VERTEX_REFERENCE, 4> far_corners;
        if (bend->create_on_edge(a.get_FlatObject(), nullptr, 3.0, 90.0, false, a, b, far_corners).ok())
            made.bends.push_back(bend);
    }
    return made;
}

using BenchOptions = bench_models::ConstantCompensation;

void FullRegeneration(benchmark::State& state)
{
    // Declared before the plate, so it exists during building and every timed pass and is
    // destroyed last.
    const BenchOptions options;
    const FlangedPolygon made = make_flanged_polygon(static_cast<int>(state.range(0)));
    // An error set before the loop makes the loop run zero times, so an incomplete plate yields no
    // timing.
    if (static_cast<int>(made.bends.size()) != state.range(0))
        state.SkipWithError("not every flange bend was made");
    for (auto _ : state) {
        const RegenerationResult result = regenerate_part(made.part);
        benchmark::DoNotOptimize(result.passes);
        if (result.status.is_error())
            state.SkipWithError("the part did not regenerate");
    }
    // One relief and one bend per edge plus the plate: 40 edges give 81.
    state.counters["features"] = static_cast<double>(2 * made.bends.size() + 1);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(FullRegeneration)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond)->Complexity();

void WidthChange(benchmark::State& state)
{
    const BenchOptions options;
    const FlangedPolygon made = make_flanged_polygon(static_cast<int>(state.range(0)));
    // Returning here keeps the index below from reading an empty vector.
    if (made.bends.empty()) {
        state.SkipWithError("no flange bend was made");
        return;
    }
    flange_bend_feature* changed = made.bends[made.bends.size() / 2];
    // Alternating 20 and 30 gives each pass a width different from the last, so there is a real
    // change to rebuild.
    bool narrow = true;
    for (auto _ : state) {
        double taken = 0.0;
        int taken_mode = 0;
        // The bend was created with two_distances, so the mode is switched before the width is
        // set.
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
