#include "unfold_workflow/parametric_setback_link.h"

#include <array>
#include <cmath>

#include "features/flange_bend_feature.h"
#include "model/history/event_recorders.h"
#include "model/objects/bend_object.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "sketch/derived_lines.h"
#include "sketch/projected_lines.h"
#include "sketch/sketch_create_operations.h"
#include "sketch/sketch_plane.h"

namespace unfold_workflow {

namespace {

// Angles closer than this to 180 degrees are a bend folded flat back.
constexpr double folded_back_tolerance = 1e-8;

// The zone's edges as create_on_edge reports its corners: c0–c3 on the
// flat it hangs from, c1–c2 on the flange's side.
struct ZoneEdges {
    EDGE_REFERENCE near_edge;
    EDGE_REFERENCE far_edge;
};

ZoneEdges zone_edges(const flange_bend_feature& bend)
{
    const bend_object* zone = bend.get_BendObject();
    if (zone == nullptr)
        return {};
    const std::array<SPAposition, 4>& c = bend.get_Corners();
    const std::array<SPAposition, 4> at = {c[0], c[3], c[1], c[2]};
    std::array<VERTEX_REFERENCE, 4> found;
    for (std::size_t i = 0; i < at.size(); ++i)
        (void)find_vertex_reference_at(zone, at[i], found[i]);
    return {find_edge_reference_between(found[0], found[1]), find_edge_reference_between(found[2], found[3])};
}

// A bend whose second direction is +z turns the sheet towards the flat
// pattern's other face, so its outer skin lies there: the near edge is taken
// from that face, and its projection runs along the outer mould line the
// setback is measured from. The plane is left as it is: the flange's flat
// is placed from the plane's side, so turning the plane over would move the
// flat off its bend by a thickness at the next regeneration.
bool turns_towards_other_face(const bend_object& zone)
{
    constexpr double unit_tolerance = 1e-9;
    return zone.get_BendDirection().z() > 1.0 - unit_tolerance;
}

EDGE_REFERENCE on_other_face(const EDGE_REFERENCE& edge)
{
    return {edge.get_Edge(), edge.get_GenerationCount(), 1 - edge.get_Side()};
}

// On a bend turning towards the other face the plane stands on the flange's
// inner face, a thickness inside its outer face, so the outer face of the
// flat meets the plane that much further back along the flange than the
// outer mould line's projection: t·cot β, nothing on a right-angled bend.
double inner_face_meeting_lag(double angle_radians, double thickness)
{
    return thickness * std::cos(angle_radians) / std::sin(angle_radians);
}

// How the two edges come onto the plane: the near edge from the model,
// onto the line where its flat's plane meets this one; the far edge from
// the flat pattern, where it lies on the plane already.
projected_edge* project(sketch_plane* plane, int view_type, const EDGE_REFERENCE& edge)
{
    projected_edge* made = nullptr;
    if (!edge.is_set() ||
        !api_qvl_create_projected_edge(plane, view_type, projection_onto_plane_meeting, edge, &made).ok())
        return nullptr;
    record_create_entity_event(made);
    return made;
}

}  // namespace

double setback_offset(double height, double angle_radians, double thickness, double inner_radius)
{
    return -(height + std::tan(angle_radians / 2.0) * (thickness + inner_radius));
}

SetbackLinkMade make_setback_link(ENTITY* plane_entity, const SetbackLinkRequest& request)
{
    SetbackLinkMade made;
    if (request.bend == nullptr || request.bend->get_BendObject() == nullptr || !is_sketch_plane(plane_entity))
        return made;
    auto* plane = static_cast<sketch_plane*>(plane_entity);
    const bend_object* zone = request.bend->get_BendObject();
    const ZoneEdges edges = zone_edges(*request.bend);
    const bool folded_back = std::fabs(zone->get_Angle() - 180.0) < folded_back_tolerance;
    projected_edge* near_line = nullptr;
    const bool turned = turns_towards_other_face(*zone);
    if (request.near_edge_wanted && edges.near_edge.is_set()) {
        EDGE_REFERENCE near_edge = edges.near_edge;
        if (turned)
            near_edge = on_other_face(near_edge);
        if (!folded_back)
            near_line = project(plane, projected_in_model_view, near_edge);
    }
    made.near_edge = near_line != nullptr;
    if (request.rectangle && near_line != nullptr) {
        const smpart* part = request.bend->get_SMPart();
        const double thickness = part != nullptr ? part->get_Thickness() : 0.0;
        const double angle = zone->get_AngleRadians();
        double offset = setback_offset(request.height, angle, thickness, zone->get_InnerRadius());
        if (turned)
            offset -= inner_face_meeting_lag(angle, thickness);
        offset_line* far_side = nullptr;
        if (api_qvl_create_offset_line(near_line, offset, &far_side)
                .ok() &&
            far_side != nullptr) {
            record_create_entity_event(far_side);
            made.offset_line = true;
        }
        (void)plane->regenerate_end();
        return made;
    }
    // Without the far side's line the far edge is drawn.
    made.far_edge = project(plane, projected_in_flat_view, edges.far_edge) != nullptr;
    if (made.far_edge && request.rectangle)
        (void)plane->regenerate_end();
    return made;
}

}  // namespace unfold_workflow
