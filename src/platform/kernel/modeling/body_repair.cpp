/*
 * Sews two bodies together, merges faces and edges that share geometry, and rounds edges, with the
 * engine doing the geometry. Each operation exports its bodies as operands, runs one or two engine
 * algorithms and hands the shape with a history to adopt_engine_result, which rebuilds the first
 * body in place. The history must start from the exported shapes, since attributes are followed
 * from their faces, edges and vertices. Engine exceptions caught here become kernel errors inside
 * the API block.
 */
#include "platform/kernel/modeling/body_repair.h"

#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bridge/occ_convert.h"
#include "platform/kernel/modeling/body_rebuild.h"
#include "platform/kernel/modeling/topology_walk.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"

#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepTools_History.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <Standard_Failure.hxx>
#include <StdFail_NotDone.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shape.hxx>

#include <cmath>

namespace {

// The sewing reports one image per sub-shape; the history says the same.
void record_sewing(const BRepBuilderAPI_Sewing& sewing, const TopoDS_Shape& input, BRepTools_History& history)
{
    // Sub-shapes without an image get no entry; adopt_engine_result then looks for them unchanged
    // in the result.
    for (TopAbs_ShapeEnum kind : {TopAbs_FACE, TopAbs_EDGE, TopAbs_VERTEX}) {
        TopTools_IndexedMapOfShape subs;
        TopExp::MapShapes(input, kind, subs);
        for (int i = 1; i <= subs.Extent(); ++i) {
            if (sewing.IsModifiedSubShape(subs(i)))
                history.AddModified(subs(i), sewing.ModifiedSubShape(subs(i)));
            else if (sewing.IsModified(subs(i)))
                history.AddModified(subs(i), sewing.Modified(subs(i)));
        }
    }
}

bool several_shells_or_free_faces(const TopoDS_Shape& shape)
{
    // The third argument skips faces inside a shell, so one hit means a free face.
    if (TopExp_Explorer(shape, TopAbs_FACE, TopAbs_SHELL).More())
        return true;
    // Steps past the first shell: one shell gives false, two give true.
    TopExp_Explorer shells(shape, TopAbs_SHELL);
    return shells.More() && (shells.Next(), shells.More());
}

}  // namespace

outcome api_stitch(BODY* blank, BODY* tool, bool split, AcisOptions*)
{
    API_BEGIN
    if (!is_BODY(blank) || !is_BODY(tool) || blank == tool)
        sys_error(KERN_BAD_ARGUMENT, "stitching needs two bodies");
    body_operand blank_op, tool_op;
    export_operand(blank, blank, blank_op);
    // The tool is exported in the blank's coordinates, so both shapes meet in one frame and the
    // result fits the blank's transform.
    export_operand(tool, blank, tool_op);
    // The last flag is the sewing's non-manifold mode: without split, more than two faces may
    // share an edge.
    BRepBuilderAPI_Sewing sewing(1e-6, true, true, true, !split);
    try {
        sewing.Add(occ_native(blank_op.shape));
        sewing.Add(occ_native(tool_op.shape));
        sewing.Perform();
    } catch (const Standard_Failure& f) {
        engine_failed("stitch", f.GetMessageString());
    }
    const TopoDS_Shape sewn = sewing.SewedShape();
    if (sewn.IsNull())
        engine_failed("stitch", "the engine made nothing");
    Handle(BRepTools_History) history = new BRepTools_History;
    record_sewing(sewing, occ_native(blank_op.shape), *history);
    record_sewing(sewing, occ_native(tool_op.shape), *history);
    // The blank goes first: where an edge of each becomes one, the blank's attributes move there
    // and the tool's are merged in.
    adopt_engine_result(blank, {&blank_op, &tool_op}, occ_hold(sewn),
                        std::make_shared<Handle(BRepTools_History)>(history));
    // The tool must outlive the adoption, which reads attributes from its faces, edges and
    // vertices.
    tool->lose();
    API_END
    return result;
}

outcome api_clean_body(BODY* body, AcisOptions*)
{
    API_BEGIN
    body_operand op;
    export_operand(body, body, op);
    TopoDS_Shape shape = occ_native(op.shape);
    Handle(BRepTools_History) history = new BRepTools_History;
    // A union of sheets leaves its faces side by side in shells of their
    // own, and the merge works only within one shell: a sheet body's faces
    // are sewn into one first.
    const bool free_faces = !TopExp_Explorer(shape, TopAbs_SOLID).More() && several_shells_or_free_faces(shape);
    if (free_faces) {
        BRepBuilderAPI_Sewing sewing(1e-6);
        try {
            sewing.Add(shape);
            sewing.Perform();
        } catch (const Standard_Failure& f) {
            engine_failed("clean body", f.GetMessageString());
        }
        if (sewing.SewedShape().IsNull())
            engine_failed("clean body", "the engine made nothing");
        record_sewing(sewing, shape, *history);
        shape = sewing.SewedShape();
    }
    ShapeUpgrade_UnifySameDomain unify(shape, true, true, true);
    try {
        unify.Build();
    } catch (const Standard_Failure& f) {
        engine_failed("clean body", f.GetMessageString());
    }
    // Merge chains the two steps: if sewing turns face A into B and unifying turns B into C, A
    // leads to C. Without sewing, the unifier's history already starts at the exported shape.
    if (free_faces)
        history->Merge(unify.History());
    else
        history = unify.History();
    adopt_engine_result(body, {&op}, occ_hold(unify.Shape()), std::make_shared<Handle(BRepTools_History)>(history));
    API_END
    return result;
}

outcome api_blend_edges(const ENTITY_LIST& edges, double radius, AcisOptions*)
{
    // The negated comparison also turns away NaN; infinity needs its own test.
    API_BEGIN
    if (!(radius > SPAresabs) || !std::isfinite(radius))
        sys_error(KERN_BAD_ARGUMENT, "the blend radius must be positive");
    BODY* body = nullptr;
    for (ENTITY* e : edges) {
        BODY* owner = is_EDGE(e) ? owning_body(e) : nullptr;
        if (owner == nullptr || (body != nullptr && owner != body))
            sys_error(KERN_BAD_ARGUMENT, "the blended edges must be edges of one body");
        body = owner;
    }
    // Still null only when the list was empty, as the loop raises an error for an edge without a
    // body.
    if (body == nullptr)
        sys_error(KERN_BAD_ARGUMENT, "no edges to blend");
    body_operand op;
    export_operand(body, body, op);
    TopTools_IndexedMapOfShape emap;
    // This map must number edges as op.shape does, because index_of's answer picks the engine edge
    // from it. Numbers start at 1.
    TopExp::MapShapes(occ_native(op.shape), TopAbs_EDGE, emap);
    BRepFilletAPI_MakeFillet fillet(occ_native(op.shape));
    for (ENTITY* e : edges) {
        const int i = op.shape.index_of(e);
        if (i <= 0)
            sys_error(API_FAILED, "blend failed: an edge is not part of its body's shape");
        fillet.Add(radius, TopoDS::Edge(emap(i)));
    }
    try {
        fillet.Build();
    } catch (const Standard_Failure& f) {
        engine_failed("blend", f.GetMessageString());
    }
    if (!fillet.IsDone())
        engine_failed("blend", "the radius does not fit the edges' faces");
    TopTools_ListOfShape arguments;
    arguments.Append(occ_native(op.shape));
    // The history asks the fillet about each sub-shape of the arguments. Faces it lists only as
    // generated inherit no attributes, since the adoption follows modified and removed shapes
    // alone.
    Handle(BRepTools_History) history = new BRepTools_History(arguments, fillet);
    adopt_engine_result(body, {&op}, occ_hold(fillet.Shape()), std::make_shared<Handle(BRepTools_History)>(history));
    API_END
    return result;
}
