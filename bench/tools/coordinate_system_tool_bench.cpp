// The coordinate system tool placing a plane on an imported prism whose top
// face is a polygon of 24, 96 or 384 sides: the click on the face (its
// straight edges' points gathered, the first spanning triple searched) and
// one hover over an edge (the axis chosen, the third point found by height,
// the preview recomputed), and that hover with the view's drawing pass on
// the recorder, the tool's preview and arrows included.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/command_ids.h"
#include "tool_harness.h"
#include "tools/coordinate_system_tool.h"
#include "tools/sketch_tool.h"

namespace {

constexpr double radius = 60.0;
constexpr double height = 10.0;

// A prism over a regular polygon centred on the view's target.
BODY* prism(int sides)
{
    std::vector<SPAposition> corners;
    for (int level = 0; level < 2; ++level)
        for (int i = 0; i < sides; ++i) {
            const double a = 2.0 * std::numbers::pi * i / sides;
            corners.emplace_back(50.0 + radius * std::cos(a), 50.0 + radius * std::sin(a), level * height);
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

struct Placing {
    tool_harness::ToolHarness harness;
    vm_qvl_coordinate_system_tool* tool = nullptr;
    explicit Placing(int sides)
    {
        auto made = std::make_unique<vm_qvl_coordinate_system_tool>();
        tool = made.get();
        harness.tools().add_tool(tool_coordinate_system, std::move(made));
        harness.show_body(prism(sides));
    }
    void start()
    {
        harness.tools().ActivateTool(tool_none, true);
        harness.tools().ActivateTool(tool_coordinate_system, true);
        tool->set_Mode(vm_qvl_coordinate_system_tool::mode_planar_parallel);
    }
};

void BM_CoordinateSystemToolFaceClick(benchmark::State& state)
{
    const int sides = static_cast<int>(state.range(0));
    Placing placing(sides);
    const ToolPoint centre = placing.harness.pixel_of(50, 50, height);
    for (auto _ : state) {
        state.PauseTiming();
        placing.start();
        state.ResumeTiming();
        placing.harness.click(centre);
    }
    state.counters["sides"] = sides;
}

void BM_CoordinateSystemToolAxisHover(benchmark::State& state)
{
    const int sides = static_cast<int>(state.range(0));
    Placing placing(sides);
    placing.start();
    placing.harness.click(placing.harness.pixel_of(50, 50, height));
    // Near the first side's start corner, on the side.
    const double a = 2.0 * std::numbers::pi / sides;
    const double x = 50.0 + radius * (0.9 + 0.1 * std::cos(a));
    const double y = 50.0 + radius * 0.1 * std::sin(a);
    const ToolPoint on_side = placing.harness.pixel_of(x, y, height);
    for (auto _ : state)
        placing.harness.move(on_side);
    state.counters["valid"] = placing.tool->preview_valid() ? 1 : 0;
}

void BM_CoordinateSystemToolHoverAndDraw(benchmark::State& state)
{
    const int sides = static_cast<int>(state.range(0));
    Placing placing(sides);
    placing.start();
    placing.harness.click(placing.harness.pixel_of(50, 50, height));
    const double a = 2.0 * std::numbers::pi / sides;
    const ToolPoint on_side =
        placing.harness.pixel_of(50.0 + radius * (0.9 + 0.1 * std::cos(a)), 50.0 + radius * 0.1 * std::sin(a), height);
    std::size_t drawn = 0;
    for (auto _ : state) {
        placing.harness.move(on_side);
        drawn = placing.harness.draw().size();
    }
    state.counters["primitives"] = static_cast<double>(drawn);
}

}  // namespace

BENCHMARK(BM_CoordinateSystemToolFaceClick)->Arg(24)->Arg(96)->Arg(384)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoordinateSystemToolAxisHover)->Arg(24)->Arg(96)->Arg(384)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoordinateSystemToolHoverAndDraw)->Arg(24)->Arg(96)->Arg(384)->Unit(benchmark::kMillisecond);
