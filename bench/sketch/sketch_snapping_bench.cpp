// Rebuilding a sketch plane's snapping set and snapping a position over it,
// with 50, 150 and 500 finite construction lines (every pair crosses) on a
// plane carrying a 200-vertex flat. Goals: the rebuild under 50 ms and a
// snap under 1 ms at 150 lines (about 11,000 pairs).

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "model/design/feature.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/messages.h"
#include "platform/services/neighbour_slot.h"
#include "sketch/construction_line.h"
#include "sketch/register_sketch_classes.h"
#include "sketch/sketch_create_operations.h"
#include "sketch/sketch_plane.h"
#include "sketch/sketch_plane_answers.h"
#include "sketch/snap_types.h"

namespace {

// A feature owning one flat, as the plate features do.
class bench_plate_feature : public feature {
public:
    bench_plate_feature(smpart* part, std::string name) : feature(part, std::move(name)) {}
    void get_Objects(ENTITY_LIST& list) override { list.add(flat); }
    regen_status regenerate_alignment() override { return flat->regenerate_alignment(); }
    flat_object* flat = nullptr;
};

struct SnappingModel {
    SketchPlaneAnswers answers;
    ScopedNeighbour<SketchesNeighbour> installed{&answers};
    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    sketch_plane* plane = nullptr;

    explicit SnappingModel(int lines)
    {
        register_sketch_classes();
        (void)api_qvl_create_smpart_manager(&root);
        (void)api_qvl_create_smpart(root, &part, 2.0, 2.0, "");
        (void)api_qvl_create_sketch_plane(part, {}, {}, 0, &plane);
        auto* owner = new bench_plate_feature(part, "Plate");
        (void)api_qvl_create_flat_object(owner, 0, true, plane, &owner->flat);
        // A regular 200-gon of radius 50 about (50, 30), counter-clockwise.
        constexpr int corners = 200;
        std::vector<EDGE*> edges;
        for (int i = 0; i < corners; ++i) {
            const double a0 = 2.0 * std::numbers::pi * i / corners;
            const double a1 = 2.0 * std::numbers::pi * (i + 1) / corners;
            EDGE* e = nullptr;
            (void)api_curve_line({50.0 + 50.0 * std::cos(a0), 30.0 + 50.0 * std::sin(a0), 0.0},
                                 {50.0 + 50.0 * std::cos(a1), 30.0 + 50.0 * std::sin(a1), 0.0}, e);
            edges.push_back(e);
        }
        (void)owner->flat->build_Body1D(edges);
        (void)regenerate_part(part);
        // Lines through the middle at angles spread over half a turn: no two
        // are parallel, so every pair crosses.
        (void)api_run([&] {
            for (int i = 0; i < lines; ++i) {
                const double a = std::numbers::pi * (i + 0.5) / lines;
                auto* line = new construction_line(plane, false);
                line->set_StartPosition({50.0 - 40.0 * std::cos(a) + 0.01 * i, 30.0 - 40.0 * std::sin(a), 0.0});
                line->set_EndPosition({50.0 + 40.0 * std::cos(a) + 0.01 * i, 30.0 + 40.0 * std::sin(a), 0.0});
            }
        });
    }
};

void BM_UpdateSnapPoints(benchmark::State& state)
{
    SnappingModel model(static_cast<int>(state.range(0)));
    for (auto _ : state)
        model.plane->update_SnapPoints(snap_every_kind, nullptr);
    state.counters["snap_points"] = static_cast<double>(model.plane->get_SnapPoints().size());
}
BENCHMARK(BM_UpdateSnapPoints)->Arg(50)->Arg(150)->Arg(500)->Unit(benchmark::kMillisecond);

// Each snap names its kind in the status bar; the default recorder would
// keep every call, so the benchmark's bar forgets them.
class forgetful_status_bar : public services::MessageService {
public:
    services::MessageResult message_box(std::string_view, std::string_view, services::MessageButtons,
                                        services::MessageIcon) override
    {
        return services::MessageResult::ok;
    }
    void beep() override {}
    void set_status_text(std::string_view) override {}
    void begin_wait_cursor() override {}
    void end_wait_cursor() override {}
};

void BM_SnapPosition(benchmark::State& state)
{
    forgetful_status_bar bar;
    ScopedNeighbour<services::MessageService> quiet{&bar};
    SnappingModel model(static_cast<int>(state.range(0)));
    model.plane->update_SnapPoints(snap_every_kind, nullptr);
    SPAposition snapped;
    int kind = 0;
    snap_point* found = nullptr;
    double x = 0.0;
    for (auto _ : state) {
        x = x > 90.0 ? 0.0 : x + 0.37;
        model.plane->snap_Position({x, 31.3, 0.0}, 1, nullptr, snapped, kind, found, snap_every_kind);
        benchmark::DoNotOptimize(snapped);
    }
    state.counters["snap_points"] = static_cast<double>(model.plane->get_SnapPoints().size());
}
BENCHMARK(BM_SnapPosition)->Arg(50)->Arg(150)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
