#include "platform/kernel/modeling/booleans.h"

#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bridge/occ_convert.h"
#include "platform/kernel/faceter/body_facets.h"
#include "platform/kernel/modeling/body_rebuild.h"
#include "platform/kernel/modeling/checked_bodies.h"
#include "platform/kernel/modeling/closed_form_volume.h"
#include "platform/kernel/modeling/hole_loops.h"
#include "platform/kernel/modeling/modeling_options.h"
#include "platform/kernel/modeling/plain_shape_check.h"
#include "platform/kernel/modeling/touched_faces_check.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"

#include <BOPAlgo_Alerts.hxx>
#include <BOPAlgo_PaveFiller.hxx>
#include <BRep_Builder.hxx>
#include <BRepAlgoAPI_Check.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <Message_Report.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shape.hxx>

#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

enum class boolean_kind { unite, subtract, intersect };

const char* name_of(boolean_kind k)
{
    switch (k) {
    case boolean_kind::unite:
        return "unite";
    case boolean_kind::subtract:
        return "subtract";
    default:
        return "intersect";
    }
}

// A body of one-sided faces that does not close into a solid is open: the
// engine would treat it as a sheet and the result would be meaningless.
void refuse_open_solid(const body_operand& op, const char* role)
{
    bool one_sided = false;
    for (int i = 1; i <= op.shape.face_count(); ++i)
        if (FACE* f = op.shape.face(i); f != nullptr && f->sides() == SINGLE_SIDED)
            one_sided = true;
    TopExp_Explorer solids(occ_native(op.shape), TopAbs_SOLID);
    if (one_sided && !solids.More())
        sys_error(KERN_BAD_ARGUMENT, std::string("the ") + role + " is an open body: its faces do not close a solid");
}

// The engine carries on past a body that intersects itself (two lumps
// overlapping, a face crossing another) and gives a wrong result; such
// input is refused instead. The check can be switched off with the
// integer option "check_boolean_input" = 0 where input is known good.
bool input_check_on() { return get_int_option_or("check_boolean_input", 1) != 0; }

// Operands that only touch along faces they share, whole or in part, and
// never cross each other (pieces swept to meet along a common section) can
// be joined without intersecting their faces pairwise: the integer option
// "boolean_glue" = 1 tells the engine so, and the join costs a fraction of
// a full boolean. Operands that do cross must not be given this way.
bool glue_asked() { return get_int_option_or("boolean_glue", 0) != 0; }

void refuse_self_intersecting(const body_operand& op, const char* role)
{
    if (is_plainly_simple(op.shape))
        return;
    BRepAlgoAPI_Check check(occ_native(op.shape), false, true);
    if (!check.IsValid())
        sys_error(KERN_BAD_ARGUMENT, std::string("the ") + role + " intersects itself");
}

// A blank of a few faces is checked whole, once, and remembered until it
// changes. A larger one (a plate with many holes, read from a file) is
// checked only where the tool can reach it: checking it whole on its first
// edit would cost many times the boolean itself.
constexpr int whole_blank_check_face_limit = 64;

// Where the tools can reach the blank: one tool itself, several tools as
// one compound, so that the blank is checked once round all of them.
occ_shape reach_of_tools(const std::vector<body_operand>& tool_ops)
{
    if (tool_ops.size() == 1)
        return tool_ops.front().shape;
    TopoDS_Compound tools;
    BRep_Builder builder;
    builder.MakeCompound(tools);
    for (const body_operand& op : tool_ops)
        builder.Add(tools, occ_native(op.shape));
    occ_shape reach;
    reach.set_native(occ_hold(tools));
    return reach;
}

// The tools are new on every call and are always checked whole, each on its
// own: tools that overlap one another are what a union of several is for.
// Answers whether the whole blank is known to be free of
// self-intersections, so that the result may be remembered as checked too.
bool check_operands(const body_operand& blank_op, const std::vector<body_operand>& tool_ops)
{
    if (!input_check_on())
        return false;
    bool blank_checked_whole = passed_input_check(blank_op.body);
    if (!blank_checked_whole && blank_op.shape.face_count() <= whole_blank_check_face_limit) {
        refuse_self_intersecting(blank_op, "blank");
        remember_input_check(blank_op.body);
        blank_checked_whole = true;
    } else if (!blank_checked_whole) {
        const touched_faces_check_result local = check_faces_the_tool_touches(blank_op.shape, reach_of_tools(tool_ops));
        if (!local.free_of_self_intersection)
            sys_error(KERN_BAD_ARGUMENT, "the blank intersects itself");
        blank_checked_whole = local.whole_blank;
    }
    for (const body_operand& tool_op : tool_ops)
        refuse_self_intersecting(tool_op, "tool");
    return blank_checked_whole;
}

bool has_solid(const TopoDS_Shape& s) { return TopExp_Explorer(s, TopAbs_SOLID).More(); }

// What the result's closed shells enclose: in closed form where its faces
// allow (closed_form_volume.h), otherwise integrated by the engine.
double enclosed_volume(const TopoDS_Shape& result)
{
    if (const std::optional<double> exact = closed_form_volume(result))
        return *exact;
    GProp_GProps props;
    BRepGProp::VolumeProperties(result, props, true);
    return props.Mass();
}

// The engine can report success with nothing to show for it (two solids
// that do not meet, a tool that swallows the blank): a boolean of solids
// must give a solid that encloses volume, any other at least one face or
// edge.
void check_result(boolean_kind kind, const body_operand& blank, const std::vector<body_operand>& tools,
                  const TopoDS_Shape& result)
{
    if (result.IsNull() || !TopExp_Explorer(result, TopAbs_EDGE).More())
        engine_failed(name_of(kind), "the result is empty");
    if (!has_solid(occ_native(blank.shape)))
        return;
    for (const body_operand& tool : tools)
        if (!has_solid(occ_native(tool.shape)))
            return;
    if (!has_solid(result) || !(enclosed_volume(result) > SPAresabs))
        engine_failed(name_of(kind), "the result encloses no volume");
}

// The bodies must be distinct: a body given twice would be consumed twice.
void refuse_repeated_bodies(const std::vector<BODY*>& tools, BODY* blank)
{
    for (BODY* tool : tools)
        if (!is_BODY(tool))
            sys_error(KERN_BAD_ARGUMENT, "the tool and the blank must be bodies");
    if (!is_BODY(blank))
        sys_error(KERN_BAD_ARGUMENT, "the tool and the blank must be bodies");
    std::vector<const BODY*> seen(tools.begin(), tools.end());
    std::sort(seen.begin(), seen.end());
    if (std::adjacent_find(seen.begin(), seen.end()) != seen.end())
        sys_error(KERN_BAD_ARGUMENT, "a tool is given twice");
    if (std::binary_search(seen.begin(), seen.end(), blank))
        sys_error(KERN_BAD_ARGUMENT, "the tool and the blank are the same body");
}

std::unique_ptr<BRepAlgoAPI_BooleanOperation> engine_operation(boolean_kind kind)
{
    switch (kind) {
    case boolean_kind::unite:
        return std::make_unique<BRepAlgoAPI_Fuse>();
    case boolean_kind::subtract:
        return std::make_unique<BRepAlgoAPI_Cut>();
    default:
        return std::make_unique<BRepAlgoAPI_Common>();
    }
}

// Flat holes lying wholly inside a flat sheet are added to it as loops
// (hole_loops.h), in a fraction of the engine's time; the integer option
// "boolean_holes_as_loops" = 0 hands them to the engine like any other cut.
bool holes_as_loops_on() { return get_int_option_or("boolean_holes_as_loops", 1) != 0; }

// The engine's boolean: the blank is its one argument and the tools its
// tools, as the engine's two-shape constructors set them.
void run_engine(boolean_kind kind, const body_operand& blank_op, const std::vector<body_operand>& tool_ops,
                engine_shape& result, engine_history& history)
{
    std::unique_ptr<BRepAlgoAPI_BooleanOperation> op = engine_operation(kind);
    try {
        TopTools_ListOfShape arguments, tool_shapes;
        arguments.Append(occ_native(blank_op.shape));
        for (const body_operand& tool_op : tool_ops)
            tool_shapes.Append(occ_native(tool_op.shape));
        op->SetArguments(arguments);
        op->SetTools(tool_shapes);
        if (glue_asked())
            op->SetGlue(BOPAlgo_GlueShift);
        op->Build();
    } catch (const Standard_Failure& f) {
        engine_failed(name_of(kind), f.GetMessageString());
    }
    if (!op->IsDone() || op->HasErrors())
        engine_failed(name_of(kind), engine_errors_in_words(op->GetReport()));
    if (op->HasWarning(STANDARD_TYPE(BOPAlgo_AlertAcquiredSelfIntersection)))
        engine_failed(name_of(kind), "the result would intersect itself");
    result = occ_hold(op->Shape());
    history = std::make_shared<Handle(BRepTools_History)>(op->History());
}

outcome run_boolean(boolean_kind kind, const std::vector<BODY*>& tools, BODY* blank)
{
    API_BEGIN
    refuse_repeated_bodies(tools, blank);
    body_operand blank_op;
    export_operand(blank, blank, blank_op);
    std::vector<body_operand> tool_ops(tools.size());
    for (std::size_t i = 0; i < tools.size(); ++i)
        export_operand(tools[i], blank, tool_ops[i]);
    refuse_open_solid(blank_op, "blank");
    for (const body_operand& tool_op : tool_ops)
        refuse_open_solid(tool_op, "tool");
    const bool blank_checked_whole = check_operands(blank_op, tool_ops);

    engine_shape result;
    engine_history history;
    if (kind != boolean_kind::subtract || glue_asked() || !holes_as_loops_on() ||
        !subtract_holes_as_loops(blank_op, tool_ops, result, history))
        run_engine(kind, blank_op, tool_ops, result, history);
    check_result(kind, blank_op, tool_ops, occ_native(result));
    std::vector<body_operand*> operands{&blank_op};
    for (body_operand& tool_op : tool_ops)
        operands.push_back(&tool_op);
    adopt_engine_result(blank, std::move(operands), result, history);
    // Inputs checked whole and a result the engine found free of new
    // self-intersections: the new blank needs no check of its own. A blank
    // checked only round the tool is checked again on its next operation.
    if (blank_checked_whole)
        remember_input_check(blank);
    for (BODY* tool : tools) {
        drop_body_facets(tool);
        tool->lose();
    }
    API_END
    return result;
}

}  // namespace

namespace {

// Raises the engine's reason when an operation (or the shared intersection)
// failed or would give a body that intersects itself.
template <class Operation>
void refuse_engine_failure(const Operation& op, const char* name)
{
    if (op.HasErrors())
        engine_failed(name, engine_errors_in_words(op.GetReport()));
    if (op.HasWarning(STANDARD_TYPE(BOPAlgo_AlertAcquiredSelfIntersection)))
        engine_failed(name, "the result would intersect itself");
}

// One operation built on an intersection already worked out.
template <class Operation>
std::unique_ptr<Operation> build_on(const BOPAlgo_PaveFiller& intersection, const body_operand& blank_op,
                                    const body_operand& tool_op, const char* name)
{
    auto op = std::make_unique<Operation>(intersection);
    try {
        TopTools_ListOfShape arguments, tools;
        arguments.Append(occ_native(blank_op.shape));
        tools.Append(occ_native(tool_op.shape));
        op->SetArguments(arguments);
        op->SetTools(tools);
        op->Build();
    } catch (const Standard_Failure& f) {
        engine_failed(name, f.GetMessageString());
    }
    if (!op->IsDone())
        engine_failed(name, engine_errors_in_words(op->GetReport()));
    refuse_engine_failure(*op, name);
    return op;
}

// Pairs each face, edge and vertex of a body with its counterpart in a copy:
// a copy lists them in the body's order.
void pair_with_copy(BODY* body, BODY* copy, std::unordered_map<const ENTITY*, ENTITY*>& counterpart)
{
    for (auto list_of : {api_get_faces, api_get_edges, api_get_vertices}) {
        ENTITY_LIST own, copied;
        if (!list_of(body, own).ok() || !list_of(copy, copied).ok() || own.count() != copied.count())
            sys_error(API_FAILED, "a copy of a body does not match the body");
        for (int i = 0; i < own.count(); ++i)
            counterpart[own[i]] = copied[i];
    }
}

// The operand's very shape, its map turned onto a copy of its body, so that
// one engine result can carry attributes into the copy as into the body.
body_operand operand_of_copy(const body_operand& original, BODY* copy)
{
    std::unordered_map<const ENTITY*, ENTITY*> counterpart;
    pair_with_copy(original.body, copy, counterpart);
    const auto copied = [&counterpart](const ENTITY* own) -> ENTITY* {
        const auto found = counterpart.find(own);
        return found == counterpart.end() ? nullptr : found->second;
    };
    body_operand out;
    out.body = copy;
    out.shape = original.shape;
    out.shape.reset_maps(original.shape.face_count(), original.shape.edge_count(), original.shape.vertex_count());
    for (int i = 1; i <= original.shape.face_count(); ++i)
        if (original.shape.face(i) != nullptr)
            out.shape.map_face(i, static_cast<FACE*>(copied(original.shape.face(i))));
    for (int i = 1; i <= original.shape.edge_count(); ++i)
        if (original.shape.edge(i) != nullptr)
            out.shape.map_edge(i, static_cast<EDGE*>(copied(original.shape.edge(i))));
    for (int i = 1; i <= original.shape.vertex_count(); ++i)
        if (original.shape.vertex(i) != nullptr)
            out.shape.map_vertex(i, static_cast<VERTEX*>(copied(original.shape.vertex(i))));
    return out;
}

BODY* copy_for_result(BODY* body)
{
    BODY* copy = nullptr;
    const outcome copied = api_copy_body(body, copy);
    if (!copied.ok())
        sys_error(copied.error_number(), copied.error_info_ref());
    return copy;
}

}  // namespace

outcome api_subtract_keeping_common(BODY* tool, BODY* blank, BODY*& common, AcisOptions*)
{
    common = nullptr;
    API_BEGIN
    refuse_repeated_bodies({tool}, blank);
    body_operand blank_op;
    export_operand(blank, blank, blank_op);
    std::vector<body_operand> tool_ops(1);
    body_operand& tool_op = tool_ops.front();
    export_operand(tool, blank, tool_op);
    refuse_open_solid(blank_op, "blank");
    refuse_open_solid(tool_op, "tool");
    const bool blank_checked_whole = check_operands(blank_op, tool_ops);

    // The operands in the order the engine's own subtract hands them to
    // its intersection, with its settings, so that both results are the
    // ones the two operations would give.
    BOPAlgo_PaveFiller intersection;
    try {
        TopTools_ListOfShape operands;
        operands.Append(occ_native(blank_op.shape));
        operands.Append(occ_native(tool_op.shape));
        intersection.SetArguments(operands);
        intersection.SetNonDestructive(false);
        intersection.Perform();
    } catch (const Standard_Failure& f) {
        engine_failed("subtract", f.GetMessageString());
    }
    refuse_engine_failure(intersection, "subtract");
    const auto cut = build_on<BRepAlgoAPI_Cut>(intersection, blank_op, tool_op, "subtract");
    const auto in_common = build_on<BRepAlgoAPI_Common>(intersection, blank_op, tool_op, "intersect");
    check_result(boolean_kind::subtract, blank_op, tool_ops, cut->Shape());
    check_result(boolean_kind::intersect, blank_op, tool_ops, in_common->Shape());

    // The common part goes into copies of both operands first, while their
    // faces still hold the attributes the copies took over; the cut then
    // moves the originals' attributes into the blank.
    BODY* blank_copy = copy_for_result(blank);
    BODY* tool_copy = copy_for_result(tool);
    body_operand blank_copy_op = operand_of_copy(blank_op, blank_copy);
    body_operand tool_copy_op = operand_of_copy(tool_op, tool_copy);
    adopt_engine_result(blank_copy, {&blank_copy_op, &tool_copy_op}, occ_hold(in_common->Shape()),
                        std::make_shared<Handle(BRepTools_History)>(in_common->History()));
    adopt_engine_result(blank, {&blank_op, &tool_op}, occ_hold(cut->Shape()),
                        std::make_shared<Handle(BRepTools_History)>(cut->History()));
    if (blank_checked_whole) {
        remember_input_check(blank);
        remember_input_check(blank_copy);
    }
    for (BODY* used : {tool, tool_copy}) {
        drop_body_facets(used);
        used->lose();
    }
    common = blank_copy;
    API_END
    if (!result.ok())
        common = nullptr;
    return result;
}

outcome api_unite(BODY* tool, BODY* blank, AcisOptions*) { return run_boolean(boolean_kind::unite, {tool}, blank); }
outcome api_subtract(BODY* tool, BODY* blank, AcisOptions*)
{
    return run_boolean(boolean_kind::subtract, {tool}, blank);
}
outcome api_intersect(BODY* tool, BODY* blank, AcisOptions*)
{
    return run_boolean(boolean_kind::intersect, {tool}, blank);
}

namespace {

// Without tools the blank only has to be a body.
outcome run_boolean_of_all(boolean_kind kind, const std::vector<BODY*>& tools, BODY* blank)
{
    if (tools.empty()) {
        API_BEGIN
        if (!is_BODY(blank))
            sys_error(KERN_BAD_ARGUMENT, "the tool and the blank must be bodies");
        API_END
        return result;
    }
    return run_boolean(kind, tools, blank);
}

}  // namespace

outcome api_unite_all(const std::vector<BODY*>& tools, BODY* blank, AcisOptions*)
{
    return run_boolean_of_all(boolean_kind::unite, tools, blank);
}

outcome api_subtract_all(const std::vector<BODY*>& tools, BODY* blank, AcisOptions*)
{
    return run_boolean_of_all(boolean_kind::subtract, tools, blank);
}

outcome api_shared_volume(BODY* first, BODY* second, double& volume)
{
    volume = 0.0;
    API_BEGIN
    if (!is_BODY(first) || !is_BODY(second))
        sys_error(KERN_BAD_ARGUMENT, "the two must be bodies");
    body_operand first_op, second_op;
    export_operand(first, first, first_op);
    export_operand(second, first, second_op);
    refuse_open_solid(first_op, "first body");
    refuse_open_solid(second_op, "second body");
    TopoDS_Shape shared;
    try {
        BRepAlgoAPI_Common common(occ_native(first_op.shape), occ_native(second_op.shape));
        if (!common.IsDone() || common.HasErrors())
            engine_failed("intersect", engine_errors_in_words(common.GetReport()));
        shared = common.Shape();
    } catch (const Standard_Failure& f) {
        engine_failed("intersect", f.GetMessageString());
    }
    // Solids that only touch share faces or edges, which enclose nothing.
    volume = !shared.IsNull() && has_solid(shared) ? enclosed_volume(shared) : 0.0;
    API_END
    return result;
}
