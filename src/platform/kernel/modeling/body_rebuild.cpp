#include "platform/kernel/modeling/body_rebuild.h"

#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bridge/occ_convert.h"
#include "platform/kernel/entity/attrib.h"
#include "platform/kernel/faceter/body_facets.h"
#include "platform/kernel/modeling/body_memo.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/topology_check.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/transform.h"

#include <BRepTools_History.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <map>

namespace {

// One kind of sub-shape (faces, edges or vertices) of the operands and the
// result, with the rule that carries attributes from inputs to successors.
class attribute_carrier {
public:
    // The result's sub-shapes are numbered as rebuilt numbers them, each
    // operand's as its own shape does: the conversions made those maps.
    attribute_carrier(occ_sub_kind kind, const occ_shape& rebuilt, const Handle(BRepTools_History) & history)
        : kind_(kind), rebuilt_(rebuilt), history_(history)
    {
    }

    void collect(const body_operand& op)
    {
        const int inputs = occ_sub_count(op.shape, kind_);
        for (int i = 1; i <= inputs; ++i)
            if (ENTITY* old = entity(op.shape, i))
                moves_.push_back({old, successors(occ_sub_shape(op.shape, kind_, i))});
    }

    void carry()
    {
        std::map<ENTITY*, ENTITY*> claimed_by;  // successor -> the input that moved its attributes there
        for (const auto& [old, next] : moves_) {
            if (next.empty())
                continue;  // deleted: told lose_owner when the old topology goes
            ENTITY* first = next.front();
            if (auto it = claimed_by.find(first); it == claimed_by.end()) {
                while (ATTRIB* a = old->attrib())
                    a->move(first);
                claimed_by.emplace(first, old);
            } else {
                merge_attrib(first, old);
            }
            for (std::size_t k = 1; k < next.size(); ++k)
                split_attrib(first, next[k]);
        }
    }

private:
    ENTITY* entity(const occ_shape& s, int i) const
    {
        switch (kind_) {
        case occ_sub_kind::face:
            return static_cast<ENTITY*>(s.face(i));
        case occ_sub_kind::edge:
            return static_cast<ENTITY*>(s.edge(i));
        default:
            return static_cast<ENTITY*>(s.vertex(i));
        }
    }

    std::vector<ENTITY*> successors(const TopoDS_Shape& input) const
    {
        std::vector<ENTITY*> out;
        auto add = [&](const TopoDS_Shape& s) {
            const int i = occ_sub_index(rebuilt_, kind_, s);
            if (ENTITY* e = i > 0 ? entity(rebuilt_, i) : nullptr)
                if (std::find(out.begin(), out.end(), e) == out.end())
                    out.push_back(e);
        };
        if (!history_.IsNull()) {
            if (history_->IsRemoved(input))
                return out;
            for (const TopoDS_Shape& s : history_->Modified(input))
                add(s);
        }
        if (out.empty())
            add(input);  // unchanged: the result holds it as it was
        return out;
    }

    occ_sub_kind kind_;
    const occ_shape& rebuilt_;
    Handle(BRepTools_History) history_;
    std::vector<std::pair<ENTITY*, std::vector<ENTITY*>>> moves_;
};

// The engine's shape of a body that an operation made, kept as the body's
// operand for the next operation for as long as the body stays as it is:
// an editing loop cuts one blank again and again, and converting it anew
// each time would cost more than the engine's own work.
body_memo<occ_shape>& operand_shapes()
{
    static auto* memo = new body_memo<occ_shape>;  // lives to the end: observers may run at exit
    return *memo;
}

// Only a single solid is kept: other results may be regrouped on their way
// into our body (free shells sharing faces become one sheet), and then
// the engine's shape would no longer be the body's own.
bool single_solid(const TopoDS_Shape& shape)
{
    int solids = 0, others = 0;
    for (TopoDS_Iterator it(shape); it.More(); it.Next())
        (it.Value().ShapeType() == TopAbs_SOLID ? solids : others) += 1;
    return shape.ShapeType() == TopAbs_SOLID || (shape.ShapeType() == TopAbs_COMPOUND && solids == 1 && others == 0);
}

// Takes the lumps and wires of donor into target, losing target's own.
void transplant(BODY* target, BODY* donor)
{
    for (LUMP* l = target->lump(); l != nullptr;) {
        LUMP* next = l->next();
        l->lose();
        l = next;
    }
    for (WIRE* w = target->wire(); w != nullptr;) {
        WIRE* next = w->next();
        w->lose();
        w = next;
    }
    target->set_lump(donor->lump());
    target->set_wire(donor->wire());
    for (LUMP* l = donor->lump(); l != nullptr; l = l->next())
        l->set_body(target);
    for (WIRE* w = donor->wire(); w != nullptr; w = w->next())
        w->set_owner(target);
    drop_body_facets(donor);
    donor->set_lump(nullptr);
    donor->set_wire(nullptr);
    donor->lose();
}

}  // namespace

void engine_failed(const std::string& operation, const std::string& reason)
{
    sys_error(API_FAILED, operation + " failed: " + reason);
}

SPAtransf body_transform(const BODY* body)
{
    return body != nullptr && body->transform() != nullptr ? body->transform()->transform() : SPAtransf();
}

void export_operand(BODY* body, const BODY* frame, body_operand& out)
{
    if (!is_BODY(body))
        sys_error(KERN_BAD_ARGUMENT, "no body");
    out.body = body;
    if (std::shared_ptr<const occ_shape> kept = operand_shapes().find(body)) {
        out.shape = *kept;
    } else {
        outcome r = api_body_to_occ(body, out.shape, false);
        if (!r.ok())
            sys_error(r.error_number(), r.error_info_ref());
    }
    if (frame == nullptr || frame == body)
        return;
    const SPAtransf relative = body_transform(body) * body_transform(frame).inverse();
    if (relative.identity())
        return;
    // Relocating keeps the sub-shape numbering; the maps are put back.
    std::vector<FACE*> faces;
    std::vector<EDGE*> edges;
    std::vector<VERTEX*> vertices;
    for (int i = 1; i <= out.shape.face_count(); ++i)
        faces.push_back(out.shape.face(i));
    for (int i = 1; i <= out.shape.edge_count(); ++i)
        edges.push_back(out.shape.edge(i));
    for (int i = 1; i <= out.shape.vertex_count(); ++i)
        vertices.push_back(out.shape.vertex(i));
    const TopoDS_Shape moved = occ_native(out.shape).Moved(TopLoc_Location(occ_transform(relative)));
    out.shape.set_native(occ_hold(moved));
    out.shape.reset_maps(static_cast<int>(faces.size()), static_cast<int>(edges.size()),
                         static_cast<int>(vertices.size()));
    for (std::size_t i = 0; i < faces.size(); ++i)
        out.shape.map_face(static_cast<int>(i) + 1, faces[i]);
    for (std::size_t i = 0; i < edges.size(); ++i)
        out.shape.map_edge(static_cast<int>(i) + 1, edges[i]);
    for (std::size_t i = 0; i < vertices.size(); ++i)
        out.shape.map_vertex(static_cast<int>(i) + 1, vertices[i]);
}

void export_path(ENTITY* path, const BODY* frame, body_operand& out)
{
    if (is_BODY(path)) {
        export_operand(static_cast<BODY*>(path), frame, out);
        return;
    }
    if (!is_EDGE(path))
        sys_error(KERN_BAD_ARGUMENT, "a path must be a wire body or an edge");
    ENTITY* copy = nullptr;
    outcome r = api_copy_entity(path, copy);
    EDGE* edge = static_cast<EDGE*>(copy);
    BODY* temporary = nullptr;
    if (r.ok())
        r = api_make_ewire(1, &edge, temporary);
    if (!r.ok())
        sys_error(r.error_number(), r.error_info_ref());
    export_operand(temporary, frame, out);
    // The map would point into the temporary body, which goes now.
    out.body = nullptr;
    out.shape.reset_maps(0, 0, 0);
    api_delent(temporary);
}

BODY* body_from_engine(const engine_shape& shape)
{
    occ_shape rebuilt;
    rebuilt.set_native(shape);
    BODY* body = nullptr;
    outcome r = api_occ_to_body(rebuilt, body);
    if (!r.ok())
        sys_error(r.error_number(), r.error_info_ref());
    return body;
}

void adopt_engine_result(BODY* target, std::vector<body_operand*> operands, const engine_shape& result,
                         const engine_history& history)
{
    occ_shape rebuilt;
    rebuilt.set_native(result);
    BODY* fresh = nullptr;
    outcome r = api_occ_to_body(rebuilt, fresh);
    if (!r.ok())
        sys_error(r.error_number(), r.error_info_ref());

    const TopoDS_Shape& result_shape = occ_native(result);
    Handle(BRepTools_History) h;
    if (history)
        h = *static_cast<const Handle(BRepTools_History)*>(history.get());
    for (occ_sub_kind kind : {occ_sub_kind::face, occ_sub_kind::edge, occ_sub_kind::vertex}) {
        attribute_carrier carrier(kind, rebuilt, h);
        for (const body_operand* op : operands)
            carrier.collect(*op);
        carrier.carry();
    }
    // The target's facets stay cached: the faceter sees the change and
    // reuses the facets of the faces the operation left as they were.
    transplant(target, fresh);
    // The engine can answer with a shape our topology cannot hold; the
    // operation then fails and its block puts the target back.
    std::string fault;
    if (!check_body_links(target, fault))
        sys_error(API_FAILED, "the engine's result is not a valid body: " + fault);
    if (single_solid(result_shape))
        operand_shapes().remember(target, std::make_shared<occ_shape>(rebuilt));
}
