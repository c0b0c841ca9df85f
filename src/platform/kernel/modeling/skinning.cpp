/*
 * Lays a sheet through a row of wire bodies. Each body is exported and its edges are joined into
 * one engine wire, first remade to run by arc length if asked; the wires then go to the engine's
 * lofting tool in the caller's order, which is the order the sheet passes through them. The result
 * becomes a new body only after the engine reports success.
 */
#include "platform/kernel/modeling/skinning.h"

#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bridge/occ_convert.h"
#include "platform/kernel/modeling/body_rebuild.h"
#include "platform/kernel/topology/body.h"

#include <TopoDS_Shape.hxx>
#include <Approx_CurvilinearParameter.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <Geom_BSplineCurve.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Wire.hxx>

namespace {

// The edge run at even speed: lines and circles already are; other curves
// are approximated with their arc length as parameter, so that skinning
// pairs points at equal fractions of their edges' lengths.
TopoDS_Edge by_arc_length(const TopoDS_Edge& edge)
{
    BRepAdaptor_Curve c(edge);
    if (c.GetType() == GeomAbs_Line || c.GetType() == GeomAbs_Circle)
        return edge;
    Approx_CurvilinearParameter approx(new BRepAdaptor_Curve(edge), 1e-7, GeomAbs_C2, 14, 200);
    if (!approx.IsDone() || !approx.HasResult())
        engine_failed("skin", "a wire could not be parametrised by arc length");
    // The adaptor reads the curve without the edge's orientation, so the new edge runs forward and
    // a reversed one has to be turned back below.
    TopoDS_Edge out = BRepBuilderAPI_MakeEdge(approx.Curve3d()).Edge();
    return edge.Orientation() == TopAbs_REVERSED ? TopoDS::Edge(out.Reversed()) : out;
}

TopoDS_Wire wire_of(BODY* body, bool arc_length)
{
    body_operand op;
    export_operand(body, body, op);
    BRepBuilderAPI_MakeWire mw;
    // Edges are added in the order the explorer meets them, and each must touch what is already
    // joined. Edges remade by arc length have new end vertices, so they join by position. A body
    // without edges leaves the maker not done and is refused below.
    for (TopExp_Explorer x(occ_native(op.shape), TopAbs_EDGE); x.More(); x.Next())
        mw.Add(arc_length ? by_arc_length(TopoDS::Edge(x.Current())) : TopoDS::Edge(x.Current()));
    if (!mw.IsDone())
        sys_error(KERN_BAD_ARGUMENT, "a skin wire is not one connected wire");
    return mw.Wire();
}

}  // namespace

outcome api_skin_wires(int num_wires, BODY* wires[], BODY*& sheet, bool arc_length, bool no_twist, bool,
                       bool perpendicular, bool, bool closed, AcisOptions*)
{
    return api_run([&] {
        if (num_wires < 2 || wires == nullptr)
            sys_error(KERN_BAD_ARGUMENT, "skinning needs at least two wires");
        if (perpendicular)
            sys_error(KERN_NOT_AVAILABLE, "skinning perpendicular to the wires is not available");
        BRepOffsetAPI_ThruSections skin(false, num_wires == 2, 1e-6);
        // The engine realigns wires by default, so the flag must be passed on even when it is
        // false.
        skin.CheckCompatibility(no_twist);
        for (int i = 0; i < num_wires; ++i) {
            if (!is_BODY(wires[i]))
                sys_error(KERN_BAD_ARGUMENT, "a skin wire is not a body");
            skin.AddWire(wire_of(wires[i], arc_length));
        }
        // The first wire is built again as the last section: A, B, C goes in as A, B, C, A.
        if (closed)
            skin.AddWire(wire_of(wires[0], arc_length));
        try {
            skin.Build();
        } catch (const Standard_Failure& f) {
            engine_failed("skin", f.GetMessageString());
        }
        if (!skin.IsDone())
            engine_failed("skin", "the engine could not skin the wires");
        sheet = body_from_engine(occ_hold(skin.Shape()));
    });
}
