/*
 * Splits a body's faces by running the engine's splitter with the exported body as argument and
 * the curves as tools, then passes the split shape and its history to adopt_engine_result. Faces
 * and edges are counted on both sides of the split to give the gain.
 */
#include "platform/kernel/modeling/imprint_curves.h"

#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bridge/occ_convert.h"
#include "platform/kernel/topology/body.h"

#include <Message_Report.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Shape.hxx>

#include <sstream>

namespace {

// The maps hold a shared edge once, whatever its orientation in each face, so a cube counts 6 + 12
// = 18.
int face_and_edge_count(const TopoDS_Shape& s)
{
    TopTools_IndexedMapOfShape faces, edges;
    TopExp::MapShapes(s, TopAbs_FACE, faces);
    TopExp::MapShapes(s, TopAbs_EDGE, edges);
    return faces.Extent() + edges.Extent();
}

}  // namespace

int imprint_curves(BODY* body, const engine_shape& curves, const char* operation)
{
    body_operand op;
    export_operand(body, body, op);
    const TopoDS_Shape& shape = occ_native(op.shape);
    BRepAlgoAPI_Splitter splitter;
    try {
        TopTools_ListOfShape arguments, tools;
        arguments.Append(shape);
        tools.Append(occ_native(curves));
        splitter.SetArguments(arguments);
        splitter.SetTools(tools);
        splitter.Build();
    } catch (const Standard_Failure& f) {
        engine_failed(operation, f.GetMessageString());
    }
    if (!splitter.IsDone() || splitter.HasErrors())
        engine_failed(operation, engine_errors_in_words(splitter.GetReport()));
    // A line across one face of a cube, between two edge middles, adds one face, itself and two
    // edge pieces: 22 - 18 = 4.
    const int gained = face_and_edge_count(splitter.Shape()) - face_and_edge_count(shape);
    auto result = occ_hold(splitter.Shape());
    auto history = std::make_shared<Handle(BRepTools_History)>(splitter.History());
    adopt_engine_result(body, {&op}, result, history);
    return gained;
}
