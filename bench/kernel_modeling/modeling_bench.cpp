// Each operation twice: through the kernel (conversion, history, rebuild
// of our body) and directly in the engine on the same shapes.
#include "bench_shapes.h"

#include "platform/kernel/faceter/body_facets.h"
#include "platform/kernel/hlr/hidden_line.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/modeling/modeling_options.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/body.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_HLRToShape.hxx>
#include <gp_Ax2.hxx>

#include <benchmark/benchmark.h>

namespace {

// Gives an iteration operands of its own, since the booleans alter what they are given. The caller
// owns the copy.
BODY* copy_of(BODY* b)
{
    BODY* c = nullptr;
    api_copy_body(b, c);
    return c;
}

// Argument 0 runs the booleans without their input check.
void set_input_check(const benchmark::State& state)
{
    // range(0) is the value given by Arg at registration: 1 runs with the check, 0 without it.
    api_set_int_option("check_boolean_input", static_cast<int>(state.range(0)));
}

// Two 200-face sheets (10 x 20 cells) overlapping by half a cell.
void unite_sheets_kernel(benchmark::State& state)
{
    set_input_check(state);
    BODY* a = to_body(grid_sheet(10, 20, 1, 0, 0));
    BODY* b = to_body(grid_sheet(10, 20, 1, 0.5, 0.5));
    for (auto _ : state) {
        // Copying the operands is kept off the clock, so the time covers the unite alone.
        state.PauseTiming();
        BODY* blank = copy_of(a);
        BODY* tool = copy_of(b);
        state.ResumeTiming();
        // The tool comes first and the result ends up in blank. Only blank is deleted afterwards:
        // the tool belongs to the operation once it is passed in.
        if (!api_unite(tool, blank).ok())
            state.SkipWithError("unite failed");
        state.PauseTiming();
        api_delent(blank);
        state.ResumeTiming();
    }
    api_delent(a);
    api_delent(b);
}

void unite_sheets_engine(benchmark::State& state)
{
    // The sheets go through a body and back, so that the engine works on the shapes as the kernel
    // exports them and not on the freshly sewn ones. That keeps the two timings comparable.
    const TopoDS_Shape a = to_shape(to_body(grid_sheet(10, 20, 1, 0, 0)));
    const TopoDS_Shape b = to_shape(to_body(grid_sheet(10, 20, 1, 0.5, 0.5)));
    for (auto _ : state)
        benchmark::DoNotOptimize(BRepAlgoAPI_Fuse(a, b).Shape());
}

// Where the kernel's time goes: one 200-face sheet out to the engine and
// the fused result back.
void sheet_export_only(benchmark::State& state)
{
    BODY* a = to_body(grid_sheet(10, 20, 1, 0, 0));
    for (auto _ : state) {
        occ_shape shape;
        api_body_to_occ(a, shape);
    }
    api_delent(a);
}

void sheet_import_only(benchmark::State& state)
{
    // The fuse is done once, ahead of the loop, so only the conversion of its result is timed.
    const TopoDS_Shape fused = BRepAlgoAPI_Fuse(to_shape(to_body(grid_sheet(10, 20, 1, 0, 0))),
                                                to_shape(to_body(grid_sheet(10, 20, 1, 0.5, 0.5))))
                                   .Shape();
    for (auto _ : state) {
        BODY* b = to_body(fused);
        // Deleting the new body is not part of an import, so the clock stops for it.
        state.PauseTiming();
        api_delent(b);
        state.ResumeTiming();
    }
}

void holed_plate_export_only(benchmark::State& state)
{
    // 22 x 22 hole walls and the box's 6 sides make 490 faces, many of them curved, unlike the
    // flat sheet above.
    BODY* b = to_body(plate_with_holes(22, 22));
    for (auto _ : state) {
        occ_shape shape;
        api_body_to_occ(b, shape, true);
    }
    api_delent(b);
}

// 50 holes (5 x 10) through a plate.
void subtract_holes_kernel(benchmark::State& state)
{
    set_input_check(state);
    // With pitch 10 the pins fill the 50 x 100 plate exactly: centres run from (5, 5) to (45, 95).
    // Radius 3 leaves 4 between neighbouring holes and 2 at the rim.
    BODY* p = to_body(plate(50, 100, 2));
    BODY* h = to_body(pins(5, 10, 10, 3, 2));
    for (auto _ : state) {
        state.PauseTiming();
        BODY* blank = copy_of(p);
        BODY* tool = copy_of(h);
        state.ResumeTiming();
        // As with the unite, the tool is the first argument, the plate is changed in place and
        // only the plate is left to delete.
        if (!api_subtract(tool, blank).ok())
            state.SkipWithError("subtract failed");
        state.PauseTiming();
        api_delent(blank);
        state.ResumeTiming();
    }
    api_delent(p);
    api_delent(h);
}

void subtract_holes_engine(benchmark::State& state)
{
    const TopoDS_Shape p = to_shape(to_body(plate(50, 100, 2)));
    const TopoDS_Shape h = to_shape(to_body(pins(5, 10, 10, 3, 2)));
    // The operand order is the reverse of api_subtract: the plate comes first, then what is cut
    // away. Neither input is replaced, so no copies are needed per iteration.
    for (auto _ : state)
        benchmark::DoNotOptimize(BRepAlgoAPI_Cut(p, h).Shape());
}

// 10,000 faces (100 x 100 cells).
void facet_kernel(benchmark::State& state)
{
    BODY* b = to_body(grid_sheet(100, 100, 1, 0, 0));
    for (auto _ : state) {
        // Facets kept from the previous iteration have to go first, or the call could be answered
        // from them instead of faceting again.
        drop_body_facets(b);
        std::shared_ptr<const body_facets> f;
        if (!api_facet_body(b, 0.01, f).ok())
            state.SkipWithError("faceting failed");
    }
    api_delent(b);
}

void facet_engine(benchmark::State& state)
{
    const TopoDS_Shape s = to_shape(to_body(grid_sheet(100, 100, 1, 0, 0)));
    for (auto _ : state) {
        // The mesh is stored in the shape itself. Without this, later iterations would find a mesh
        // that already meets the tolerance and do almost no work.
        BRepTools::Clean(s);
        // 0.01 is an absolute linear deflection, the same value the kernel run uses; 0.5 is the
        // angular limit in radians, and the last flag lets faces be meshed in parallel.
        BRepMesh_IncrementalMesh(s, 0.01, false, 0.5, true);
    }
}

// A plate with 22 x 22 holes: 490 faces.
void hidden_line_kernel(benchmark::State& state)
{
    BODY* b = to_body(plate_with_holes(22, 22));
    ENTITY_LIST bodies;
    bodies.add(b);
    for (auto _ : state) {
        ENTITY_LIST segments;
        // Looks from (1, 1, 1) towards the origin, the same direction as the engine run below.
        if (!api_ihl_compute(bodies, 0, {1, 1, 1}, {0, 0, 0}, 0, 0, 1, 0, 0, segments).ok())
            state.SkipWithError("hidden line failed");
        // The segments are entities that the caller has to end; this happens off the clock.
        state.PauseTiming();
        for (ENTITY* e : segments)
            e->lose();
        state.ResumeTiming();
    }
    api_delent(b);
}

void hidden_line_engine(benchmark::State& state)
{
    const TopoDS_Shape s = to_shape(to_body(plate_with_holes(22, 22)));
    for (auto _ : state) {
        Handle(HLRBRep_Algo) algo = new HLRBRep_Algo();
        algo->Add(s);
        algo->Projector(HLRAlgo_Projector(gp_Ax2(gp::Origin(), gp_Dir(1, 1, 1))));
        // The order matters: shapes and projector are set first, Update projects them and prepares
        // the data, and Hide then works out the visibility that the extraction below reads.
        algo->Update();
        algo->Hide();
        HLRBRep_HLRToShape lines(algo);
        // The edges are only built when asked for, so all these sets are fetched: V is visible and
        // H hidden, for sharp edges, smooth edges and outlines.
        benchmark::DoNotOptimize(lines.VCompound());
        benchmark::DoNotOptimize(lines.HCompound());
        benchmark::DoNotOptimize(lines.Rg1LineVCompound());
        benchmark::DoNotOptimize(lines.Rg1LineHCompound());
        benchmark::DoNotOptimize(lines.OutLineVCompound());
        benchmark::DoNotOptimize(lines.OutLineHCompound());
    }
}

}  // namespace

// Each boolean runs twice, with the input check and then without it, so the difference is the cost
// of the check.
BENCHMARK(unite_sheets_kernel)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(unite_sheets_engine)->Unit(benchmark::kMillisecond);
BENCHMARK(sheet_export_only)->Unit(benchmark::kMillisecond);
BENCHMARK(sheet_import_only)->Unit(benchmark::kMillisecond);
BENCHMARK(holed_plate_export_only)->Unit(benchmark::kMillisecond);
BENCHMARK(subtract_holes_kernel)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(subtract_holes_engine)->Unit(benchmark::kMillisecond);
BENCHMARK(facet_kernel)->Unit(benchmark::kMillisecond);
BENCHMARK(facet_engine)->Unit(benchmark::kMillisecond);
BENCHMARK(hidden_line_kernel)->Unit(benchmark::kMillisecond);
BENCHMARK(hidden_line_engine)->Unit(benchmark::kMillisecond);
