// Import of a 1,000-face STEP file as kvx_trans runs it: seconds in
// OpenCASCADE's reader (parse and transfer) against seconds in our own
// conversion (flattening, the body bridge and the SAT writer).
//
// Two files of 1,000 faces each: one perforated plate with 994 round holes
// (4 sides, 2 caps, 994 hole faces; its caps have 995 loops each) and 50
// separate plates with 14 holes each (20 faces a plate).

#include "exchange/translator/exchange_reader.h"
#include "exchange/translator/sat_bridge.h"
#include "exchange/translator/sat_files.h"

#include "platform/kernel/entity/entity.h"
#include "platform/kernel/entity/entity_list.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Builder.hxx>
#include <STEPControl_Writer.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

// A plate reaches one pitch past the grid of hole centres, so the outermost centres lie 10 in from
// the edges. With a radius of 3, neighbouring holes keep 4 of material between them and never
// merge.
constexpr double pitch = 10.0;
constexpr double hole_radius = 3.0;
constexpr double thickness = 2.0;

// Draws the lower face at z = height with its holes as inner wires, then extrudes it upwards. Each
// hole is a circle of a single edge and so sweeps into one face: the solid has hole_rows *
// hole_columns + 6 faces, which the hole count in thousand_face_step relies on.
TopoDS_Shape make_holed_plate(int hole_rows, int hole_columns, double height)
{
    // For 14 rows of 71 holes this gives a plate of 720 by 150.
    const double length = pitch * (hole_columns + 1);
    const double depth = pitch * (hole_rows + 1);
    BRepBuilderAPI_MakeWire outline;
    const gp_Pnt corners[4] = {{0, 0, height}, {length, 0, height}, {length, depth, height}, {0, depth, height}};
    for (int i = 0; i < 4; ++i)
        outline.Add(BRepBuilderAPI_MakeEdge(corners[i], corners[(i + 1) % 4]));
    BRepBuilderAPI_MakeFace face(gp_Pln(gp_Pnt(0, 0, height), gp_Dir(0, 0, 1)), outline.Wire());
    for (int row = 1; row <= hole_rows; ++row)
        for (int column = 1; column <= hole_columns; ++column) {
            // Inner wires run clockwise seen from the face normal.
            const gp_Ax2 axis(gp_Pnt(column * pitch, row * pitch, height), gp_Dir(0, 0, -1));
            face.Add(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(gp_Circ(axis, hole_radius))).Wire());
        }
    return BRepPrimAPI_MakePrism(face.Face(), gp_Vec(0, 0, thickness));
}

// `plates` plates (1 or 50) stacked 5 mm apart, 1,000 faces in all.
std::string thousand_face_step(int plates)
{
    // The plate count is part of the name, so the two benchmark arguments do not share an input
    // file.
    const std::string file =
        (std::filesystem::temp_directory_path() / ("kvx_trans_bench_1000_faces_" + std::to_string(plates) + ".step"))
            .string();
    {
        BRep_Builder builder;
        TopoDS_Compound plate;
        builder.MakeCompound(plate);
        // Four sides and two caps are taken off each plate's share of faces: 1000 / 1 - 6 = 994
        // and 1000 / 50 - 6 = 14.
        const int holes = 1000 / plates - 6;  // 994 or 14
        // The row count must divide the hole count, as holes / rows below is an integer division:
        // 994 / 14 = 71 columns and 14 / 2 = 7. A remainder would drop holes and trip the face
        // check.
        const int rows = plates == 1 ? 14 : 2;
        // Plates are 2 thick and start 5 apart, which leaves a gap of 3, so they stay separate
        // solids.
        for (int i = 0; i < plates; ++i)
            builder.Add(plate, make_holed_plate(rows, holes / rows, 5.0 * i));
        // The map holds each distinct face once, so its extent is the true face count even if the
        // explorer meets a face again.
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(plate, TopAbs_FACE, faces);
        if (faces.Extent() != 1000)
            throw std::logic_error("the benchmark plate must have 1000 faces, not " + std::to_string(faces.Extent()));
        STEPControl_Writer writer;
        writer.Transfer(plate, STEPControl_AsIs);
        if (writer.Write(file.c_str()) != IFSelect_RetDone)
            throw std::runtime_error("cannot write " + file);
    }
    return file;
}

// The steady clock cannot jump back when the system time is set, so a phase never comes out
// negative.
double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Writes the input once, then runs the whole import in each iteration and sums the four phases
// separately. The benchmark's own time covers the full loop body, including the release of the
// entities, which no phase counter includes.
void BM_ImportThousandFaceStep(benchmark::State& state)
{
    const std::string input = thousand_face_step(static_cast<int>(state.range(0)));
    const std::string sat = (std::filesystem::temp_directory_path() / "kvx_trans_bench_out.sat").string();
    double reader_seconds = 0.0;
    double flatten_seconds = 0.0;
    double bridge_seconds = 0.0;
    double sat_seconds = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        const ExchangeLoad load = load_exchange_document(input, FileKind::step);
        // After SkipWithError the loop must be left, hence the return; there is no document to
        // flatten.
        if (!load.document) {
            state.SkipWithError(load.message.c_str());
            return;
        }
        reader_seconds += seconds_since(start);

        start = std::chrono::steady_clock::now();
        const FlattenResult flat = flatten_to_bodies(*load.document);
        flatten_seconds += seconds_since(start);

        start = std::chrono::steady_clock::now();
        ENTITY_LIST bodies;
        const SatBridgeResult bridged = bodies_to_entities(flat.bodies, bodies);
        bridge_seconds += seconds_since(start);

        start = std::chrono::steady_clock::now();
        // A failed bridge short-circuits the write, so no file is made from incomplete bodies. The
        // flag bridged.ok later tells which of the two steps failed and picks the message.
        const bool written = bridged.ok && write_sat_file(bodies, sat, 1400).ok;
        sat_seconds += seconds_since(start);
        // The bodies are released after the SAT clock has been read and before the result is
        // tested, so a failed write releases them too.
        for (ENTITY* body : bodies)
            body->lose();
        if (!written) {
            state.SkipWithError(bridged.ok ? "the SAT file could not be written" : bridged.message.c_str());
            return;
        }
    }
    std::remove(sat.c_str());
    std::remove(input.c_str());
    // The sums run over all iterations; dividing by n reports seconds per import, whatever count
    // the library chose.
    const double n = static_cast<double>(state.iterations());
    const double ours = flatten_seconds + bridge_seconds + sat_seconds;
    state.counters["reader_s"] = reader_seconds / n;
    state.counters["ours_s"] = ours / n;
    state.counters["flatten_s"] = flatten_seconds / n;
    state.counters["bridge_s"] = bridge_seconds / n;
    state.counters["sat_write_s"] = sat_seconds / n;
    // A ratio of sums needs no division by n: 3 s in the reader and 1 s in the conversion give
    // 0.75.
    state.counters["reader_share"] = reader_seconds / (reader_seconds + ours);
}
// Argument: the number of plates the 1,000 faces are spread over.
BENCHMARK(BM_ImportThousandFaceStep)->ArgName("plates")->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace
