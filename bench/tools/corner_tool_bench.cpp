// The corner fillet tool following the mouse over a part with many
// outlines: each move picks the edge under the cursor, finds its nearer
// corner, checks it against the part's fillets and previews the rounding.
// The part holds n square outlines of 4 edges each (what n square holes
// add to a plate's outline), so the corner search grows with n.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "features/flat_feature.h"
#include "features/register_feature_classes.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/ops/make_edges.h"
#include "tool_harness.h"
#include "tools/corner_tool.h"

namespace {

std::vector<EDGE*> square(double x0, double y0, double side)
{
    const SPAposition corners[] = {{x0, y0, 0}, {x0 + side, y0, 0}, {x0 + side, y0 + side, 0}, {x0, y0 + side, 0}};
    std::vector<EDGE*> edges;
    for (int i = 0; i < 4; ++i) {
        EDGE* e = nullptr;
        (void)api_curve_line(corners[i], corners[(i + 1) % 4], e);
        edges.push_back(e);
    }
    return edges;
}

void build_outlines(tool_harness::ToolHarness& harness, int outlines)
{
    register_feature_classes();
    smpart* part = nullptr;
    (void)api_qvl_create_smpart(harness.root(), &part, 2.0, 2.0, "");
    int columns = 1;
    while (columns * columns < outlines)
        ++columns;
    for (int i = 0; i < outlines; ++i) {
        flat_feature* plate = nullptr;
        (void)api_run([&] { plate = new flat_feature(part, "Plate"); });
        (void)plate->create_FlatObject({}, {}, 0, true, nullptr);
        (void)plate->get_FlatObject()->build_Body1D(square(10.0 * (i % columns), 10.0 * (i / columns), 8.0));
    }
    (void)regenerate_part(part);
    harness.show_part_bodies();
}

void BM_FilletHover(benchmark::State& state)
{
    tool_harness::ToolHarness harness;
    harness.tools().add_tool(tool_fillet, std::make_unique<vm_qvl_corner_tool>(vm_qvl_corner_tool::Kind::fillet));
    build_outlines(harness, static_cast<int>(state.range(0)));
    harness.tools().ActivateTool(tool_fillet, true);
    const ToolPoint near_first = harness.pixel_of(2.0, 0.0, 2.0);
    const ToolPoint near_second = harness.pixel_of(6.0, 0.0, 2.0);
    bool flip = false;
    for (auto _ : state) {
        harness.move((flip = !flip) ? near_first : near_second);
        benchmark::DoNotOptimize(harness.window().tip);
    }
    state.counters["outlines"] = static_cast<double>(state.range(0));
    harness.tools().ActivateTool(tool_none, true);
}

}  // namespace

BENCHMARK(BM_FilletHover)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);
