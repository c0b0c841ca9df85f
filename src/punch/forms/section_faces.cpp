/*
 * Makes kernel edges from plain edge descriptions, joins them into a wire and, for a closed
 * section, covers the wire with a face. make_section_sheet builds on make_path_wire and hands back
 * both the body and its face, so that the caller can sweep the face and keep the body as the
 * result. A step that fails deletes what was built before it.
 */
#include "punch/forms/section_faces.h"

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"

#include <cmath>
#include <numbers>

namespace punch::forms {

SectionEdge section_line(const SPAposition& start, const SPAposition& end)
{
    return {false, SPAposition(), start, end, SPAvector()};
}

SectionEdge section_arc(const SPAposition& centre, const SPAposition& start, const SPAposition& end)
{
    return {true, centre, start, end, SPAvector()};
}

SectionEdge section_arc_facing(const SPAposition& centre, const SPAposition& start, const SPAposition& end,
                               const SPAvector& away_from_axis)
{
    return {true, centre, start, end, away_from_axis};
}

namespace {

// The shorter arc from start to end on the circle about centre whose
// parameter starts along the edge's parameter origin (turned into the
// circle's plane).
outcome arc_from_parameter_origin(const SectionEdge& e, EDGE*& edge)
{
    const SPAvector to_start = e.start - e.centre, to_end = e.end - e.centre;
    // The normal is the cross product from start to end, so the turn about it is under half a
    // circle. Start, centre and end must not lie on one line, which would leave no normal.
    const SPAunit_vector normal = normalise(to_start * to_end);
    const SPAvector in_plane = e.parameter_origin - (e.parameter_origin % normal) * normal;
    const SPAunit_vector major = normalise(in_plane);
    const SPAvector minor = normal * major;
    const double start_angle = std::atan2(to_start % minor, to_start % major);
    double end_angle = std::atan2(to_end % minor, to_end % major);
    // atan2 jumps at half a turn: a start at 170 and an end at -170 degrees become 170 to 190, a
    // sweep of 20.
    if (end_angle < start_angle)
        end_angle += 2.0 * std::numbers::pi;
    // Ratio 1.0 makes the ellipse a circle; its radius comes from the start point alone.
    return api_mk_ed_ellipse(e.centre, normal, to_start.len() * SPAvector(major), 1.0, start_angle, end_angle, edge);
}

outcome make_section_edge(const SectionEdge& e, EDGE*& edge)
{
    if (!e.arc)
        return api_mk_ed_line(e.start, e.end, edge);
    if (e.parameter_origin.len() > 0.0)
        return arc_from_parameter_origin(e, edge);
    return api_curve_arc_center_edge(e.centre, e.start, e.end, nullptr, edge);
}

}  // namespace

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
        const outcome result = make_section_edge(e, edge);
        if (!result.ok() || edge == nullptr) {
            drop_edges();
            return nullptr;
        }
        made.push_back(edge);
    }
    BODY* wire = nullptr;
    if (!api_make_ewire(static_cast<int>(made.size()), made.data(), wire).ok() || wire == nullptr) {
        // Without a wire the edges have no common owner and must go singly.
        drop_edges();
        return nullptr;
    }
    return wire;
}

BODY* make_section_sheet(const std::vector<SectionEdge>& edges, FACE*& face)
{
    // Cleared first, so that a failing return leaves face null as well.
    face = nullptr;
    BODY* wire = make_path_wire(edges);
    if (wire == nullptr)
        return nullptr;
    ENTITY_LIST faces;
    if (!api_cover_wires(wire, nullptr, faces).ok() || faces.count() == 0 || !api_body_to_2d(wire).ok()) {
        drop_body(wire);
        return nullptr;
    }
    // The face belongs to the returned body and goes when that is deleted.
    face = static_cast<FACE*>(faces[0]);
    return wire;
}

}  // namespace punch::forms
