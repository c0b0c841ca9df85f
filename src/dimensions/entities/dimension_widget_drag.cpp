/*
 * Follows a widget dragged over the model and swaps an owner's snap point for a new one. begin
 * sets the start, follow moves the candidate and notes the entity under it, and clear ends the
 * drag. These three change only the struct; replace_dragged_snap_point alone changes the owner.
 */
#include "dimensions/entities/dimension_widget_drag.h"

#include "model/framework/entity_qvl.h"
#include "model/history/event_recorders.h"
#include "model/neighbours/tool_manager_interface.h"
#include "platform/services/application_globals.h"
#include "sketch/snap_point.h"
#include "sketch/snap_references.h"

namespace dimensions {

void DimensionWidgetDrag::begin(int widget_id, const SPAposition& at)
{
    clear();
    dragging = true;
    widget = widget_id;
    start = at;
    candidate = at;
}

void DimensionWidgetDrag::clear()
{
    dragging = false;
    widget = 0;
    picked = nullptr;
}

bool DimensionWidgetDrag::follow(IVMInputPosition* event, const SPAposition& plane_origin,
                                 const SPAunit_vector& plane_normal)
{
    IQVLToolManager* tools = services::get_active_tool_manager();
    if (tools == nullptr)
        return false;
    // The picks write into a copy, so a miss leaves candidate as it was.
    SPAposition at = candidate;
    if (ENTITY* found = tools->PickEdgePoint(event, at)) {
        picked = found;
        candidate = at;
        return true;
    }
    if (!tools->PickPointOnPlane(event, plane_origin, plane_normal, at))
        return false;
    // A point on the plane belongs to no entity, so an earlier pick must be dropped.
    picked = nullptr;
    candidate = at;
    return true;
}

bool replace_dragged_snap_point(entity_qvl& owner, int widget_id, ENTITY* picked, const SPAposition& at,
                                std::vector<snap_point*>& replaced)
{
    ATTRIB* held = owner.get_SnapPointParameter(widget_id);
    snap_point* old_snap = held != nullptr ? as_snap_point(held) : nullptr;
    // Made before anything is recorded, so a failure leaves no empty undo step.
    snap_point* made = make_snap_point(picked, at, &owner);
    if (made == nullptr)
        return false;
    record_delta_state_event();
    record_create_attrib_event(made, &owner);
    (void)owner.set_SnapPointParameter(widget_id, made, 0);
    record_change_snap_point_event(&owner, widget_id, old_snap, made);
    if (old_snap != nullptr)
        replaced.push_back(old_snap);
    return true;
}

}  // namespace dimensions
