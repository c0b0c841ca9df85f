// Dragging a reference of a coordinate system onto another snap point.

#include "dimensions/entities/reference_dimension_drawing.h"
#include "dimensions/systems/coordinate_system3d.h"
#include "model/history/event_recorders.h"
#include "model/neighbours/regeneration_neighbour.h"
#include "model/part/smpart.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point.h"

namespace dimensions {

namespace {

// The place of a widget's position among the reference positions.
int frame_position_index(int widget_id)
{
    switch (widget_id) {
    case system_origin: return 0;
    case system_major_start: return 1;
    case system_major_end: return 2;
    case system_minor_start: return 3;
    case system_minor_end: return 4;
    default: return -1;
    }
}

}  // namespace

bool coordinate_system3d::begin_Drag(int widget_id)
{
    dragging_ = false;
    candidate_ = nullptr;
    snap_plane_ = nullptr;
    dragged_widget_ = 0;
    if (frame_position_index(widget_id) < 0) return false;
    dragged_widget_ = widget_id;
    snap_plane_ = origin_ != nullptr ? origin_->get_SourceSketchPlane() : nullptr;
    dragging_ = true;
    if (snap_plane_ != nullptr) snap_plane_->update_SnapPoints(every_snap_kind, nullptr);
    return true;
}

void coordinate_system3d::drag_To(const SPAposition& cursor, const snap_point* found)
{
    if (!dragging_) return;
    SPAposition at = cursor;
    if (found != nullptr && found->get_ModelPosition(at)) {
        SPAposition current;
        const auto* referenced = static_cast<const snap_point*>(get_SnapPointParameter(dragged_widget_));
        const bool same = referenced != nullptr && referenced->get_ModelPosition(current) && is_equal(current, at);
        if (!same) candidate_ = found;
    }
    positions_[static_cast<std::size_t>(frame_position_index(dragged_widget_))] = at;
    update_Axes();
}

bool coordinate_system3d::end_Drag()
{
    bool committed = false;
    if (dragging_) {
        dragging_ = false;
        snap_point* made = candidate_ != nullptr ? candidate_->copy_to_Feature(this, nullptr) : nullptr;
        if (made != nullptr) {
            auto* old = static_cast<snap_point*>(get_SnapPointParameter(dragged_widget_));
            record_delta_state_event();
            record_create_attrib_event(made, this);
            (void)set_SnapPointParameter(dragged_widget_, made, 0);
            record_change_snap_point_event(this, dragged_widget_, old, made);
            // Undo brings the old reference back: it stays until the system goes.
            if (old != nullptr) replaced_.push_back(old);
            committed = true;
        }
        candidate_ = nullptr;
        if (snap_plane_ != nullptr) snap_plane_->clear_SnapPoints();
        update_Axes();
    }
    snap_plane_ = nullptr;
    if (is_smpart(owner_)) (void)regeneration_neighbour().regenerate_part(static_cast<smpart*>(owner_));
    return committed;
}

bool coordinate_system3d::on_widget_press(IVMInputPosition*, IVMDisplayObject* widget)
{
    return begin_Drag(widget != nullptr ? reference_dimension_drawing().widget_id(widget) : system_origin);
}

bool coordinate_system3d::on_widget_drag(IVMInputPosition*, IVMDisplayObject*) { return dragging_; }

bool coordinate_system3d::on_widget_release(IVMInputPosition*, IVMDisplayObject*)
{
    (void)end_Drag();
    return false;
}

}  // namespace dimensions
