// The move tool dragging an imported prism of 120, 490 or 2,000 faces: one
// drag step (the ground point, the snap pick, the body's new transform)
// and the view drawn into the recorder. The split face points of a prism's
// top with 50, 200 or 800 edges: the face taken and every edge's
// candidates with their split lines.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "tool_harness.h"
#include "tools/split_face_points.h"
#include "tools/transform_tool.h"

namespace {

// A prism over a regular polygon of the given sides around (50, 50); its
// faces: the sides, then bottom and top.
BODY* prism(int sides)
{
    std::vector<SPAposition> corners;
    for (int level = 0; level < 2; ++level)
        for (int i = 0; i < sides; ++i) {
            const double a = 2.0 * std::numbers::pi * i / sides;
            corners.emplace_back(50.0 + 40.0 * std::cos(a), 50.0 + 40.0 * std::sin(a), level * 10.0);
        }
    std::vector<std::vector<int>> faces;
    std::vector<int> bottom, top;
    for (int i = 0; i < sides; ++i) {
        bottom.push_back(sides - 1 - i);
        top.push_back(sides + i);
        const int next = (i + 1) % sides;
        faces.push_back({i, next, sides + next, sides + i});
    }
    faces.push_back(bottom);
    faces.push_back(top);
    BODY* body = nullptr;
    return api_make_polyhedron(corners, faces, body).ok() ? body : nullptr;
}

void BM_MoveDragStep(benchmark::State& state)
{
    const int faces = static_cast<int>(state.range(0));
    tool_harness::ToolHarness harness;
    auto made = std::make_unique<vm_qvl_transform_tool>();
    harness.tools().add_tool(tool_transform, std::move(made));
    BODY* body = prism(faces - 2);
    harness.show_body(body);
    harness.tools().ActivateTool(tool_transform, true);
    harness.move_model(50, 50);
    harness.click_model(50, 50);
    harness.move_model(50, 50);
    harness.press(harness.pixel_of(50, 50));
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 20;
        harness.move_model(50 + step, 50);
        benchmark::DoNotOptimize(harness.draw());
    }
    harness.release(harness.pixel_of(50 + step, 50));
    state.counters["faces"] = faces;
}
BENCHMARK(BM_MoveDragStep)->Arg(120)->Arg(490)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_SplitCandidates(benchmark::State& state)
{
    const int edges = static_cast<int>(state.range(0));
    BODY* body = prism(edges);
    ENTITY_LIST faces;
    (void)api_get_faces(body, faces);
    auto* top = static_cast<FACE*>(faces[faces.count() - 1]);
    SplitFacePoints points;
    points.settings().snap_bits = split_snap::end | split_snap::middle | split_snap::on_curve;
    for (auto _ : state) {
        points.SetFace(top);
        std::size_t count = 0;
        for (EDGE* edge : points.edges())
            count += points.EdgeSplitPoints(edge).size();
        benchmark::DoNotOptimize(count);
    }
    state.counters["edges"] = edges;
}
BENCHMARK(BM_SplitCandidates)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond);

}  // namespace
