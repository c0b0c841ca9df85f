// Dragging a reference of a coordinate system onto another snap point.

#include "dimensions/systems/coordinate_system3d.h"
#include "dimensions/systems/system_bodies.h"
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
    drag_.clear();
    if (frame_position_index(widget_id) < 0) return false;
    drag_.begin(widget_id, origin_ != nullptr ? origin_->get_SourceSketchPlane() : nullptr);
    highlight_System(true);
    return true;
}

const snap_point* coordinate_system3d::dragged_reference() const
{
    return static_cast<const snap_point*>(get_SnapPointParameter(drag_.widget()));
}

void coordinate_system3d::move_dragged_position(const SPAposition& at)
{
    positions_[static_cast<std::size_t>(frame_position_index(drag_.widget()))] = at;
    update_Axes();
}

void coordinate_system3d::drag_To(const SPAposition& cursor, const snap_point* found)
{
    if (!drag_.active()) return;
    move_dragged_position(drag_.track(cursor, found, dragged_reference()));
}

bool coordinate_system3d::end_Drag()
{
    bool committed = false;
    if (drag_.active()) {
        // Copied before the drag ends: the candidate goes with its plane's
        // snap points.
        const snap_point* candidate = drag_.candidate();
        snap_point* made = candidate != nullptr ? candidate->copy_to_Feature(this, nullptr) : nullptr;
        if (made != nullptr) {
            // Undo brings the old reference back: it stays until the system goes.
            if (snap_point* old = commit_dragged_reference(*this, drag_.widget(), made); old != nullptr)
                replaced_.push_back(old);
            committed = true;
        }
        drag_.finish();
        highlight_System(false);
        update_Axes();
    }
    drag_.clear();
    if (is_smpart(owner_)) (void)regeneration_neighbour().regenerate_part(static_cast<smpart*>(owner_));
    return committed;
}

bool coordinate_system3d::on_widget_press(IVMInputPosition*, IVMDisplayObject* widget)
{
    return begin_Drag(widget != nullptr ? system_widget_id(widget) : system_origin);
}

// The widgets and the tool manager report every move of a drag through
// on_widget_release and its end through on_widget_drag.
bool coordinate_system3d::on_widget_release(IVMInputPosition* event, IVMDisplayObject*)
{
    if (!drag_.active()) return false;
    // The part the system places moves with it: its flats offer no plane.
    const smpart* home = is_smpart(owner_) ? static_cast<const smpart*>(owner_) : nullptr;
    SPAposition at;
    if (drag_.track_event(event, home, dragged_reference(), at)) move_dragged_position(at);
    update_display();
    return true;
}

bool coordinate_system3d::on_widget_drag(IVMInputPosition*, IVMDisplayObject*)
{
    (void)end_Drag();
    return false;
}

}  // namespace dimensions
