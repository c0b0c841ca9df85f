// Dragging a reference of a dimension system onto another snap point.

#include "dimensions/systems/dimension_system3d.h"
#include "dimensions/systems/system_bodies.h"
#include "model/history/event_recorders.h"
#include "model/neighbours/panels_neighbour.h"
#include "model/neighbours/regeneration_neighbour.h"
#include "model/neighbours/tool_manager_interface.h"
#include "platform/services/application_globals.h"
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

// The measure point ball's entity type: a press on it drags the measure point.
constexpr int measure_point_ball_code = 1024;

}  // namespace

bool dimension_system3d::begin_Drag(int widget_id)
{
    drag_.clear();
    if (system_position_index(widget_id) < 0) return false;
    const snap_point* planted = widget_id == system_measure_point ? measure_point_ : origin_;
    drag_.begin(widget_id, planted != nullptr ? planted->get_SourceSketchPlane() : nullptr);
    highlight_dragged(true);
    return true;
}

const snap_point* dimension_system3d::dragged_reference() const
{
    return static_cast<const snap_point*>(get_SnapPointParameter(drag_.widget()));
}

void dimension_system3d::move_dragged_position(const SPAposition& at)
{
    positions_[static_cast<std::size_t>(system_position_index(drag_.widget()))] = at;
    update_Axes();
}

void dimension_system3d::drag_To(const SPAposition& cursor, const snap_point* found)
{
    if (!drag_.active()) return;
    move_dragged_position(drag_.track(cursor, found, dragged_reference()));
}

bool dimension_system3d::end_Drag()
{
    bool committed = false;
    if (drag_.active()) {
        // Owned by the system, so that it goes with it, and one of its snap
        // points; copied before the candidate goes with its plane's points.
        const snap_point* candidate = drag_.candidate();
        snap_point* made = candidate != nullptr ? candidate->copy_to_Feature(this, this) : nullptr;
        if (made != nullptr) {
            if (snap_point* old = commit_dragged_reference(*this, drag_.widget(), made); old != nullptr) {
                if (old->get_Feature() == this) remove_SnapPoint(old);
                old->detach();
                record_delete_attrib_event(old, this);
            }
            committed = true;
        }
        drag_.finish();
        highlight_dragged(false);
        update_Axes();
    }
    drag_.clear();
    if (is_stored_in_part()) (void)regeneration_neighbour().regenerate_part(get_SMPart());
    return committed;
}

void dimension_system3d::highlight_dragged(bool on)
{
    if (drag_.widget() == system_measure_point)
        highlight_MeasurePoint(on);
    else
        highlight_System(on);
}

bool dimension_system3d::on_widget_press(IVMInputPosition*, IVMDisplayObject* widget)
{
    // The panel shows the system whose reference is dragged.
    (void)panels_neighbour().show_feature_panel(dimension_system_panel_index, this);
    if (widget != nullptr) return begin_Drag(system_widget_id(widget));
    // The system itself is dragged by its origin, unless the pick found the
    // measure point's ball.
    const IQVLToolManager* tools = services::get_active_tool_manager();
    const bool on_measure_point = tools != nullptr && tools->get_PickedEntity(measure_point_ball_code) != nullptr;
    return begin_Drag(on_measure_point ? system_measure_point : system_origin);
}

// The widgets and the tool manager report every move of a drag through
// on_widget_release and its end through on_widget_drag.
bool dimension_system3d::on_widget_release(IVMInputPosition* event, IVMDisplayObject*)
{
    if (!drag_.active()) return false;
    // Any flat under the cursor offers its plane, the driven part's too.
    SPAposition at;
    if (drag_.track_event(event, nullptr, dragged_reference(), at)) move_dragged_position(at);
    update_display();
    return true;
}

bool dimension_system3d::on_widget_drag(IVMInputPosition*, IVMDisplayObject*)
{
    (void)end_Drag();
    return false;
}

}  // namespace dimensions
