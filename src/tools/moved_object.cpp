/*
 * Finds what a move or rotation acts on and where the cursor points, and passes placement changes
 * on to the model. object_under_cursor turns the manager's last pick into a part or a loose body
 * together with the kind of transform to change; placement and place then use that same pair.
 * snapped_point starts from the cursor's ground point and replaces it with a point of the edge
 * beneath, unless that edge belongs to the excluded object.
 */
#include "tools/moved_object.h"

#include "model/design/feature.h"
#include "model/history/placement_events.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "options/options_holder.h"
#include "platform/kernel/modeling/topology_walk.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/transform.h"
#include "platform/vm/view/view_interface.h"
#include "tools/part_or_body_highlight.h"
#include "tools/single_pick.h"
#include "tools/tool_manager.h"

#include <cmath>

ENTITY* MovedObject::entity() const
{
    // The part wins if both are set; with neither the result is null, so check empty() before
    // asking for a placement.
    return part != nullptr ? static_cast<ENTITY*>(part) : static_cast<ENTITY*>(body);
}

SPAtransf MovedObject::placement() const { return object_placement(entity(), kind); }

bool MovedObject::place(const SPAtransf& t) const { return place_object(entity(), kind, t); }

bool MovedObject::owns(const ENTITY* candidate) const
{
    if (candidate == nullptr)
        return false;
    // A loose body owns only itself; the part's body lists are searched only when no body is set.
    if (body != nullptr)
        return candidate == body;
    if (part == nullptr)
        return false;
    for (ENTITY* each : part->get_Bodies3D())
        if (each == candidate)
            return true;
    for (ENTITY* each : part->get_Bodies2D())
        if (each == candidate)
            return true;
    return false;
}

void MovedObject::highlight(bool on) const { highlight_part_or_body(part, body, on); }

MovedObject object_under_cursor(const vm_qvl_tool_manager& manager, int display_type)
{
    // The first pick that is not null decides, so an edge takes precedence over a bend face, and
    // the pick without a code is the last resort.
    ENTITY* entity = manager.get_PickedEdge();
    if (entity == nullptr)
        entity = manager.get_PickedBendFace();
    if (entity == nullptr)
        entity = manager.get_PickedEntity(4096);
    if (entity == nullptr)
        entity = manager.get_PickedEntity(16);
    if (entity == nullptr)
        entity = manager.get_PickedEntity();
    MovedObject object;
    if (entity == nullptr)
        return object;
    // A feature that has no part does not end the search here; the test below then returns an
    // empty object for it.
    if (feature* owner = find_owner_feature(entity); owner != nullptr && owner->get_SMPart() != nullptr) {
        object.part = owner->get_SMPart();
        object.kind =
            display_type == display_model ? placement_kind::part_applied_transform : placement_kind::part_transform;
        return object;
    }
    if (find_picked_feature(entity) != nullptr)
        return object;  // a part's entity without its feature: not a loose body
    // If no body owns the entity, body stays null and the result still counts as empty, although
    // kind is set.
    object.body = owning_body(entity);
    object.kind = placement_kind::body_transform;
    return object;
}

bool point_on_ground(IVMView* view, ToolPoint point, SPAposition& at)
{
    if (view == nullptr)
        return false;
    const vm_ray ray = view->GetPickRay(point.x, point.y);
    // Dividing by a direction z this close to zero would throw the point out towards infinity, or
    // give no number at all.
    if (std::fabs(ray.direction.z) < 1e-12)
        return false;
    // The ray meets z = 0 where origin.z + along * direction.z is zero: a height of 100 and a
    // direction z of -0.5 give along = 200.
    const double along = -ray.origin.z / ray.direction.z;
    at = SPAposition(ray.origin.x + along * ray.direction.x, ray.origin.y + along * ray.direction.y, 0.0);
    return true;
}

namespace {

// Edge geometry is in the body's own coordinates; the body's transform takes it to where the body
// stands. A body without a transform, or an edge without a body, leaves the point as it is.
SPAposition through_body(const EDGE* edge, const SPAposition& p)
{
    const BODY* body = owning_body(const_cast<EDGE*>(edge));
    const TRANSFORM* own = body != nullptr ? body->transform() : nullptr;
    return own != nullptr ? p * own->transform() : p;
}

// Distances are measured after projection, so the snap reach stays the same on screen at any zoom.
double pixels_between(IVMView* view, const SPAposition& a, const SPAposition& b)
{
    const vm_view_point pa = view->project_to_view({a.x(), a.y(), a.z()});
    const vm_view_point pb = view->project_to_view({b.x(), b.y(), b.z()});
    return std::hypot(pa.x - pb.x, pa.y - pb.y);
}

}  // namespace

SnappedPoint snapped_point(vm_qvl_single_pick* pick, IVMView* view, ToolPoint point, const MovedObject* excluded,
                           double limit_pixels)
{
    SnappedPoint result;
    // From here on result.at holds the ground point, which every unsnapped return below hands
    // back.
    if (!point_on_ground(view, point, result.at))
        return result;
    ENTITY* picked = pick != nullptr ? pick->PickEdgeAt(point) : nullptr;
    if (!is_EDGE(picked))
        return result;
    auto* edge = static_cast<EDGE*>(picked);
    if (excluded != nullptr && excluded->owns(owning_body(edge)))
        return result;
    // An arc or a hole's circle is placed by its centre, so its edge gives
    // the centre wherever along it the cursor touches.
    if (is_ELLIPSE(edge->geometry())) {
        result.at = through_body(edge, static_cast<const ELLIPSE*>(edge->geometry())->centre());
        result.snapped = true;
        return result;
    }
    const SPAposition start = through_body(edge, edge->start_pos());
    const SPAposition end = through_body(edge, edge->end_pos());
    const SPAposition middle = start + (end - start) / 2.0;
    // Kept apart because the loop overwrites result.at; each candidate must be measured from the
    // cursor, not from an earlier snap.
    const SPAposition cursor = result.at;
    // The middle is tested last, so on an edge short enough for all three to be in reach it wins
    // even when an end is nearer. A snapped point keeps the edge's height and need not lie on z =
    // 0.
    for (const SPAposition& candidate : {start, end, middle})
        if (pixels_between(view, cursor, candidate) <= limit_pixels) {
            result.at = candidate;
            result.snapped = true;
        }
    return result;
}

double snap_limit_pixels()
{
    return COptionsHolder::HasGeneral() ? COptionsHolder::GetGeneral().GetPointSizeSlider() : 5.0;
}
