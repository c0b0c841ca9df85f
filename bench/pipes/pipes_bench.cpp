// Speed of the pipe builders and of opening models that hold pipes.
//
// SlantCutPipe/n: the No05 defaults (D 400, H 400, slopes 15, t 2) with n
// pieces (seam only, one split, three splits). Goal: four pieces under
// 150 ms.
// SegmentedElbow/f: the No07 defaults (D 200, R 300, 90 degrees, t 2) in f
// pieces, each a pipe of its own. Goal: 20 pieces under 1 s, growing
// linearly. SegmentedElbowSheets/f: the same with t 0, so no piece is
// thickened: the difference is the share spent thickening.
// ElbowJointCuts/f: the 2 (f - 1) joint cuts of an f-piece elbow imprinted
// on straight tubes alone: the share spent imprinting.
// OpenPipeModel/n: a model file holding n pipes of five segments, each
// segment a small block, opened (records read, chains rebuilt and checked).
// Goal: 1,000 pipes under 200 ms, growing linearly (run 100, 1,000, 10,000).

#include "bench_pipe_document.h"
#include "model/operations/create_operations.h"
#include "model/root/model_file.h"
#include "model/root/smpart_manager.h"
#include "pipes/pipe_create_operations.h"
#include "pipes/pipe_entities.h"
#include "pipes/mitred_pipe_builders.h"
#include "pipes/round_pipe_builders.h"
#include "pipes/sheet_operations.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace {

void SlantCutPipe(benchmark::State& state)
{
    BenchPipeDocument document;
    pipes::RoundSplitFlags splits{false, false, true, false};
    if (state.range(0) == 2)
        splits = {true, false, true, false};
    if (state.range(0) == 4)
        splits = {true, true, true, true};
    for (auto _ : state) {
        const bool built = pipes::CreatePipeObject05(400, 400, 0, 0, 400, 15, 15, 0, 2, splits, 0);
        benchmark::DoNotOptimize(built);
        state.PauseTiming();
        document.erase_pipes();
        state.ResumeTiming();
    }
}
BENCHMARK(SlantCutPipe)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

void elbow_of_pieces(benchmark::State& state, double t)
{
    BenchPipeDocument document;
    const pipes::RoundSplitFlags splits{false, false, true, false};
    for (auto _ : state) {
        const bool built =
            pipes::CreatePipeObject07(200, 0, 0, 300, 90, static_cast<int>(state.range(0)), t, splits, 0);
        if (!built)
            state.SkipWithError("the elbow was not built");
        state.PauseTiming();
        document.erase_pipes();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void SegmentedElbow(benchmark::State& state) { elbow_of_pieces(state, 2.0); }
BENCHMARK(SegmentedElbow)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond)->Complexity();

void SegmentedElbowSheets(benchmark::State& state) { elbow_of_pieces(state, 0.0); }
BENCHMARK(SegmentedElbowSheets)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond)->Complexity();

void ElbowJointCuts(benchmark::State& state)
{
    const int cuts = 2 * (static_cast<int>(state.range(0)) - 1);
    const SPAtransf bottom = coordinate_transf(SPAposition(0, 0, 0), SPAunit_vector(1, 0, 0), SPAunit_vector(0, 1, 0));
    const SPAtransf top = coordinate_transf(SPAposition(0, 0, 200), SPAunit_vector(1, 0, 0), SPAunit_vector(0, 1, 0));
    const SPAunit_vector leaning = normalise(SPAvector(0.2, 0, 1));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<BODY*> tubes;
        for (int i = 0; i < cuts; ++i)
            tubes.push_back(pipes::skin_between_circles(bottom, top, 200, 200, 3.14159, false));
        state.ResumeTiming();
        const outcome cut = api_run([&] {
            for (BODY* tube : tubes)
                pipes::imprint_plane_cut(tube, SPAposition(0, 0, 100), leaning);
        });
        if (!cut.ok())
            state.SkipWithError(cut.message().c_str());
        state.PauseTiming();
        for (BODY* tube : tubes)
            api_del_entity(tube);
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ElbowJointCuts)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond)->Complexity();

std::string model_with_pipes(int pipe_count)
{
    pipes::register_pipe_classes();
    smpart_manager* root = nullptr;
    api_qvl_create_smpart_manager(&root);
    ENTITY_LIST list;
    list.add(root);
    std::vector<pipes::pipe*> made;
    for (int i = 0; i < pipe_count; ++i) {
        pipes::pipe* p = nullptr;
        pipes::api_qvl_create_pipe(&p);
        for (int s = 0; s < 5; ++s) {
            BODY* block = nullptr;
            api_solid_block(SPAposition(2.0 * s, 2.0 * i, 0), SPAposition(2.0 * s + 1, 2.0 * i + 1, 1), block);
            pipes::pipe_segment* segment = nullptr;
            pipes::api_qvl_create_pipe_segment(p, block, &segment);
            list.add(block);
        }
        list.add(p);
        made.push_back(p);
    }
    std::string text;
    api_save_entity_list_to_text(list, text);
    for (pipes::pipe* p : made)
        p->erase();
    root->lose();
    return text;
}

// Made once per size: the runner calls a benchmark again for each trial
// count, and building and saving 10,000 pipes costs more than opening them.
const std::string& saved_model_with_pipes(int pipe_count)
{
    static std::map<int, std::string> made;
    auto it = made.find(pipe_count);
    if (it == made.end())
        it = made.emplace(pipe_count, model_with_pipes(pipe_count)).first;
    return it->second;
}

void OpenPipeModel(benchmark::State& state)
{
    const std::string& text = saved_model_with_pipes(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        smpart_manager* root = nullptr;
        ENTITY_LIST top;
        const outcome opened = api_open_model_text(text, root, nullptr, &top);
        if (!opened.ok())
            state.SkipWithError(opened.message().c_str());
        state.PauseTiming();
        for (ENTITY* e : top)
            if (pipes::is_pipe(e))
                static_cast<pipes::pipe*>(e)->erase();
        if (root != nullptr)
            root->lose();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(OpenPipeModel)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
