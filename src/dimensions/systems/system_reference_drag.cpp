/*
 * Runs the drag of a system reference over the snap points of one sketch plane at a time. begin
 * offers a plane's points, and each input event goes through track_event, which may switch planes,
 * finds the nearest snap point and lets track choose the position and the candidate. finish takes
 * the offered points away and resets the state. The commit is a separate function that works on
 * the system alone, so the new snap point has to be made from the candidate before finish.
 */
#include "dimensions/systems/system_reference_drag.h"

#include "dimensions/systems/system_ids.h"
#include "model/design/feature.h"
#include "model/history/event_recorders.h"
#include "model/neighbours/tool_manager_interface.h"
#include "model/objects/flat_object.h"
#include "platform/services/application_globals.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point.h"

namespace dimensions {

namespace {

// The part a flat belongs to, through the feature that owns it.
const smpart* part_of_flat(const flat_object& flat)
{
    const feature* owner = flat.get_OwningFeature();
    return owner != nullptr ? owner->get_SMPart() : nullptr;
}

}  // namespace

void system_reference_drag::begin(int widget_id, sketch_plane* plane)
{
    // This only resets the fields and leaves the plane of a drag still running as it is, so such a
    // drag must be finished before a new one begins.
    clear();
    widget_ = widget_id;
    active_ = true;
    offer(plane);
}

void system_reference_drag::offer(sketch_plane* plane)
{
    snap_plane_ = plane;
    if (snap_plane_ == nullptr) return;
    snap_plane_->update_SnapPoints(every_snap_kind, nullptr);
    (void)snap_plane_->set_ShowDisplayObjects(true);
}

void system_reference_drag::withdraw()
{
    if (snap_plane_ == nullptr) return;
    snap_plane_->clear_SnapPoints();
    (void)snap_plane_->set_ShowDisplayObjects(false);
    snap_plane_ = nullptr;
}

SPAposition system_reference_drag::track(const SPAposition& cursor, const snap_point* found,
                                         const snap_point* current)
{
    SPAposition at = cursor;
    if (!active_ || found == nullptr || !found->get_ModelPosition(at)) return at;
    SPAposition referenced;
    // The comparison is by position, not by pointer: another snap point at the same place as the
    // current reference does not become the candidate.
    const bool same = current != nullptr && current->get_ModelPosition(referenced) && is_equal(referenced, at);
    if (!same) candidate_ = found;
    return at;
}

bool system_reference_drag::track_event(IVMInputPosition* event, const smpart* home, const snap_point* current,
                                        SPAposition& at)
{
    if (!active_) return false;
    IQVLToolManager* tools = services::get_active_tool_manager();
    if (tools == nullptr) return false;
    if (const flat_object* flat = tools->PickFlatAt(event); flat != nullptr) {
        auto* plane = dynamic_cast<sketch_plane*>(flat->get_SketchPlane());
        // Without a home part no flat counts as the system's own. A flat with no owning feature
        // has a null part, which never equals a given home, so it may be used too.
        const bool own = home != nullptr && part_of_flat(*flat) == home;
        if (plane != nullptr && !own && plane != snap_plane_) {
            // A candidate found on the plane left behind stays: its snap
            // point goes with the plane's, so it can no longer be committed.
            candidate_ = nullptr;
            // Withdrawing has to come first, because offer overwrites snap_plane_ and the points
            // of the plane left behind could then no longer be cleared through it.
            withdraw();
            offer(plane);
        }
    }
    if (snap_plane_ == nullptr) return false;
    SPAposition on_plane;
    // A ray that misses the plane has no point in it: the event is ignored.
    if (!tools->PickPointOnPlane(event, snap_plane_->get_Origin(), snap_plane_->get_Normal(), on_plane))
        return false;
    snap_point* found = nullptr;
    (void)snap_plane_->find_nearest_SnapPoint(on_plane * snap_plane_->get_ModelToSketchTransform(), found,
                                              every_snap_kind);
    at = track(on_plane, found, current);
    return true;
}

void system_reference_drag::finish()
{
    if (active_) withdraw();
    clear();
}

void system_reference_drag::clear()
{
    active_ = false;
    widget_ = 0;
    candidate_ = nullptr;
    snap_plane_ = nullptr;
}

snap_point* commit_dragged_reference(entity_qvl& system, int widget_id, snap_point* made)
{
    // The old reference is read before the parameter is overwritten, since both the change record
    // and the caller need it. It is not deleted here.
    auto* old = static_cast<snap_point*>(system.get_SnapPointParameter(widget_id));
    record_delta_state_event();
    record_create_attrib_event(made, &system);
    (void)system.set_SnapPointParameter(widget_id, made, 0);
    record_change_snap_point_event(&system, widget_id, old, made);
    return old;
}

}  // namespace dimensions
