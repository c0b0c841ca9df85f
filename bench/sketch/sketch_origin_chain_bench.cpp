// The regeneration after a plate's side moved, when a chain of sketches
// follows it: sketch k is a 20 x 20 square whose origin is the start of the
// line projected from the right side of sketch k - 1, sketch 0 the plate.
// Each step moves the plate's right side 5 out (or back), through the
// vertices' position parameters as a handle does, and commits the edit: the
// part regenerates from the plate's sketch and every square of the chain
// follows its origin in that one regeneration. Chains of 50, 200 and 800
// sketches; the time per step should grow linearly with the chain.

#include <benchmark/benchmark.h>

#include <vector>

#include "model/objects/part_regeneration.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/neighbour_slot.h"
#include "sketch/projected_lines.h"
#include "sketch/sketch_attribute_lookups.h"
#include "sketch/sketch_plane_answers.h"
#include "sketch/snap_point_kinds.h"
#include "sketch/snap_types.h"
#include "sketched_circle_part.h"

namespace {

constexpr double side = 20.0;
constexpr double pitch = 30.0;

sketch_feature* add_square(smpart* part, sketch_plane* plane, double x)
{
    sketch_feature* square = nullptr;
    if (!api_qvl_create_sketch_feature(part, plane, &square).ok())
        return nullptr;
    const outcome drawn = api_run([&] {
        square->reset_Vertices();
        square->set_VertexCount(4);
        const SPAposition corners[] = {{x, 0, 0}, {x + side, 0, 0}, {x + side, side, 0}, {x, side, 0}};
        for (int i = 0; i < 4; ++i)
            square->move_Vertex(i, corners[i]);
        square->create_VertexDimensions(4);
    });
    return drawn.ok() && square->rebuild_Wire(true).ok() ? square : nullptr;
}

// The outline edge of the sketch whose middle is at x, y.
EDGE* outline_edge_at(const sketch_feature* sketch, double x, double y)
{
    ENTITY_LIST edges;
    (void)api_get_edges(sketch->get_FlatObject()->get_Body1D(), edges);
    for (ENTITY* e : edges)
        if (distance_to_point(static_cast<EDGE*>(e)->mid_pos(), SPAposition(x, y, 0.0)) < 1e-9)
            return static_cast<EDGE*>(e);
    return nullptr;
}

// The square's origin becomes the start of the line projected from the
// previous sketch's right side.
bool measure_from_right_side(sketch_feature* square, sketch_plane* plane, const sketch_feature* previous, double x)
{
    EDGE* right = outline_edge_at(previous, x + side, side / 2.0);
    projected_edge* line = nullptr;
    if (right == nullptr || !api_qvl_create_projected_edge(plane, 2, 0, EDGE_REFERENCE(right, 0, 0), &line).ok())
        return false;
    return api_run([&] {
               auto* origin = new snap_point_construction_line(square, square, true, line, snap_start);
               square->set_SnapPointParameter(sketch_feature::origin_snap_point_parameter, origin, 0);
           }).ok();
}

// One timed step: the plate's right side to x, the edit committed. Kept
// out of line so that an instruction count can be taken of it alone
// (valgrind --tool=callgrind --toggle-collect='*move_plate_side*').
[[gnu::noinline]] bool move_plate_side(sketch_feature* plate, double x)
{
    bool done = false;
    const outcome ran = api_run([&] {
        SPAposition taken;
        done = plate->set_PositionParameter(1, {x, 0, 0}, taken, 0, 0) &&
               plate->set_PositionParameter(2, {x, side, 0}, taken, 0, 0) && plate->commit_Edit();
    });
    return ran.ok() && done;
}

void BM_SketchOriginChainFollowsAMovedSide(benchmark::State& state)
{
    const int followers = static_cast<int>(state.range(0));
    // The sketches' answers to the regeneration, as the program installs them.
    SketchPlaneAnswers answers;
    ScopedNeighbour<SketchesNeighbour> installed_answers{&answers};
    SketchAttributeLookups lookups;
    ScopedNeighbour<SketchAttributeFinders> installed_lookups{&lookups};
    register_sketch_classes();
    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    sketch_plane* plane = nullptr;
    (void)api_qvl_create_smpart_manager(&root);
    (void)api_qvl_create_smpart(root, &part, 2.0, 2.0, "");
    (void)api_qvl_create_sketch_plane(part, {}, {}, 0, &plane);
    std::vector<sketch_feature*> chain{add_square(part, plane, 0.0)};
    for (int k = 1; k <= followers && chain.back() != nullptr; ++k) {
        sketch_feature* square = add_square(part, plane, pitch * k);
        if (square == nullptr || !measure_from_right_side(square, plane, chain.back(), pitch * (k - 1))) {
            chain.push_back(nullptr);
            break;
        }
        chain.push_back(square);
    }
    if (chain.back() == nullptr || regenerate_part(part).status.is_error()) {
        state.SkipWithError("the chain did not build");
        return;
    }
    sketch_feature* plate = chain.front();
    sketch_feature* last = chain.back();
    const double last_home = last->get_VertexPosition(0).x();
    bool outwards = true;
    for (auto _ : state) {
        const bool moved = move_plate_side(plate, outwards ? side + 5.0 : side);
        const double want = last_home + (outwards ? 5.0 : 0.0);
        if (!moved || std::fabs(last->get_VertexPosition(0).x() - want) > 1e-6) {
            state.SkipWithError("the chain did not follow the plate");
            return;
        }
        outwards = !outwards;
    }
    state.SetComplexityN(followers);
}

BENCHMARK(BM_SketchOriginChainFollowsAMovedSide)
    ->Arg(50)
    ->Arg(200)
    ->Arg(800)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
