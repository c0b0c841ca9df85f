// Speed of a plate with many open-end louvers of one tool.
//
// A 500 x 500 x 1 plate with n louvers 20 x 5 (ends 6°, 2 deep) on a grid,
// every other one turned 90°. OpenLouverRegeneration/n: the whole part
// rebuilt, each louver placing a copy of the one cached formed body; aim
// under 1 s at n = 100. The counter "form builds" counts the formed bodies
// built over the benchmark (1: one tool, one thickness). Run at 25, 100 and
// 400 louvers.

#include "features/feature_create_operations.h"
#include "features/flat_feature.h"
#include "model/framework/active_model_root.h"
#include "model/neighbours/feature_kinds_neighbour.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/ops/make_edges.h"
#include "punch/active_punch_tool_library.h"
#include "punch/formed_punch_bodies_of_forms.h"
#include "punch/punch_feature_create_operations.h"
#include "punch/punch_feature_louver_2.h"
#include "punch/punch_tool_library.h"
#include "sketch/snap_point_kinds.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// Times repeated regeneration of a plate that is set up before the timed loop starts. The
// benchmark function first puts its own form builder, tool library and feature kinds in place,
// then makes the plate and its louvers, so a form built during the setup is counted as well. The
// counting builder adds one before it hands the call to the real builder, so a build that fails
// counts too.
class CountedForms : public punch::FormBuilderBodies {
public:
    BODY* build_formed_body(const punch::punch_tool& tool, double thickness) override
    {
        ++builds;
        return FormBuilderBodies::build_formed_body(tool, thickness);
    }
    int builds = 0;
};

class BenchLibrary : public punch::ActivePunchToolLibrary {
public:
    punch::punch_tool_library* get_punch_tool_library() override { return &library; }
    punch::punch_tool_library library;
};

class BenchKinds : public FeatureKindsNeighbour {
public:
    bool is_punch_feature_kind(const ENTITY* e) override { return is_punch_feature_ver2(e); }
};

// The lookup lambda captures nothing and reads this when it is called, so it follows the root set
// by the latest run.
smpart_manager* formed_bench_root = nullptr;

std::vector<EDGE*> formed_bench_square(double size)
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

// Only louvers whose outline was built go into made_count; a failed one stays in the part, and the
// caller finds it by comparing the counts. No regeneration follows the louvers here, so the first
// one that includes them falls inside the timed loop.
smpart* make_louvred_plate(int count, int& made_count)
{
    register_punch_feature_classes();
    api_qvl_create_smpart_manager(&formed_bench_root);
    // Static, because the slot is given its address and is still in use after this function
    // returns.
    static ActiveModelRootFunction lookup([]() -> entity_qvl* { return formed_bench_root; });
    NeighbourSlot<ActiveModelRoot>::install(&lookup);
    smpart* part = nullptr;
    flat_feature* plate = nullptr;
    api_qvl_create_smpart(formed_bench_root, &part, 1.0, 1.0, "");
    api_qvl_create_flat_feature(part, &plate);
    plate->create_FlatObject({}, {}, 0, true, nullptr);
    plate->get_FlatObject()->build_Body1D(formed_bench_square(500.0));
    regenerate_part(part);
    VERTEX_REFERENCE corner;
    VERTEX* vertex = nullptr;
    find_vertex_reference_at(plate->get_FlatObject(), SPAposition(0, 0, 0), corner, vertex);
    const int per_row = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    // Leaves 10 free on each side of the 500 plate. For 100 louvers there are 10 in a row at a
    // pitch of 48, so the distances run from 34 to 466.
    const double pitch = 480.0 / per_row;
    made_count = 0;
    for (int i = 0; i < count; ++i) {
        punch_feature_louver_2* louver = nullptr;
        api_qvl_create_punch_feature_louver_2(part, &louver);
        double taken = 0.0;
        // The turn follows i, not the column: with 5 in a row the directions form a checkerboard,
        // with 10 or 20 each column has one direction.
        louver->set_DoubleParameter(static_cast<ParameterId>(23), i % 2 == 0 ? 0.0 : 90.0, taken, 0);
        louver->set_MeasureOriginSnapPoint(new snap_point_vertex(louver, louver, true, corner));
        louver->set_Distances(10.0 + pitch * (0.5 + i % per_row), 10.0 + pitch * (0.5 + i / per_row));
        if (louver->build_Outline().ok())
            ++made_count;
    }
    return part;
}

void OpenLouverRegeneration(benchmark::State& state)
{
    CountedForms forms;
    // Each scoped neighbour is declared after the object it points to, so it is destroyed first,
    // while that object still exists.
    ScopedNeighbour<punch::FormedPunchBodies> counted(&forms);
    BenchLibrary library;
    ScopedNeighbour<punch::ActivePunchToolLibrary> installed(&library);
    BenchKinds kinds;
    ScopedNeighbour<FeatureKindsNeighbour> kinds_installed(&kinds);
    int made = 0;
    smpart* part = make_louvred_plate(static_cast<int>(state.range(0)), made);
    if (made != state.range(0))
        state.SkipWithError("not every louver was made");
    for (auto _ : state) {
        const RegenerationResult result = regenerate_part(part);
        benchmark::DoNotOptimize(result.passes);
        if (result.status.is_error())
            state.SkipWithError("the part did not regenerate");
    }
    state.counters["louvers"] = static_cast<double>(made);
    // Covers the setup and all iterations of this run, since forms starts at 0 in each call. A
    // value that grows with the iterations would mean bodies are built again instead of reused.
    state.counters["form builds"] = static_cast<double>(forms.builds);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(OpenLouverRegeneration)->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
