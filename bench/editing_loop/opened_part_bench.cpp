// The first punch into a part opened as the program opens it, and the
// faceting after it, at the default chord the display asks for: the plate
// of 10 x 10, 20 x 20 and 30 x 30 holes written as STEP by the engine,
// opened through open_part (kvx_trans run as its own process, its SAT file
// read back), and the same plate saved as a model file (.krv) as the
// program saves a document and opened again. Each step: open, facet, cut a
// kernel pin of radius 0.5 near the corner, facet again.
//
// Counters: faces_meshed and faces_patched of the second faceting; the
// processor time (all threads) of both facetings and their ratio; and
// faces_unlike_full_mesh, the faces whose points differ from those of the
// same body meshed afresh at the chord the program would pick for it (a
// copy with nothing cached). Run under callgrind, each faceting is also
// dumped apart ("first_facet", "refacet") for instruction counts.
#include "punched_plate.h"

#include "model/root/smpart_manager.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/faceter/body_facets.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/atomic_file.h"
#include "session/open_part.h"
#include "session/start_layers.h"

#include <IFSelect_ReturnStatus.hxx>
#include <STEPControl_Writer.hxx>

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace {

double processor_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The layers started once, with a profile of their own and this build's
// translator, and the files the run writes, removed when it ends.
class bench_session {
public:
    static bench_session& get()
    {
        static bench_session session;
        return session;
    }
    const std::filesystem::path& folder() const { return folder_; }

private:
    bench_session()
    {
        std::filesystem::create_directories(folder_);
        std::ofstream(folder_ / "Batch.ini") << "[Setup]\nUnitsTypeFirstRun=1\n";
        session::StartOptions start;
        start.settings_profile = folder_ / "Batch.ini";
        start.translator_program = KVX_TRANS_PROGRAM;
        if (!session::start_layers(start).ok())
            throw std::runtime_error("the layers did not start");
    }
    ~bench_session()
    {
        session::stop_layers();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    const std::filesystem::path folder_ =
        std::filesystem::temp_directory_path() / ("korvane_opened_part_bench_" + std::to_string(::getpid()));
};

int holes(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

// The plate of n x n holes as a STEP file the engine wrote (once per size).
std::filesystem::path plate_step(int n)
{
    static std::map<int, std::filesystem::path> files;
    auto it = files.find(n);
    if (it == files.end()) {
        const std::filesystem::path path = bench_session::get().folder() / ("plate_" + std::to_string(n) + ".step");
        STEPControl_Writer writer;
        if (writer.Transfer(punched_plate(n), STEPControl_AsIs) != IFSelect_RetDone ||
            writer.Write(path.c_str()) != IFSelect_RetDone)
            throw std::runtime_error("the engine did not write the plate as STEP");
        it = files.emplace(n, path).first;
    }
    return it->second;
}

// That plate opened and saved as a model file, as the program saves a
// document: the root, then the imported bodies beside it (once per size).
std::filesystem::path plate_model(int n)
{
    static std::map<int, std::filesystem::path> files;
    auto it = files.find(n);
    if (it == files.end()) {
        session::OpenedPart opened;
        if (!session::open_part(plate_step(n), opened).ok() || opened.root == nullptr)
            throw std::runtime_error("the plate did not open");
        opened.root->regenerate(nullptr);
        ENTITY_LIST list;
        list.add(opened.root);
        for (BODY* body : opened.bodies)
            list.add(body);
        std::string text;
        const bool saved = api_save_entity_list_to_text(list, text).ok();
        session::close_part(opened);
        const std::filesystem::path path = bench_session::get().folder() / ("plate_" + std::to_string(n) + ".krv");
        if (!saved || !services::write_file_atomically(path, text))
            throw std::runtime_error("the plate did not save");
        it = files.emplace(n, path).first;
    }
    return it->second;
}

using key = std::tuple<long long, long long, long long>;

std::vector<key> welded_points(const face_facets& f)
{
    std::vector<key> keys;
    for (const SPAposition& p : f.points)
        keys.emplace_back(std::llround(p.x() * 1e7), std::llround(p.y() * 1e7), std::llround(p.z() * 1e7));
    std::sort(keys.begin(), keys.end());
    return keys;
}

// The faces whose points differ from those of a copy of the body meshed
// afresh at the chord the program picks for it.
int faces_unlike_full_mesh(BODY* body, const body_facets& facets)
{
    BODY* copy = nullptr;
    std::shared_ptr<const body_facets> fresh;
    if (!api_copy_body(body, copy).ok() || !api_facet_body(copy, 0, fresh).ok() ||
        fresh->faces.size() != facets.faces.size())
        return static_cast<int>(facets.faces.size());
    int unlike = 0;
    for (std::size_t i = 0; i < facets.faces.size(); ++i)
        unlike += welded_points(fresh->faces[i]) == welded_points(facets.faces[i]) ? 0 : 1;
    api_delent(copy);
    return unlike;
}

using plate_file = std::filesystem::path (*)(int n);

void first_punch_refacet(benchmark::State& state, plate_file file_of)
{
    const int n = holes(state);
    const std::filesystem::path file = file_of(n);
    double first_seconds = 0, refacet_seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        session::OpenedPart opened;
        if (!session::open_part(file, opened).ok() || opened.bodies.size() != 1) {
            state.SkipWithError("the plate did not open");
            break;
        }
        BODY* plate = opened.bodies.front();
        std::shared_ptr<const body_facets> facets;
        CALLGRIND_START_INSTRUMENTATION;
        double start = processor_seconds();
        const bool first_ok = api_facet_body(plate, 0, facets).ok();
        first_seconds += processor_seconds() - start;
        CALLGRIND_STOP_INSTRUMENTATION;
        CALLGRIND_DUMP_STATS_AT("first_facet");
        BODY* pin = nullptr;
        const bool cut = api_solid_cylinder_cone({1, 1, -1}, {1, 1, 6}, 0.5, 0.5, 0.5, nullptr, pin).ok() &&
                         api_subtract(pin, plate).ok();
        state.ResumeTiming();
        CALLGRIND_START_INSTRUMENTATION;
        start = processor_seconds();
        const bool again_ok = api_facet_body(plate, 0, facets).ok();
        refacet_seconds += processor_seconds() - start;
        CALLGRIND_STOP_INSTRUMENTATION;
        CALLGRIND_DUMP_STATS_AT("refacet");
        state.PauseTiming();
        if (!first_ok || !cut || !again_ok) {
            state.SkipWithError("faceting or the cut failed");
            break;
        }
        state.counters["faces"] = static_cast<double>(facets->faces.size());
        state.counters["faces_meshed"] = facets->faces_meshed;
        state.counters["faces_patched"] = facets->faces_patched;
        state.counters["faces_unlike_full_mesh"] = faces_unlike_full_mesh(plate, *facets);
        facets.reset();
        session::close_part(opened);
        state.ResumeTiming();
    }
    const double steps = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["first_facet_cpu_ms"] = first_seconds / steps * 1e3;
    state.counters["refacet_cpu_ms"] = refacet_seconds / steps * 1e3;
    state.counters["ratio"] = first_seconds > 0 ? refacet_seconds / first_seconds : 0;
    state.counters["size"] = n * n;
}

void sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(10)->Arg(20)->Arg(30)->Iterations(3)->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK_CAPTURE(first_punch_refacet, opened_step, plate_step)->Apply(sizes);
BENCHMARK_CAPTURE(first_punch_refacet, opened_krv, plate_model)->Apply(sizes);
