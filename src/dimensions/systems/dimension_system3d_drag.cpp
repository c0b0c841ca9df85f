// Dragging a reference of a dimension system onto another snap point.

#include "dimensions/systems/dimension_system3d.h"
#include "model/history/event_recorders.h"
#include "model/neighbours/regeneration_neighbour.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point.h"

namespace dimensions {

namespace {

// The place of a widget's position among the reference positions.
int system_position_index(int widget_id)
{
    switch (widget_id) {
    case system_origin: return 0;
    case system_measure_point: return 1;
    case system_major_start: return 2;
    case system_major_end: return 3;
    case system_minor_start: return 4;
    case system_minor_end: return 5;
    default: return -1;
    }
}

}  // namespace

bool dimension_system3d::begin_Drag(int widget_id)
{
    dragging_ = false;
    candidate_ = nullptr;
    snap_plane_ = nullptr;
    dragged_widget_ = 0;
    if (system_position_index(widget_id) < 0) return false;
    dragged_widget_ = widget_id;
    const snap_point* planted = widget_id == system_measure_point ? measure_point_ : origin_;
    snap_plane_ = planted != nullptr ? planted->get_SourceSketchPlane() : nullptr;
    dragging_ = true;
    if (snap_plane_ != nullptr) snap_plane_->update_SnapPoints(every_snap_kind, nullptr);
    return true;
}

void dimension_system3d::drag_To(const SPAposition& cursor, const snap_point* found)
{
    if (!dragging_) return;
    SPAposition at = cursor;
    if (found != nullptr && found->get_ModelPosition(at)) {
        SPAposition current;
        const auto* referenced = static_cast<const snap_point*>(get_SnapPointParameter(dragged_widget_));
        const bool same = referenced != nullptr && referenced->get_ModelPosition(current) && is_equal(current, at);
        if (!same) candidate_ = found;
    }
    positions_[static_cast<std::size_t>(system_position_index(dragged_widget_))] = at;
    update_Axes();
}

bool dimension_system3d::end_Drag()
{
    bool committed = false;
    if (dragging_) {
        dragging_ = false;
        // Owned by the system, so that it goes with it, and one of its snap points.
        snap_point* made = candidate_ != nullptr ? candidate_->copy_to_Feature(this, this) : nullptr;
        if (made != nullptr) {
            auto* old = static_cast<snap_point*>(get_SnapPointParameter(dragged_widget_));
            record_delta_state_event();
            record_create_attrib_event(made, this);
            (void)set_SnapPointParameter(dragged_widget_, made, 0);
            record_change_snap_point_event(this, dragged_widget_, old, made);
            if (old != nullptr) {
                if (old->get_Feature() == this) remove_SnapPoint(old);
                old->detach();
                record_delete_attrib_event(old, this);
            }
            committed = true;
        }
        candidate_ = nullptr;
        if (snap_plane_ != nullptr) snap_plane_->clear_SnapPoints();
        update_Axes();
    }
    snap_plane_ = nullptr;
    if (is_stored_in_part()) (void)regeneration_neighbour().regenerate_part(get_SMPart());
    return committed;
}

}  // namespace dimensions
