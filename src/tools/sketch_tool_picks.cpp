// The Sketch Variables panel's two picks on a sketch, run by the sketch
// tool: "Vertex" takes the vertex the selected one is measured from,
// "Origin" the snap point every vertex is measured from. Each pick shows the
// point it would take under the cursor and becomes one undo step. The
// pending origin of a freeform sketch appended at an edge is picked the same
// way, inside the sketch's own start. Also the tool's drawing in the view.

#include "tools/sketch_tool.h"

#include "features/display_switches.h"
#include "model/history/event_recorders.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/vm/display/display_interfaces.h"
#include "platform/vm/view/view_interface.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"
#include "sketch/sketch_vertex_dimensions.h"
#include "sketch/snap_point.h"
#include "tools/sketch_tool_drawing.h"
#include "tools/sketch_tool_seams.h"
#include "tools/tool_manager.h"
#include "tools/view_placed_drawing.h"

namespace {

constexpr int every_snap_kind = 0xffff;

}  // namespace

// ---- beginning a pick ---------------------------------------------------------------

bool vm_qvl_sketch_tool::BeginPickReferenceVertex(sketch_feature* sketch, int vertex)
{
    if (!begin_pick(sketch, vertex))
        return false;
    picking_reference_vertex_ = true;
    picking_origin_ = false;
    set_origin_pending(false);
    return true;
}

bool vm_qvl_sketch_tool::BeginPickOrigin(sketch_feature* sketch, int vertex)
{
    if (!begin_pick(sketch, vertex))
        return false;
    picking_origin_ = true;
    set_origin_pending(true);
    picking_reference_vertex_ = false;
    // The pick ends with a point taken or with the tool; the toggle cannot
    // end it half-way.
    sketch_variables_panel().enable_origin_pick(false);
    return true;
}

bool vm_qvl_sketch_tool::begin_pick(sketch_feature* sketch, int vertex)
{
    // Only the sketch the panel shows can be picked on.
    if (sketch == nullptr || sketch_variables_panel().shown_sketch() == nullptr)
        return false;
    auto* plane = dynamic_cast<sketch_plane*>(sketch->get_SketchPlane());
    mode_ = mode_idle;
    sketch_ = sketch;
    plane_ = plane;
    vertex_index_ = vertex;
    clear_hover();
    sketch_variables_panel().show();
    sketch_variables_panel().set_sketch(sketch);
    // The activation emptied the table; the pick is made on the points it
    // lists.
    sketch_variables_panel().refresh_grid();
    show_drawing(true);
    (void)set_all_display_objects(false);
    return true;
}

void vm_qvl_sketch_tool::end_changing_pick()
{
    if (smpart* part = sketch_->get_SMPart())
        (void)regenerate_part(part);
    sketch_->edit(0);
    if (manager_ != nullptr && manager_->get_View() != nullptr)
        manager_->get_View()->redraw();
    end_pick();
}

void vm_qvl_sketch_tool::end_pick()
{
    target_flat_ = nullptr;
    mode_ = mode_idle;
    sketch_type_ = sketch_rectangle;
    sketch_ = nullptr;
    plane_ = nullptr;
    vertex_index_ = 0;
    picking_reference_vertex_ = picking_origin_ = false;
    clear_hover();
    keep_undo_group_ = false;
    if (manager_ != nullptr)
        manager_->ActivateTool(tool_none, true);
}

// ---- the reference vertex -----------------------------------------------------------

int vm_qvl_sketch_tool::reference_vertex_under(ToolPoint point, SPAposition& in_sketch) const
{
    double x = 0, y = 0, z = 0;
    if (sketch_ == nullptr || plane_ == nullptr || !position_on_plane(point, x, y, z))
        return -1;
    const sketch_vertex_dimensions* dimensions = sketch_->get_VertexDimensions(vertex_index_);
    if (dimensions == nullptr)
        return -1;
    in_sketch = SPAposition(x, y, z);
    const int nearest = sketch_->find_NearestVertex(in_sketch);
    // A vertex measured, step by step, from the one being dimensioned
    // would make the measurements go round in a circle.
    if (nearest < 0 || dimensions->refers_to(nearest, vertex_index_))
        return -1;
    return nearest;
}

void vm_qvl_sketch_tool::hover_reference_vertex(ToolPoint point)
{
    SPAposition at;
    if (reference_vertex_under(point, at) < 0) {
        clear_hover();
        return;
    }
    set_hover(at);
}

bool vm_qvl_sketch_tool::pick_reference_vertex(ToolPoint point)
{
    SPAposition at;
    const int candidate = reference_vertex_under(point, at);
    if (candidate < 0)
        return false;
    sketch_vertex_dimensions* dimensions = sketch_->get_VertexDimensions(vertex_index_);
    const int old_reference = dimensions->get_ReferenceVertex();
    (void)api_run([&] {
        int taken = 0;
        dimensions->set_IntegerParameter(sketch_vertex_dimensions::reference_vertex_parameter, candidate, taken, 0);
        sketch_->update_VertexDimension(vertex_index_);
    });
    sketch_->set_ShowDisplayObjects(true);
    sketch_->select_VertexDimension(vertex_index_);
    sketch_variables_panel().set_vertex_pick(false);
    sketch_variables_panel().enable_vertex_pick(true);
    clear_hover();
    record_delta_state_event();
    record_change_integer_event(dimensions, sketch_vertex_dimensions::reference_vertex_parameter, old_reference,
                                dimensions->get_ReferenceVertex());
    end_changing_pick();
    return true;
}

// ---- the origin -----------------------------------------------------------------------

void vm_qvl_sketch_tool::hover_origin(ToolPoint point)
{
    snap_point* under = snap_point_under(point);
    if (plane_ != nullptr)
        plane_->set_ShowDisplayObjects(true);
    SPAposition at;
    if (under == nullptr || !under->get_LocalPosition(at)) {
        clear_hover();
        return;
    }
    set_hover(at);
}

bool vm_qvl_sketch_tool::pick_origin(ToolPoint point)
{
    snap_point* under = snap_point_under(point);
    if (under == nullptr)
        return false;
    snap_point* old_origin = sketch_->get_OriginSnapPoint();
    snap_point* origin = nullptr;
    (void)api_run([&] {
        origin = under->copy_to_Feature(nullptr, sketch_);
        if (origin == nullptr)
            return;
        sketch_->set_SnapPointParameter(sketch_feature::origin_snap_point_parameter, origin, 0);
        sketch_->update_VertexDimensions();
    });
    plane_->clear_SnapPoints();
    if (origin == nullptr)
        return false;
    sketch_->set_ShowDisplayObjects(true);
    sketch_->select_VertexDimension(vertex_index_);
    sketch_variables_panel().set_origin_pick(false);
    sketch_variables_panel().enable_origin_pick(true);
    clear_hover();
    set_origin_pending(false);
    if (!picking_origin_) {
        // Drawing goes on from here: the plane offers every snap point
        // again and the rubber band follows the cursor.
        plane_->update_SnapPoints(every_snap_kind, sketch_);
        track(point);
        return true;
    }
    // The panel's pick on a finished sketch is a step of its own.
    record_delta_state_event();
    if (old_origin != nullptr) {
        ENTITY* owner = old_origin->entity();
        (void)api_run([&] { old_origin->detach(); });
        record_delete_attrib_event(old_origin, owner);
    }
    record_create_attrib_event(origin, nullptr);
    record_change_snap_point_event(sketch_, sketch_feature::origin_snap_point_parameter, old_origin, origin);
    sketch_variables_panel().fill_grid();
    end_changing_pick();
    return true;
}

// ---- the drawing ------------------------------------------------------------------------

void vm_qvl_sketch_tool::set_hover(const SPAposition& in_sketch)
{
    hover_sketch_ = in_sketch;
    hover_model_ = plane_ == nullptr ? in_sketch : in_sketch * plane_->get_SketchToModelTransform();
    hover_valid_ = true;
}

void vm_qvl_sketch_tool::clear_hover()
{
    hover_valid_ = false;
    hover_sketch_ = hover_model_ = SPAposition(0, 0, 0);
}

void vm_qvl_sketch_tool::show_drawing(bool on)
{
    drawing_->clear();
    move_drawing_to_view(drawing_.get(), drawn_in_, on ? view() : nullptr);
}

void vm_qvl_sketch_tool::refresh_drawing()
{
    SketchToolPicture picture;
    picture.hover_valid = hover_valid_;
    picture.hover_model = hover_model_;
    picture.hover_sketch = hover_sketch_;
    if (mode_ == mode_drawing && sketch_ != nullptr) {
        SPAposition at;
        std::string text;
        if (sketch_->get_VertexLabel(vertex_index_, at, text)) {
            picture.label = text;
            picture.label_at = at;
        }
    }
    drawing_->show(std::move(picture));
}
