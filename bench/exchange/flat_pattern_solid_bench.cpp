// The flat pattern of an unfolded staircase (n bends of 90 degrees) made a
// solid of the sheet thickness for export, as Export STEP of a flat-pattern
// view in solid mode does, at 10, 40 and 160 bends. The staircase is
// unfolded once outside the timing; the time is that of gathering the
// view's bodies without bend lines: the second argument 0 the flat body
// alone (the part's flats united), 1 also made solid, so that the solid's
// own cost is the difference. Counters: the faces of the flat bodies, and
// of the exported body its pieces, faces, area (sheet) or volume (solid),
// which must not change with the speed of making it.

#include <benchmark/benchmark.h>

#include <string>

#include "exchange/export/view_bodies.h"
#include "model/part/smpart.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/measure.h"
#include "staircase_world.h"
#include "unfold_workflow/unfold_service.h"

namespace {

void BM_FlatPatternAsSolid(benchmark::State& state)
{
    StaircaseWorld world;
    const int bends = static_cast<int>(state.range(0));
    const Staircase staircase(bends);
    if (staircase.part.body == nullptr) {
        state.SkipWithError("the kernel did not make the staircase");
        return;
    }
    StaircaseWorld::open_root();
    unfold_workflow::UnfoldService service;
    service.PickFace(staircase.first_leg);
    const unfold_workflow::UnfoldBuildResult built = service.Unfold();
    static std::string error;  // outlives the run that failed
    if (built.part == nullptr) {
        error = built.result.message();
        state.SkipWithError(error.c_str());
        return;
    }
    int flat_faces = 0;
    for (ENTITY* body : built.part->get_Bodies2D()) {
        ENTITY_LIST faces;
        (void)api_get_faces(body, faces);
        flat_faces += faces.iteration_count();
    }
    exchange::ViewBodiesSettings settings;
    settings.flat_pattern_mode = static_cast<int>(state.range(1));
    settings.draw_bend_lines = false;
    for (auto _ : state) {
        exchange::ViewBodies bodies;
        std::string why;
        if (!exchange::gather_view_bodies({built.part}, settings, bodies, why)) {
            error = why;
            state.SkipWithError(error.c_str());
            break;
        }
    }
    state.counters["bends"] = bends;
    state.counters["flat_faces"] = flat_faces;
    exchange::ViewBodies made;
    std::string why;
    if (exchange::gather_view_bodies({built.part}, settings, made, why) && made.export_list().count() == 1) {
        auto* body = static_cast<BODY*>(made.export_list()[0]);
        ENTITY_LIST faces, lumps;
        (void)api_get_faces(body, faces);
        (void)api_get_lumps(body, lumps);
        state.counters["pieces"] = lumps.iteration_count();
        state.counters["faces"] = faces.iteration_count();
        double area = 0.0, accuracy = 0.0, volume = 0.0;
        if (settings.flat_pattern_mode == 0 && api_ent_area(body, 1e-9, area, accuracy).ok())
            state.counters["area"] = area;
        if (settings.flat_pattern_mode == 1 && api_body_volume(body, volume).ok())
            state.counters["volume"] = volume;
    }
    StaircaseWorld::close_root();
}
BENCHMARK(BM_FlatPatternAsSolid)->ArgsProduct({{10, 40, 160}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
