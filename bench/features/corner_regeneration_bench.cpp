// Speed of rounding and chamfering every corner of a plate.
//
// A regular plate of n edges (each 60 long, sheet 2). FilletEveryCorner/n:
// the whole part rebuilt with one fillet feature of radius 5 holding every
// corner; ChamferEveryCorner/n the same with a chamfer of 5 and 5. Each
// corner is found, solved, checked against the other edges of the face
// (a fillet samples only those whose boxes meet the piece it cuts off; a
// chamfer samples them all) and changed. Run at 16, 64 and 256.

#include "polygon_plate.h"

#include "features/chamfer_feature.h"
#include "features/feature_create_operations.h"
#include "features/fillet_feature.h"
#include "features/flat_feature.h"
#include "features/register_feature_classes.h"
#include "model/framework/active_model_root.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/ops/make_edges.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

struct CorneredPlate {
    smpart* part = nullptr;
    std::vector<VERTEX_REFERENCE> corners;
};

CorneredPlate make_cornered_plate(int edges)
{
    const feature_bench::PolygonPlate plate = feature_bench::make_polygon_plate(edges);
    CorneredPlate made{plate.part, {}};
    for (const SPAposition& at : plate.corners) {
        VERTEX_REFERENCE reference;
        VERTEX* vertex = nullptr;
        if (find_vertex_reference_at(plate.plate->get_FlatObject(), at, reference, vertex))
            made.corners.push_back(reference);
    }
    return made;
}

template <class Feature>
void regenerate_every_corner(benchmark::State& state, Feature* corner_feature, const CorneredPlate& made)
{
    int held = 0;
    for (const VERTEX_REFERENCE& corner : made.corners)
        if (corner_feature->add_Corner(corner) != nullptr)
            ++held;
    if (held != state.range(0))
        state.SkipWithError("not every corner was added");
    for (auto _ : state) {
        const RegenerationResult result = regenerate_part(made.part);
        benchmark::DoNotOptimize(result.passes);
        if (result.status.is_error())
            state.SkipWithError("the part did not regenerate");
    }
    state.SetComplexityN(state.range(0));
}

void FilletEveryCorner(benchmark::State& state)
{
    const CorneredPlate made = make_cornered_plate(static_cast<int>(state.range(0)));
    fillet_feature* fillet = nullptr;
    api_qvl_create_fillet_feature(made.part, 5.0, &fillet);
    regenerate_every_corner(state, fillet, made);
}
BENCHMARK(FilletEveryCorner)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond)->Complexity();

void ChamferEveryCorner(benchmark::State& state)
{
    const CorneredPlate made = make_cornered_plate(static_cast<int>(state.range(0)));
    chamfer_feature* chamfer = nullptr;
    api_qvl_create_chamfer_feature(made.part, 5.0, 5.0, &chamfer);
    regenerate_every_corner(state, chamfer, made);
}
BENCHMARK(ChamferEveryCorner)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond)->Complexity();

// An outline of n corners: one fillet feature of radius 5 holds the odd
// corners, a chamfer of 5 and 5 every second (even) one; the whole part
// rebuilt. Run at 50, 200 and 800.
void FilletAndChamferCorners(benchmark::State& state)
{
    const CorneredPlate made = make_cornered_plate(static_cast<int>(state.range(0)));
    fillet_feature* fillet = nullptr;
    chamfer_feature* chamfer = nullptr;
    api_qvl_create_fillet_feature(made.part, 5.0, &fillet);
    api_qvl_create_chamfer_feature(made.part, 5.0, 5.0, &chamfer);
    int held = 0;
    for (std::size_t i = 0; i < made.corners.size(); ++i) {
        const bool taken = i % 2 == 0 ? chamfer->add_Corner(made.corners[i]) != nullptr
                                      : fillet->add_Corner(made.corners[i]) != nullptr;
        held += taken ? 1 : 0;
    }
    if (held != state.range(0))
        state.SkipWithError("not every corner was added");
    for (auto _ : state) {
        const RegenerationResult result = regenerate_part(made.part);
        benchmark::DoNotOptimize(result.passes);
        if (result.status.is_error())
            state.SkipWithError("the part did not regenerate");
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(FilletAndChamferCorners)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
