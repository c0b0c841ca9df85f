// Export and import of typical parts: a 490-face plate with 22 x 22 round
// holes (curved faces, healing territory) and a 200-face flat sheet.
#include "platform/kernel/bridge/occ_bridge.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/body.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax2.hxx>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Builds nx x ny separate unit squares in z = 0 and sews them. Each square comes with four edges
// of its own, so without the sewing neighbouring cells would share no topology; the 1e-6 tolerance
// merges the edges that coincide. 10 x 20 cells give the 200-face sheet.
TopoDS_Shape grid_sheet(int nx, int ny, double x0 = 0, double y0 = 0)
{
    BRepBuilderAPI_Sewing sewing(1e-6);
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) {
            const double x = x0 + i, y = y0 + j;
            BRepBuilderAPI_MakePolygon poly(gp_Pnt(x, y, 0), gp_Pnt(x + 1, y, 0), gp_Pnt(x + 1, y + 1, 0),
                                            gp_Pnt(x, y + 1, 0), true);
            sewing.Add(BRepBuilderAPI_MakeFace(poly.Wire(), true).Face());
        }
    sewing.Perform();
    return sewing.SewedShape();
}

// The cut keeps the box's 6 faces and adds one cylindrical wall per pin: 22 x 22 = 484 walls, 490
// faces in all.
TopoDS_Shape holed_plate(int nx, int ny)
{
    TopoDS_Compound pins;
    BRep_Builder b;
    // MakeCompound has to run before the first Add, which needs an initialised compound.
    b.MakeCompound(pins);
    // Pins start at z = -1 and are 4 high, so they end at z = 3 and stick out of the 0..2 plate by
    // 1 on both sides. No pin cap lies in a plate face.
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j)
            b.Add(pins,
                  BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(10 * (i + 0.5), 10 * (j + 0.5), -1), gp::DZ()), 3, 4).Shape());
    return BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(10.0 * nx, 10.0 * ny, 2).Shape(), pins).Shape();
}

// body starts out null so that export_body can tell when no body was made.
BODY* body_of(const TopoDS_Shape& s)
{
    occ_shape shape;
    shape.set_native(std::make_shared<TopoDS_Shape>(s));
    BODY* body = nullptr;
    api_occ_to_body(shape, body);
    return body;
}

// Takes over the body: it is deleted here after the last iteration, so callers pass a fresh one
// and must not use it again.
void export_body(benchmark::State& state, BODY* body)
{
    if (body == nullptr) {
        state.SkipWithError("no body");
        return;
    }
    for (auto _ : state) {
        occ_shape shape;
        if (!api_body_to_occ(body, shape, true).ok())
            state.SkipWithError("export failed");
    }
    api_delent(body);
}

void import_shape(benchmark::State& state, const TopoDS_Shape& s)
{
    for (auto _ : state) {
        occ_shape shape;
        // Copying a TopoDS_Shape shares the underlying geometry, so this wrapping adds little to
        // the timed import.
        shape.set_native(std::make_shared<TopoDS_Shape>(s));
        BODY* body = nullptr;
        if (!api_occ_to_body(shape, body).ok())
            state.SkipWithError("import failed");
        // Each iteration makes a new body; deleting it with the clock stopped keeps the figure to
        // the import alone.
        state.PauseTiming();
        api_delent(body);
        state.ResumeTiming();
    }
}

void export_holed_plate(benchmark::State& state) { export_body(state, body_of(holed_plate(22, 22))); }
void import_holed_plate(benchmark::State& state) { import_shape(state, holed_plate(22, 22)); }
void export_sheet(benchmark::State& state) { export_body(state, body_of(grid_sheet(10, 20))); }
void import_sheet(benchmark::State& state) { import_shape(state, grid_sheet(10, 20)); }
// Two such sheets fused, half a cell apart: the result of a unite.
void import_fused_sheets(benchmark::State& state)
{
    // The half-cell offset makes the sheets split each other: the cell from (1, 1) to (2, 2) is
    // crossed by the other sheet's lines x = 1.5 and y = 1.5 and falls into quarters.
    import_shape(state, BRepAlgoAPI_Fuse(grid_sheet(10, 20), grid_sheet(10, 20, 0.5, 0.5)).Shape());
}

}  // namespace

BENCHMARK(export_holed_plate)->Unit(benchmark::kMillisecond);
BENCHMARK(import_holed_plate)->Unit(benchmark::kMillisecond);
BENCHMARK(export_sheet)->Unit(benchmark::kMillisecond);
BENCHMARK(import_sheet)->Unit(benchmark::kMillisecond);
BENCHMARK(import_fused_sheets)->Unit(benchmark::kMillisecond);
