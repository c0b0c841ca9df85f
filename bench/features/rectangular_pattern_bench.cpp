// Speed of regenerating a plate with a rectangular pattern of a hole.
//
// A square plate (2 thick) with a 4 x 4 hole near one corner, repeated by a
// rectangular pattern on an n x n grid 10 apart: n·n − 1 copies, united into
// one cut body and taken out of the plate in one subtraction, then the
// plate's solid swept from the holed face. RegeneratePattern/n times the
// whole part's regeneration. Run at 10, 20 and 40 (99, 399 and 1,599
// copies).

#include "features/feature_create_operations.h"
#include "features/flat_feature.h"
#include "features/pattern_create_operations.h"
#include "features/rectangular_array_feature.h"
#include "features/register_feature_classes.h"
#include "model/framework/active_model_root.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/make_edges.h"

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

smpart* make_patterned_plate(int n)
{
    static smpart_manager* root = nullptr;
    register_feature_classes();
    api_qvl_create_smpart_manager(&root);
    static ActiveModelRootFunction lookup([]() -> entity_qvl* { return root; });
    NeighbourSlot<ActiveModelRoot>::install(&lookup);
    smpart* part = nullptr;
    api_qvl_create_smpart(root, &part, 2.0, 3.0, "");
    flat_feature* plate = nullptr;
    api_qvl_create_flat_feature(part, &plate);
    plate->create_FlatObject({}, {}, 0, true, nullptr);
    plate->get_FlatObject()->build_Body1D(square(0, 0, 10.0 * n + 10.0, 10.0 * n + 10.0));
    flat_feature* hole = nullptr;
    api_qvl_create_flat_feature(part, &hole);
    hole->create_FlatObject({}, {}, 0, false, nullptr);
    hole->get_FlatObject()->build_Body1D(square(8.0, 8.0, 12.0, 12.0));
    ENTITY_LIST sources;
    sources.add(hole);
    rectangular_array_feature* pattern = nullptr;
    api_qvl_create_rectangular_array_feature(part, sources, n, n, 10.0, 10.0, 0.0, 90.0, false, false, &pattern);
    regenerate_part(part);
    return part;
}

void RegeneratePattern(benchmark::State& state)
{
    smpart* part = make_patterned_plate(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const RegenerationResult result = regenerate_part(part);
        benchmark::DoNotOptimize(result.passes);
        if (result.status.is_error())
            state.SkipWithError("the part did not regenerate");
    }
    state.SetComplexityN(state.range(0) * state.range(0) - 1);
}
BENCHMARK(RegeneratePattern)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
