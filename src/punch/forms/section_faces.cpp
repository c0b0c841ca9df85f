#include "punch/forms/section_faces.h"

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"

namespace punch::forms {

SectionEdge section_line(const SPAposition& start, const SPAposition& end)
{
    return {false, SPAposition(), start, end};
}

SectionEdge section_arc(const SPAposition& centre, const SPAposition& start, const SPAposition& end)
{
    return {true, centre, start, end};
}

void drop_body(BODY* body)
{
    if (body != nullptr)
        (void)api_delent(body);
}

BODY* make_path_wire(const std::vector<SectionEdge>& edges)
{
    std::vector<EDGE*> made;
    made.reserve(edges.size());
    const auto drop_edges = [&made] {
        for (EDGE* edge : made)
            (void)api_delent(edge);
    };
    // A failed edge would leave a gap that no wire closes: stop at once.
    for (const SectionEdge& e : edges) {
        EDGE* edge = nullptr;
        const outcome result = e.arc ? api_curve_arc_center_edge(e.centre, e.start, e.end, nullptr, edge)
                                     : api_mk_ed_line(e.start, e.end, edge);
        if (!result.ok() || edge == nullptr) {
            drop_edges();
            return nullptr;
        }
        made.push_back(edge);
    }
    BODY* wire = nullptr;
    if (!api_make_ewire(static_cast<int>(made.size()), made.data(), wire).ok() || wire == nullptr) {
        drop_edges();
        return nullptr;
    }
    return wire;
}

BODY* make_section_sheet(const std::vector<SectionEdge>& edges, FACE*& face)
{
    face = nullptr;
    BODY* wire = make_path_wire(edges);
    if (wire == nullptr)
        return nullptr;
    ENTITY_LIST faces;
    if (!api_cover_wires(wire, nullptr, faces).ok() || faces.count() == 0 || !api_body_to_2d(wire).ok()) {
        drop_body(wire);
        return nullptr;
    }
    face = static_cast<FACE*>(faces[0]);
    return wire;
}

}  // namespace punch::forms
