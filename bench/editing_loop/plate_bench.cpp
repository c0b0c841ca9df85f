// The editing loop on a punched plate (10 x 10, 20 x 20 and 30 x 30 holes),
// each step through the kernel beside the engine doing the same work; and
// the road of a plate designed elsewhere: made by the engine alone, written
// as STEP by the engine's own writer, opened through the translator into
// SAT as the program opens STEP, faceted, punched once, faceted again.
// bench/editing_loop/exponents.py turns the JSON output into growth
// exponents and ratios.
#include "punched_plate.h"

#include "exchange/translator/exchange_writer.h"
#include "exchange/translator/sat_bridge.h"
#include "exchange/translator/translator.h"
#include "exchange/translator/translator_log.h"
#include "platform/kernel/bridge/occ_bridge.h"
#include "platform/kernel/bridge/occ_convert.h"
#include "platform/kernel/faceter/body_facets.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"

#include <TopoDS_Shape.hxx>
#include <BRepAlgoAPI_Check.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepMesh_Context.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepTools.hxx>
#include <IMeshTools_Parameters.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <gp_Ax2.hxx>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

// The faceter's default chord for the plate: a tenth of a percent of its diagonal.
constexpr double chord = 1.414;
constexpr int loop_steps = 3;

const TopoDS_Shape& plate(int n)
{
    static std::map<int, TopoDS_Shape> plates;
    auto it = plates.find(n);
    if (it == plates.end())
        it = plates.emplace(n, punched_plate(n)).first;
    return it->second;
}

int holes(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

void sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(10)->Arg(20)->Arg(30)->Iterations(loop_steps)->Unit(benchmark::kMillisecond);
}

void once(benchmark::internal::Benchmark* b)
{
    b->Arg(10)->Arg(20)->Arg(30)->Iterations(1)->Unit(benchmark::kMillisecond);
}

// The size the exponents are taken against: the number of holes.
void set_size(benchmark::State& state) { state.counters["size"] = holes(state) * holes(state); }

// One more hole into a blank that has been cut before, as in an editing
// session (the first cut after opening is timed on its own below).
void subtract_hole_kernel(benchmark::State& state)
{
    const int n = holes(state);
    BODY* blank = body_of(plate(n));
    int k = 0;
    if (!api_subtract(body_of(extra_pin(n, k++)), blank).ok())
        state.SkipWithError("subtract failed");
    for (auto _ : state) {
        state.PauseTiming();
        BODY* tool = body_of(extra_pin(n, k++));
        state.ResumeTiming();
        if (!api_subtract(tool, blank).ok())
            state.SkipWithError("subtract failed");
    }
    set_size(state);
    api_delent(blank);
}

void subtract_hole_engine(benchmark::State& state)
{
    const int n = holes(state);
    TopoDS_Shape blank = BRepAlgoAPI_Cut(plate(n), extra_pin(n, 0)).Shape();
    int k = 1;
    for (auto _ : state) {
        state.PauseTiming();
        const TopoDS_Shape tool = extra_pin(n, k++);
        state.ResumeTiming();
        blank = BRepAlgoAPI_Cut(blank, tool).Shape();
    }
    set_size(state);
}

// The boolean input check of a blank (run once per blank and remembered):
// on our exported shape and on the engine's own.
void input_check_exported(benchmark::State& state)
{
    BODY* b = body_of(plate(holes(state)));
    occ_shape shape;
    if (!api_body_to_occ(b, shape).ok())
        state.SkipWithError("export failed");
    for (auto _ : state)
        if (!BRepAlgoAPI_Check(occ_native(shape), false, true).IsValid())
            state.SkipWithError("check failed");
    set_size(state);
    api_delent(b);
}

void input_check_engine(benchmark::State& state)
{
    for (auto _ : state)
        if (!BRepAlgoAPI_Check(plate(holes(state)), false, true).IsValid())
            state.SkipWithError("check failed");
    set_size(state);
}

void first_facet_kernel(benchmark::State& state)
{
    BODY* b = body_of(plate(holes(state)));
    std::size_t triangles = 0;
    for (auto _ : state) {
        drop_body_facets(b);
        std::shared_ptr<const body_facets> f;
        if (!api_facet_body(b, chord, f).ok())
            state.SkipWithError("faceting failed");
        triangles = 0;
        for (const face_facets& ff : f->faces)
            triangles += ff.triangles.size() / 3;
    }
    state.counters["triangles"] = static_cast<double>(triangles);
    set_size(state);
    api_delent(b);
}

void first_facet_engine_default(benchmark::State& state)
{
    const TopoDS_Shape& s = plate(holes(state));
    for (auto _ : state) {
        BRepTools::Clean(s);
        BRepMesh_IncrementalMesh(s, chord, false, 0.5, false);
    }
    set_size(state);
}

void first_facet_engine_delabella(benchmark::State& state)
{
    const TopoDS_Shape& s = plate(holes(state));
    IMeshTools_Parameters p;
    p.Deflection = chord;
    p.Angle = 0.5;
    for (auto _ : state) {
        BRepTools::Clean(s);
        BRepMesh_IncrementalMesh mesher;
        mesher.SetShape(s);
        mesher.ChangeParameters() = p;
        mesher.Perform(new BRepMesh_Context(IMeshTools_MeshAlgoType_Delabella));
    }
    set_size(state);
}

// Faceting again after one more hole was cut: the new wall is meshed and
// the new hole is put into the top and bottom faces' earlier meshes.
// Reports how many faces were meshed and patched in the last step, and
// the time of the first faceting of the same plate (measured once before
// the loop) as ratio = re-facet / first facet.
void refacet_after_hole_kernel(benchmark::State& state)
{
    const int n = holes(state);
    BODY* blank = body_of(plate(n));
    std::shared_ptr<const body_facets> f;
    const auto start = std::chrono::steady_clock::now();
    if (!api_facet_body(blank, chord, f).ok())
        state.SkipWithError("faceting failed");
    const std::chrono::duration<double> first = std::chrono::steady_clock::now() - start;
    int k = 0;
    double refacet_seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        api_facet_body(blank, chord, f);
        if (!api_subtract(body_of(extra_pin(n, k++)), blank).ok())
            state.SkipWithError("subtract failed");
        state.ResumeTiming();
        const auto step = std::chrono::steady_clock::now();
        if (!api_facet_body(blank, chord, f).ok())
            state.SkipWithError("faceting failed");
        refacet_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - step).count();
    }
    state.counters["faces_meshed"] = f ? f->faces_meshed : 0;
    state.counters["faces_patched"] = f ? f->faces_patched : 0;
    state.counters["first_facet_ms"] = first.count() * 1e3;
    state.counters["ratio"] = refacet_seconds / static_cast<double>(state.iterations()) / first.count();
    set_size(state);
    api_delent(blank);
}

// The plate as a user opens it: written to SAT text once per size, and
// read back as a fresh body (no check remembered, no engine shape kept,
// geometry as the reader makes it).
const std::string& plate_sat(int n)
{
    static std::map<int, std::string> texts;
    auto it = texts.find(n);
    if (it == texts.end()) {
        BODY* b = body_of(plate(n));
        ENTITY_LIST list;
        list.add(b);
        std::string text;
        if (!api_save_entity_list_to_text(list, text).ok())
            throw std::runtime_error("the plate did not save");
        api_delent(b);
        it = texts.emplace(n, std::move(text)).first;
    }
    return it->second;
}

BODY* opened_plate(int n)
{
    ENTITY_LIST top;
    if (!api_restore_entity_list_from_text(plate_sat(n), top).ok() || top.count() != 1 || !is_BODY(top.first()))
        throw std::runtime_error("the plate did not open");
    return static_cast<BODY*>(top.first());
}

// How a plate of n x n holes comes to the first punch, and which pin it
// is punched with.
using open_plate = BODY* (*)(int n);
using first_pin = TopoDS_Shape (*)(int n);

// The first hole punched into a plate just opened: the cost a user pays on
// the first edit of every part opened.
void first_subtract_kernel(benchmark::State& state, open_plate open, first_pin pin)
{
    const int n = holes(state);
    for (auto _ : state) {
        state.PauseTiming();
        BODY* blank = open(n);
        BODY* tool = body_of(pin(n));
        state.ResumeTiming();
        if (!api_subtract(tool, blank).ok())
            state.SkipWithError("subtract failed");
        state.PauseTiming();
        api_delent(blank);
        state.ResumeTiming();
    }
    set_size(state);
}

// The engine's own first cut of its plate.
void first_cut_by_engine(benchmark::State& state, const TopoDS_Shape& blank, first_pin pin)
{
    const int n = holes(state);
    for (auto _ : state) {
        state.PauseTiming();
        const TopoDS_Shape tool = pin(n);
        state.ResumeTiming();
        benchmark::DoNotOptimize(BRepAlgoAPI_Cut(blank, tool).Shape());
    }
    set_size(state);
}

// Faceting again after the first hole punched into a plate just opened:
// ratio = that re-facet / the first faceting of the opened plate;
// faces_meshed counts the faces meshed again, faces_patched those that
// only took the new hole into their earlier mesh.
void first_refacet_kernel(benchmark::State& state, open_plate open, first_pin pin)
{
    const int n = holes(state);
    double first_seconds = 0, refacet_seconds = 0;
    std::shared_ptr<const body_facets> f;
    for (auto _ : state) {
        state.PauseTiming();
        BODY* blank = open(n);
        const auto start = std::chrono::steady_clock::now();
        if (!api_facet_body(blank, chord, f).ok())
            state.SkipWithError("faceting failed");
        first_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!api_subtract(body_of(pin(n)), blank).ok())
            state.SkipWithError("subtract failed");
        state.ResumeTiming();
        const auto step = std::chrono::steady_clock::now();
        if (!api_facet_body(blank, chord, f).ok())
            state.SkipWithError("faceting failed");
        refacet_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - step).count();
        state.PauseTiming();
        state.counters["faces"] = f ? static_cast<double>(f->faces.size()) : 0;
        state.counters["faces_meshed"] = f ? f->faces_meshed : 0;
        state.counters["faces_patched"] = f ? f->faces_patched : 0;
        f.reset();
        api_delent(blank);
        state.ResumeTiming();
    }
    state.counters["first_facet_ms"] = first_seconds / static_cast<double>(state.iterations()) * 1e3;
    state.counters["ratio"] = refacet_seconds / first_seconds;
    set_size(state);
}

TopoDS_Shape first_free_spot_pin(int n) { return extra_pin(n, 0); }


// The plate of n x n holes as a STEP file the engine wrote by itself
// (written once per size).
const std::string& plate_step_file(int n)
{
    // The files go when the run ends.
    struct written_files : std::map<int, std::string> {
        ~written_files()
        {
            for (const auto& [size, path] : *this)
                std::remove(path.c_str());
        }
    };
    static written_files files;
    auto it = files.find(n);
    if (it == files.end()) {
        const std::string path =
            "/tmp/korvane_plate_bench_" + std::to_string(::getpid()) + "_" + std::to_string(n) + ".step";
        STEPControl_Writer writer;
        if (writer.Transfer(plate(n), STEPControl_AsIs) != IFSelect_RetDone || writer.Write(path.c_str()) != IFSelect_RetDone)
            throw std::runtime_error("the engine did not write the plate as STEP");
        it = files.emplace(n, path).first;
    }
    return it->second;
}

// The SAT text the translator makes of that STEP file, as the program has
// it translated before it opens the part (translated once per size).
const std::string& imported_plate_sat(int n)
{
    static std::map<int, std::string> texts;
    auto it = texts.find(n);
    if (it == texts.end()) {
        TranslatorRequest request;
        request.input_path = plate_step_file(n);
        request.input_kind = FileKind::step;
        request.output_path = request.input_path + ".sat";
        request.output_kind = FileKind::sat;
        TranslatorLog log;
        if (run_translator(request, log) != ExitCode::success)
            throw std::runtime_error("the translator did not import the plate");
        std::ifstream in(request.output_path);
        std::ostringstream text;
        text << in.rdbuf();
        std::remove(request.output_path.c_str());
        it = texts.emplace(n, text.str()).first;
    }
    return it->second;
}

BODY* imported_plate(int n)
{
    ENTITY_LIST top;
    if (!api_restore_entity_list_from_text(imported_plate_sat(n), top).ok() || top.count() != 1 ||
        !is_BODY(top.first()))
        throw std::runtime_error("the imported plate did not open");
    return static_cast<BODY*>(top.first());
}

// The engine's own reading of the same STEP file.
const TopoDS_Shape& plate_read_by_engine(int n)
{
    static std::map<int, TopoDS_Shape> shapes;
    auto it = shapes.find(n);
    if (it == shapes.end()) {
        STEPControl_Reader reader;
        if (reader.ReadFile(plate_step_file(n).c_str()) != IFSelect_RetDone || reader.TransferRoots() == 0)
            throw std::runtime_error("the engine did not read the plate back");
        it = shapes.emplace(n, reader.OneShape()).first;
    }
    return it->second;
}

// The small hole punched into the imported plate: radius 0.5 at (1, 1),
// clear of the plate's other holes but near two of its sides.
TopoDS_Shape small_corner_pin(int)
{
    return BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(1, 1, -1), gp::DZ()), 0.5, 7).Shape();
}

// The roads to the first punch, each timed through the kernel beside the
// engine's cut of its own plate, and faceted again after it: the plate
// saved by the program as SAT and opened again, punched at the first free
// spot; and the plate imported from the STEP file, punched with the small
// pin near its corner, beside the engine's own reading of the file.
struct first_punch_road {
    const char* subtract_name;
    const char* engine_name;
    const char* refacet_name;
    open_plate open;
    const TopoDS_Shape& (*engine_plate)(int n);
    first_pin pin;
};

const first_punch_road first_punch_roads[] = {
    {"first_subtract_after_opening_kernel", "first_subtract_engine", "first_refacet_after_opening_kernel",
     opened_plate, plate, first_free_spot_pin},
    {"imported_first_subtract_kernel", "imported_first_subtract_engine", "imported_first_refacet_kernel",
     imported_plate, plate_read_by_engine, small_corner_pin},
};

void register_first_punch_roads()
{
    for (const first_punch_road& road : first_punch_roads) {
        benchmark::RegisterBenchmark(road.subtract_name, first_subtract_kernel, road.open, road.pin)->Apply(sizes);
        benchmark::RegisterBenchmark(road.engine_name, [road](benchmark::State& state) {
            first_cut_by_engine(state, road.engine_plate(holes(state)), road.pin);
        })->Apply(sizes);
        benchmark::RegisterBenchmark(road.refacet_name, first_refacet_kernel, road.open, road.pin)->Apply(sizes);
    }
}


std::string scratch_file() { return "/tmp/korvane_plate_bench_" + std::to_string(::getpid()) + ".step"; }

void step_export_kernel(benchmark::State& state)
{
    BODY* b = body_of(plate(holes(state)));
    const std::string path = scratch_file();
    for (auto _ : state) {
        ENTITY_LIST bodies;
        bodies.add(b);
        std::vector<TranslatedBody> out;
        if (!entities_to_bodies(bodies, out).ok || !write_exchange_file(out, path, FileKind::step).ok)
            state.SkipWithError("export failed");
    }
    std::remove(path.c_str());
    set_size(state);
    api_delent(b);
}

void step_export_engine(benchmark::State& state)
{
    std::vector<TranslatedBody> out(1);
    out[0].shape = ShapeHandle(plate(holes(state)));
    const std::string path = scratch_file();
    for (auto _ : state)
        if (!write_exchange_file(out, path, FileKind::step).ok)
            state.SkipWithError("export failed");
    std::remove(path.c_str());
    set_size(state);
}


}  // namespace

BENCHMARK(subtract_hole_kernel)->Apply(sizes);
BENCHMARK(subtract_hole_engine)->Apply(sizes);
// In this place among the others, as static registrations run in order.
[[maybe_unused]] const bool first_punch_roads_registered = (register_first_punch_roads(), true);
BENCHMARK(input_check_exported)->Apply(once);
BENCHMARK(input_check_engine)->Apply(once);
BENCHMARK(first_facet_kernel)->Apply(sizes);
BENCHMARK(first_facet_engine_default)->Apply(sizes);
BENCHMARK(first_facet_engine_delabella)->Apply(sizes);
BENCHMARK(refacet_after_hole_kernel)->Apply(sizes);
BENCHMARK(step_export_kernel)->Apply(sizes);
BENCHMARK(step_export_engine)->Apply(sizes);
