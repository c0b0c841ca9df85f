#include "dimensions/geometry/snap_point_view_position.h"

#include "model/design/feature.h"
#include "model/objects/topology_references.h"
#include "model/part/smpart.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/point.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point_kinds.h"
#include "sketch/snap_types.h"

namespace dimensions {

namespace {

const smpart* part_of(const feature* owner) { return owner != nullptr ? owner->get_SMPart() : nullptr; }

// The part's transform replaces the body's whenever the feature has a part.
void carry(FlatPatternPosition& at, const SPAposition& p, const ENTITY* body_member, const feature* owner)
{
    if (const smpart* part = part_of(owner)) {
        at.part_transform = part->get_Transf();
        at.by_part_transform = true;
        at.position = p * at.part_transform;
    } else {
        at.position = p * get_owner_body_transf(body_member);
    }
    at.found = true;
}

bool locate_vertex(const snap_point_vertex& point, FlatPatternPosition& at)
{
    const VERTEX_REFERENCE reference = point.get_VertexReference();
    if (!reference.is_set())
        return false;
    VERTEX* vertex = nullptr;
    if (reference.find_vertex(vertex) == VERTEX_REFERENCE::not_found || vertex == nullptr)
        return false;
    carry(at, vertex->position(), vertex, reference.get_Feature());
    return true;
}

bool locate_edge(const snap_point_edge& point, FlatPatternPosition& at)
{
    const EDGE_REFERENCE reference = point.get_EdgeReference();
    const EDGE* stored = reference.get_Edge();
    if (stored == nullptr || stored->geometry() == nullptr)
        return false;
    const int kind = point.get_SnapType();
    const bool stored_straight = is_STRAIGHT(stored->geometry());
    if (kind == snap_mid_point && stored_straight) {
        const EDGE* now = reference.find_edge();
        if (now == nullptr)
            return false;
        carry(at, now->mid_pos(), now, reference.get_Feature());
        return true;
    }
    if (kind != snap_centre)
        return false;
    if (stored_straight) {
        // The outline had a straight edge here; the cut now made a circle of
        // it, which only the body knows where to put.
        const EDGE* now = reference.find_edge();
        if (now == nullptr || !is_ELLIPSE(now->geometry()))
            return false;
        const auto* curve = static_cast<const ELLIPSE*>(now->geometry());
        at.position = curve->centre() * get_owner_body_transf(now);
        at.found = true;
        return true;
    }
    if (!is_ELLIPSE(stored->geometry()))
        return false;
    const auto* curve = static_cast<const ELLIPSE*>(stored->geometry());
    at.position = curve->centre();
    at.found = true;
    if (const smpart* part = part_of(reference.get_Feature())) {
        at.part_transform = part->get_Transf();
        at.by_part_transform = true;
        at.position = curve->centre() * at.part_transform;
    }
    return true;
}

// The middle of the outline edge as it is now, whatever its curve: an arc's
// middle too, which no quadrant or centre code names.
bool mid_position(const snap_point_edge& point, SPAposition& p)
{
    const EDGE* now = point.get_EdgeReference().find_edge();
    if (now == nullptr || now->geometry() == nullptr)
        return false;
    p = now->mid_pos();
    return true;
}

// The outline gives the point in the flat's own frame; the solid the part
// shows now is what carries it into the model, so the transform is that of
// the body holding the edge today, not one the flat remembered.
bool locate_edge_in_model(const snap_point_edge& point, SPAposition& position)
{
    SPAposition p;
    const bool found = (point.get_SnapType() == snap_mid_point && mid_position(point, p)) || point.get_LocalPosition(p);
    if (!found)
        return false;
    const sketch_plane* plane = point.get_SourceSketchPlane();
    if (plane == nullptr)
        return false;
    // A point taken on the far side of the sheet lies a thickness below.
    if (!point.get_Flag())
        p = p + plane->get_ThicknessOffset();
    position = p * get_owner_body_transf(point.get_EdgeReference().find_current_edge());
    return true;
}

}  // namespace

FlatPatternPosition locate_in_flat_pattern(const snap_point* point)
{
    FlatPatternPosition at;
    if (point == nullptr)
        return at;
    if (const auto* on_vertex = dynamic_cast<const snap_point_vertex*>(point))
        if (locate_vertex(*on_vertex, at))
            return at;
    if (const auto* on_edge = dynamic_cast<const snap_point_edge*>(point))
        if (locate_edge(*on_edge, at))
            return at;
    // Every other kind, and a vertex or edge that is not found now, stays
    // where the point itself says; a point that cannot say is not found
    // rather than silently placed at the origin.
    at.found = point->get_LocalPosition(at.position);
    if (!at.found)
        at.position = SPAposition(0.0, 0.0, 0.0);
    return at;
}

bool get_snap_point_view_position(const snap_point* point, int view_type, SPAposition& position)
{
    position = SPAposition(0.0, 0.0, 0.0);
    if (point == nullptr)
        return false;
    if (view_type == 2) {
        const FlatPatternPosition at = locate_in_flat_pattern(point);
        position = at.position;
        return at.found;
    }
    if (view_type != 3)
        return false;
    if (const auto* on_edge = dynamic_cast<const snap_point_edge*>(point))
        return locate_edge_in_model(*on_edge, position);
    SPAposition found;
    if (!point->get_ModelPosition(found))
        return false;
    position = found;
    return true;
}

}  // namespace dimensions
