// Speed of a plate with many punches.
//
// A 500 x 500 x 2 plate with n punches on a grid, four circular (Ø6) to one
// rectangular (8 x 4 at 30 degrees). PunchRegeneration/n: the whole part
// rebuilt; aim under 1.5 s at n = 250, near-linear growth. KernelCuts/n:
// the kernel's share alone when the holes are cut one at a time: every
// outline's face copied and subtracted from a copy of the plate's face,
// then the plate swept. KernelCutsTogether/n: the same with every hole in
// one subtraction, as the flat and solid stages now do.
// PunchCentreSnapPoints/n: the punches on a sketch plane anchored on the
// plate's corners, whose snap points are all made again (a centre per punch
// besides the outlines' own) and the nearest centre to one position found.
// Run at 50, 250 and 1000 punches.

#include "features/feature_create_operations.h"
#include "features/flat_feature.h"
#include "model/framework/active_model_root.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/modeling/sweeping.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "punch/punch_feature_circular.h"
#include "punch/punch_feature_create_operations.h"
#include "punch/punch_feature_rectangular.h"
#include "sketch/sketch_create_operations.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point_kinds.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// Sets the cost of rebuilding a punched plate beside the kernel work on its outlines and the work
// on its snap points. All four benchmarks get their plate from one maker, which builds the plate,
// finds its corner, adds a sketch plane if asked and then places the punches, all before the timed
// loop. The two kernel benchmarks regenerate once, gather the outline bodies and then cut and
// sweep copies, so the part is the same for every iteration. The other two work on the part or its
// sketch plane directly.
smpart_manager* punch_bench_root = nullptr;

// The pointers refer to objects of the part and are not deleted here. plane stays null unless a
// sketch plane was asked for, and punches holds only those whose outline was built, so its size
// shows whether the setup succeeded.
struct PunchedPlate {
    smpart* part = nullptr;
    flat_feature* plate = nullptr;
    sketch_plane* plane = nullptr;
    std::vector<punch_feature_ver2*> punches;
};

// The remainder closes the loop: for i = 3 the edge runs from corner 3 back to corner 0.
std::vector<EDGE*> punch_bench_square(double size)
{
    const SPAposition c[4] = {{0, 0, 0}, {size, 0, 0}, {size, size, 0}, {0, size, 0}};
    std::vector<EDGE*> edges;
    for (int i = 0; i < 4; ++i) {
        EDGE* e = nullptr;
        api_curve_line(c[i], c[(i + 1) % 4], e);
        edges.push_back(e);
    }
    return edges;
}

// The order matters: the plate is regenerated before its corners are looked up, and the sketch
// plane is made before the punches that are put on it. The punches themselves are not regenerated
// here; callers that need them built do that before their loop.
PunchedPlate make_punched_plate(int count, bool on_plane = false)
{
    register_punch_feature_classes();
    api_qvl_create_smpart_manager(&punch_bench_root);
    // Made once although each run calls this function again; it reads the global when called and
    // so returns the root of the latest run.
    static ActiveModelRootFunction lookup([]() -> entity_qvl* { return punch_bench_root; });
    NeighbourSlot<ActiveModelRoot>::install(&lookup);
    PunchedPlate made;
    api_qvl_create_smpart(punch_bench_root, &made.part, 2.0, 1.0, "");
    api_qvl_create_flat_feature(made.part, &made.plate);
    made.plate->create_FlatObject({}, {}, 0, true, nullptr);
    made.plate->get_FlatObject()->build_Body1D(punch_bench_square(500.0));
    regenerate_part(made.part);

    VERTEX_REFERENCE corner;
    VERTEX* vertex = nullptr;
    find_vertex_reference_at(made.plate->get_FlatObject(), SPAposition(0, 0, 0), corner, vertex);
    if (on_plane) {
        VERTEX_REFERENCE along;
        find_vertex_reference_at(made.plate->get_FlatObject(), SPAposition(500, 0, 0), along, vertex);
        // The two corners, at x = 0 and x = 500 on the same edge, tie the plane to the plate's own
        // vertices instead of to fixed positions.
        api_qvl_create_sketch_plane(made.part, corner, along, 0, &made.plane);
        regenerate_part(made.part);
    }
    const int per_row = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    // For 1000 punches there are 32 in a row at a pitch of 15, so the distances across run from
    // 17.5 to 482.5. A turned 8 x 4 rectangle has a diagonal of about 8.9, so neighbouring holes
    // do not meet.
    const double pitch = 480.0 / per_row;
    for (int i = 0; i < count; ++i) {
        punch_feature_ver2* punch = nullptr;
        double taken = 0.0;
        // Every fifth punch, from i = 4 on, is a rectangle: 50 punches give 10 rectangles and 40
        // circles.
        if (i % 5 == 4) {
            punch_feature_rectangular* rectangle = nullptr;
            api_qvl_create_punch_feature_rectangular(made.part, &rectangle);
            rectangle->set_DoubleParameter(static_cast<ParameterId>(21), 8.0, taken, 0);
            rectangle->set_DoubleParameter(static_cast<ParameterId>(22), 4.0, taken, 0);
            rectangle->set_DoubleParameter(static_cast<ParameterId>(23), 30.0, taken, 0);
            punch = rectangle;
        } else {
            punch_feature_circular* circle = nullptr;
            api_qvl_create_punch_feature_circular(made.part, &circle);
            circle->set_DoubleParameter(static_cast<ParameterId>(20), 6.0, taken, 0);
            punch = circle;
        }
        // Null unless on_plane was set.
        punch->set_SketchPlane(made.plane);
        punch->set_MeasureOriginSnapPoint(new snap_point_vertex(punch, punch, true, corner));
        // The integer remainder gives the column and the integer quotient the row; 0.5 puts the
        // punch in the middle of its cell. With 8 in a row, i = 10 is column 2, row 1.
        punch->set_Distances(10.0 + pitch * (0.5 + i % per_row), 10.0 + pitch * (0.5 + i / per_row));
        if (punch->build_Outline().ok())
            made.punches.push_back(punch);
    }
    return made;
}

void PunchRegeneration(benchmark::State& state)
{
    const PunchedPlate made = make_punched_plate(static_cast<int>(state.range(0)));
    // An error set before the loop keeps the loop from running, so a plate with too few punches
    // gives no timing.
    if (static_cast<int>(made.punches.size()) != state.range(0))
        state.SkipWithError("not every punch was made");
    for (auto _ : state) {
        const RegenerationResult result = regenerate_part(made.part);
        benchmark::DoNotOptimize(result.passes);
        if (result.status.is_error())
            state.SkipWithError("the part did not regenerate");
    }
    state.counters["punches"] = static_cast<double>(made.punches.size());
    state.SetComplexityN(state.range(0));
}
// The growth curve is fitted over these three sizes, using the N that each run sets.
BENCHMARK(PunchRegeneration)->Arg(50)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

// Each subtraction works on the plate left by the one before it. Copying, sweeping and deleting
// are timed too, as the timer is not paused.
void KernelCuts(benchmark::State& state)
{
    const PunchedPlate made = make_punched_plate(static_cast<int>(state.range(0)));
    regenerate_part(made.part);
    // The bodies are gathered after the regeneration, and none follows in the loop, so these
    // pointers stay good for every iteration.
    std::vector<BODY*> outlines;
    for (punch_feature_ver2* punch : made.punches)
        outlines.push_back(punch->get_OutlineFlat()->get_Body2D());
    BODY* sheet = nullptr;
    api_copy_body(made.plate->get_FlatObject()->get_Body1D(), sheet);
    for (auto _ : state) {
        BODY* plate = nullptr;
        api_copy_body(made.plate->get_FlatObject()->get_Body2D(), plate);
        for (BODY* outline : outlines) {
            BODY* tool = nullptr;
            // The boolean gets a copy because the same outline is needed again in the next
            // iteration.
            api_copy_body(outline, tool);
            api_subtract(tool, plate);
        }
        ENTITY_LIST faces;
        api_get_faces(plate, faces);
        // The sweep depth of 2.0 is the thickness the part was created with, so it must change
        // along with that.
        api_sw_face_vec(static_cast<FACE*>(faces[0]), 1, SPAvector(0, 0, -2.0), 0.0, 2);
        api_delent(plate);
    }
    api_delent(sheet);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(KernelCuts)->Arg(50)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

// All the copies are made first and then handed over in one call, so the plate goes through a
// single boolean whatever the number of punches.
void KernelCutsTogether(benchmark::State& state)
{
    const PunchedPlate made = make_punched_plate(static_cast<int>(state.range(0)));
    regenerate_part(made.part);
    std::vector<BODY*> outlines;
    for (punch_feature_ver2* punch : made.punches)
        outlines.push_back(punch->get_OutlineFlat()->get_Body2D());
    for (auto _ : state) {
        BODY* plate = nullptr;
        api_copy_body(made.plate->get_FlatObject()->get_Body1D(), plate);
        std::vector<BODY*> tools;
        for (BODY* outline : outlines) {
            BODY* tool = nullptr;
            api_copy_body(outline, tool);
            tools.push_back(tool);
        }
        if (!api_subtract_all(tools, plate).ok())
            state.SkipWithError("the holes were not cut");
        ENTITY_LIST faces;
        // Holes that neither meet nor reach the plate's border leave it a single face, so the
        // first one listed is the one to sweep.
        api_get_faces(plate, faces);
        api_sw_face_vec(static_cast<FACE*>(faces[0]), 1, SPAvector(0, 0, -2.0), 0.0, 2);
        api_delent(plate);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(KernelCutsTogether)->Arg(50)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();
// Looks for the centre of the last punch made, so a hit shows that the rebuilt snap points reach
// to the end of the list.
void PunchCentreSnapPoints(benchmark::State& state)
{
    const PunchedPlate made = make_punched_plate(static_cast<int>(state.range(0)), true);
    // Also protects the loop body, which uses plane and the last punch without a test of its own;
    // after this error the loop does not run.
    if (static_cast<int>(made.punches.size()) != state.range(0) || made.plane == nullptr)
        state.SkipWithError("not every punch was made");
    regenerate_part(made.part);
    for (auto _ : state) {
        // Done in every iteration, so the time covers making the points again as well as the
        // search.
        made.plane->update_SnapPoints(0xffff, nullptr);
        snap_point* found = nullptr;
        const bool near = made.plane->find_nearest_SnapPoint(made.punches.back()->get_Center(), found, 256);
        benchmark::DoNotOptimize(near);
        if (!near || found == nullptr)
            state.SkipWithError("the last punch's centre was not found");
    }
    state.counters["punches"] = static_cast<double>(made.punches.size());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(PunchCentreSnapPoints)->Arg(50)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
