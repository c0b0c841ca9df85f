/*
 * Lays construction lines on a sketch plane. The first click takes the plane from a flat face;
 * after that a click runs the command of line_kind_, and menu commands enter the same run_command
 * without a position. From there a line goes through a snap point, joins two of them, is projected
 * from another line or edge, or comes from the picked entity's own menu command. These paths share
 * plane_, the hovered snap point and the pending first point, which Activate and Deactivate reset.
 */
#include "tools/construction_line_tool.h"

#include <cmath>
#include <numbers>

#include "display/entity_display_interface.h"
#include "model/design/feature.h"
#include "model/objects/mapping_attribs.h"
#include "model/framework/context_menu.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/neighbours/panels_neighbour.h"
#include "model/neighbours/shell_neighbour.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "options/options_holder.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/modeling/topology_walk.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "platform/services/command_ids.h"
#include "platform/services/messages.h"
#include "platform/services/string_table.h"
#include "platform/vm/camera/camera.h"
#include "platform/vm/view/view_interface.h"
#include "sketch/construction_entity.h"
#include "sketch/projected_lines.h"
#include "sketch/construction_line_dialogs.h"
#include "sketch/construction_line.h"
#include "sketch/derived_lines.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point.h"
#include "sketch/snap_types.h"
#include "tools/construction_line_tool_drawing.h"
#include "tools/single_pick.h"
#include "tools/tool_manager.h"
#include "tools/view_placed_drawing.h"

namespace ids = services::ids;

namespace {

constexpr int prompt_select_sketch = 61591;
constexpr int prompt_point_to_point = 41616;
constexpr int prompt_perpendicular = 41617;
constexpr int prompt_project_edge = 41618;
constexpr int prompt_delete = 41619;
// Display type of the model view, where positions lie on the plane itself.
constexpr int model_view_type = 3;
// The length horizontal and vertical lines keep (they are drawn infinite).
constexpr double axis_line_length = 10.0;

std::string text_of(int id, const char* fallback) { return services::find_string(id).value_or(fallback); }

// The angle is kept in degrees and turned into radians where the line is made. These values stand
// when there is no options sheet.
struct LineDefaults {
    double angle_degrees = 45.0;
    double length = 50.0;
};

LineDefaults designer_line_defaults()
{
    LineDefaults defaults;
    if (COptionsHolder::GetSheet() == nullptr)
        return defaults;
    const COptionsDesigner& designer = COptionsHolder::GetDesigner();
    defaults.angle_degrees = designer.m_dblSketchConsLineAngle;
    defaults.length = designer.m_dblSketchConsLineLength;
    return defaults;
}

// Follows plane, part and part manager; a null at any link gives null, so callers have to test the
// result.
history_manager* history_of(const sketch_plane* plane)
{
    const smpart* part = plane == nullptr ? nullptr : plane->get_SMPart();
    const smpart_manager* root = part == nullptr ? nullptr : part->get_SMPartManager();
    return root == nullptr ? nullptr : root->get_HistoryManager();
}

// Without a part or its manager no kind is filtered out.
int snap_filter_of(const sketch_plane& plane)
{
    const smpart* part = plane.get_SMPart();
    const smpart_manager* root = part != nullptr ? part->get_SMPartManager() : nullptr;
    return root != nullptr ? root->get_SnapTypes() : snap_every_kind;
}

// The ray of a view pixel meets the plane through origin with normal; false
// for a ray parallel to it.
bool ray_meets(IVMView& view, ToolPoint point, const SPAposition& origin, const SPAvector& normal, SPAposition& met)
{
    const vm_ray ray = view.GetPickRay(point.x, point.y);
    const SPAvector direction(ray.direction.x, ray.direction.y, ray.direction.z);
    // The % of two vectors is their dot product: how far the ray moves along the normal per unit
    // of its parameter. Near zero the division below would have no usable result.
    const double along = direction % normal;
    if (std::fabs(along) < 1e-12)
        return false;
    const SPAposition start(ray.origin.x, ray.origin.y, ray.origin.z);
    // The height to cover divided by the height gained per unit gives the ray's parameter. From 10
    // above a plane with normal (0,0,1) and direction (0,0,-1) it is -10 / -1 = 10. A negative
    // parameter is accepted too, so a plane behind the ray's start is also met.
    met = start + (((origin - start) % normal) / along) * direction;
    return true;
}

}  // namespace

// Zero marks a kind with no command, line_kind_none among them; OnClick then leaves the click
// unhandled.
int vm_qvl_construction_line_tool::command_of(int kind)
{
    switch (kind) {
    case line_kind_angular:
        return ids::ID_ADD_ANGULAR_LINE;
    case line_kind_horizontal:
        return ids::ID_ADD_HORIZONTAL_LINE;
    case line_kind_vertical:
        return ids::ID_ADD_VERTICAL_LINE;
    case line_kind_point_to_point:
        return ids::ID_ADD_POINT_TO_POINT_LINE;
    case line_kind_perpendicular:
        return ids::ID_ADD_PERPENDICULAR_LINE;
    case line_kind_projected_edge:
        return ids::ID_ADD_PROJECT_EDGE_3D;
    case line_kind_offset:
        return ids::ID_ADD_OFFSET_CONSTRUCTION_LINE;
    case line_kind_delete:
        return ids::ID_DELETE_CONSTRUCTION_ENTITY;
    default:
        return 0;
    }
}

IVMView* vm_qvl_construction_line_tool::view() const
{
    ToolView* window = manager_ == nullptr ? nullptr : manager_->get_View();
    return window == nullptr ? nullptr : window->visualization_view();
}

// ---- activation and modes ---------------------------------------------------------

vm_qvl_construction_line_tool::vm_qvl_construction_line_tool() : drawing_(vm_make<ConstructionLineToolDrawing>()) {}

// The view may be gone already: the band stays with whatever holds it.
vm_qvl_construction_line_tool::~vm_qvl_construction_line_tool() = default;

void vm_qvl_construction_line_tool::show_drawing(bool on)
{
    // A pending line does not outlive a switch in either direction. With on false the target view
    // is null.
    drawing_->clear_PendingLine();
    move_drawing_to_view(drawing_.get(), drawn_in_, on ? view() : nullptr);
}

void vm_qvl_construction_line_tool::update_pending_line(ToolPoint point)
{
    SPAposition from, in_sketch;
    // The band needs a pending first point with a model position and a cursor whose ray meets the
    // plane. If one of these fails, the band is cleared rather than left at its last place.
    if (!first_point_set_ || first_point_ == nullptr || plane_ == nullptr || !first_point_->get_ModelPosition(from) ||
        !position_on_plane(point, in_sketch)) {
        drawing_->clear_PendingLine();
        return;
    }
    // The band ends at the snap point the second click would take.
    SPAposition to = in_sketch * plane_->get_SketchToModelTransform();
    if (hovered_ != nullptr)
        (void)hovered_->get_ModelPosition(to);
    drawing_->set_PendingLine(from, to);
    if (manager_ != nullptr && manager_->get_View() != nullptr)
        manager_->get_View()->redraw();
}

void vm_qvl_construction_line_tool::Activate()
{
    show_drawing(true);
    // With no plane the next click has to pick one, and with no kind the clicks after that do
    // nothing until a kind is set.
    line_kind_ = line_kind_none;
    plane_ = nullptr;
    hovered_body_ = nullptr;
    hovered_ = nullptr;
    first_point_ = nullptr;
    first_point_set_ = false;
    panels_neighbour().show_part_manager_bar();
    if (manager_ != nullptr && manager_->get_View() != nullptr)
        manager_->get_View()->set_cursor(cursor_id);
}

void vm_qvl_construction_line_tool::Deactivate()
{
    show_drawing(false);
    unhighlight_body();
    panels_neighbour().show_part_manager_bar();
    hovered_ = nullptr;
    line_kind_ = line_kind_none;
    first_point_ = nullptr;
    first_point_set_ = false;
    // The plane's snap points and display objects are switched off while plane_ still points to
    // it; after the reset the tool has no way back to them.
    if (plane_ != nullptr) {
        plane_->clear_SnapPoints();
        plane_->set_ShowDisplayObjects(false);
        plane_ = nullptr;
    }
    if (single_pick_ != nullptr)
        single_pick_->Reset();
}

ENTITY* vm_qvl_construction_line_tool::current_plane() const { return plane_; }

void vm_qvl_construction_line_tool::set_current_plane(ENTITY* plane)
{
    // An entity of another class casts to null and leaves the tool without a plane, just as a null
    // argument does.
    ActivateSketchPlane(dynamic_cast<sketch_plane*>(plane), true);
}

void vm_qvl_construction_line_tool::set_StoredValue(int value)
{
    // A changed value drops a half-made point to point line; setting the same value again keeps
    // it.
    if (value != stored_value_) {
        first_point_ = nullptr;
        first_point_set_ = false;
    }
    stored_value_ = value;
}

void vm_qvl_construction_line_tool::ActivateSketchPlane(sketch_plane* plane, bool show)
{
    plane_ = plane;
    // With show false the plane is taken over without touching its display or its snap points.
    if (show && plane_ != nullptr) {
        plane_->set_ShowDisplayObjects(true);
        // Points of every kind are asked for here; the user's choice of kinds is applied later,
        // when snap_point_at searches.
        plane_->update_SnapPoints(snap_every_kind, nullptr);
    }
}

// ---- positions and snap points ------------------------------------------------------

bool vm_qvl_construction_line_tool::position_on_plane(ToolPoint point, SPAposition& in_sketch) const
{
    IVMView* v = view();
    if (v == nullptr || plane_ == nullptr)
        return false;
    // A view that is not null already implies a manager and a window, so neither is tested again.
    ToolView* window = manager_->get_View();
    // In the model view the plane can lie anywhere, so its origin and normal are carried into
    // model space, the ray is met there and the result is carried back. In the other views the ray
    // is met with z = 0 directly and the result is already in sketch coordinates.
    if (window->display_type() == model_view_type) {
        const SPAtransf to_model = plane_->get_SketchToModelTransform();
        SPAposition met;
        if (!ray_meets(*v, point, SPAposition(0, 0, 0) * to_model, SPAvector(0, 0, 1) * to_model, met))
            return false;
        in_sketch = met * plane_->get_ModelToSketchTransform();
        return true;
    }
    return ray_meets(*v, point, SPAposition(0, 0, 0), SPAvector(0, 0, 1), in_sketch);
}

snap_point* vm_qvl_construction_line_tool::snap_point_at(const ToolPoint* at) const
{
    if (plane_ == nullptr)
        return nullptr;
    // From a menu there is no position: the plane's origin stands in.
    SPAposition in_sketch(0, 0, 0);
    if (at != nullptr && !position_on_plane(*at, in_sketch))
        return nullptr;
    snap_point* found = nullptr;
    // Only the kinds switched on in the part manager take part in the search, and null goes back
    // when none is found.
    if (!plane_->find_nearest_SnapPoint(in_sketch, found, snap_filter_of(*plane_)))
        return nullptr;
    return found;
}

void vm_qvl_construction_line_tool::hover(snap_point* point) { hovered_ = point; }

void vm_qvl_construction_line_tool::unhighlight_body()
{
    // A null hovered_body_ means there is nothing to undo, so this can be called repeatedly.
    if (hovered_body_ == nullptr)
        return;
    ENTITY_LIST bodies;
    bodies.add(hovered_body_);
    shell_neighbour().highlight_entities(bodies, false);
    hovered_body_ = nullptr;
}

// ---- events ------------------------------------------------------------------------------

bool vm_qvl_construction_line_tool::OnMouseMove(ToolPoint point)
{
    // Before a plane is chosen, moving the mouse previews the body under the cursor. The last
    // highlight goes first, so the tool keeps no more than one body lit.
    if (plane_ == nullptr) {
        unhighlight_body();
        ENTITY* picked = manager_ == nullptr ? nullptr : manager_->get_PickedEntity();
        if (picked != nullptr && is_FACE(picked) && is_PLANE(static_cast<FACE*>(picked)->geometry()) &&
            find_picked_feature(picked) != nullptr) {
            hovered_body_ = owning_body(static_cast<FACE*>(picked));
            if (hovered_body_ != nullptr) {
                ENTITY_LIST bodies;
                bodies.add(hovered_body_);
                shell_neighbour().highlight_entities(bodies, true);
            }
        }
        return false;
    }
    // The snap point has to be found before the band is updated, because the band ends at
    // hovered_.
    hover(snap_point_at(&point));
    update_pending_line(point);
    return false;
}

bool vm_qvl_construction_line_tool::pick_plane()
{
    unhighlight_body();
    ENTITY* picked = manager_ == nullptr ? nullptr : manager_->get_PickedEntity();
    if (picked == nullptr || !is_FACE(picked) || !is_PLANE(static_cast<FACE*>(picked)->geometry()))
        return false;
    // The way from the face to the plane runs through the feature that owns it. If the face has no
    // feature, or the feature no sketch plane, the click is not used and the tool goes on waiting
    // for a plane.
    auto* owner = dynamic_cast<feature*>(find_picked_feature(picked));
    auto* plane = owner == nullptr ? nullptr : dynamic_cast<sketch_plane*>(owner->get_SketchPlane());
    if (plane == nullptr)
        return false;
    hovered_body_ = owning_body(static_cast<FACE*>(picked));
    ActivateSketchPlane(plane, true);
    shell_neighbour().redraw_active_view();
    return true;
}

bool vm_qvl_construction_line_tool::OnClick(ToolPoint point)
{
    // This click only chooses the plane; it places no line even if a kind is already set.
    if (plane_ == nullptr)
        return pick_plane();
    // These kinds work on something that already exists, so a click on empty space is left
    // unhandled.
    const bool needs_pick = line_kind_ == line_kind_perpendicular || line_kind_ == line_kind_offset ||
                            line_kind_ == line_kind_delete || line_kind_ == line_kind_projected_edge;
    if (needs_pick && manager_->get_PickedDisplayObject() == nullptr && manager_->get_PickedEntity() == nullptr)
        return false;
    // The command may rebuild the plane's snap points, and hovered_ is a bare pointer to one of
    // them. The next mouse move finds it anew.
    hovered_ = nullptr;
    const int command = command_of(line_kind_);
    if (command == 0)
        return false;
    // The result is not looked at: once a command has been run the click counts as handled, even
    // if no line came of it.
    run_command(command, &point);
    shell_neighbour().redraw_active_view();
    return true;
}

bool vm_qvl_construction_line_tool::OnCommand(int id)
{
    // Other ids have to be turned away here, because run_command's default branch would treat them
    // as commands on a picked line.
    if (id != ids::ID_ADD_ANGULAR_LINE && id != ids::ID_ADD_HORIZONTAL_LINE && id != ids::ID_ADD_VERTICAL_LINE &&
        id != ids::ID_ADD_POINT_TO_POINT_LINE && id != ids::ID_ADD_PERPENDICULAR_LINE &&
        id != ids::ID_ADD_PROJECT_EDGE_3D && id != ids::ID_ADD_OFFSET_CONSTRUCTION_LINE &&
        id != ids::ID_DELETE_CONSTRUCTION_ENTITY)
        return false;
    // Without a position the snap point nearest the plane's origin is used. An edge cannot be
    // projected this way, as its pick needs a point on the screen.
    run_command(id, nullptr);
    return true;
}

bool vm_qvl_construction_line_tool::GetPrompt(ToolPoint, std::string& text)
{
    if (plane_ == nullptr) {
        text = text_of(prompt_select_sketch, "Select Sketch");
        return true;
    }
    switch (line_kind_) {
    case line_kind_point_to_point:
        text = text_of(prompt_point_to_point, "Create Point to Point Line");
        break;
    case line_kind_perpendicular:
        text = text_of(prompt_perpendicular, "Create Perpendicular Line");
        break;
    case line_kind_projected_edge:
        text = text_of(prompt_project_edge, "Create Project Edge");
        break;
    case line_kind_delete:
        text = text_of(prompt_delete, "Delete Line");
        break;
    // Kinds without a prompt of their own leave the caller's text as it was.
    default:
        break;
    }
    return true;
}

// ---- commands ------------------------------------------------------------------------------

bool vm_qvl_construction_line_tool::run_command(int id, const ToolPoint* at)
{
    // This one test serves the branches below, which use plane_ without checking it again.
    if (plane_ == nullptr)
        return false;
    switch (id) {
    case ids::ID_ADD_ANGULAR_LINE:
    case ids::ID_ADD_HORIZONTAL_LINE:
    case ids::ID_ADD_VERTICAL_LINE:
        return add_line_through_snap_point(id, at);
    case ids::ID_ADD_POINT_TO_POINT_LINE:
        return add_point_to_point_line(at);
    case ids::ID_ADD_PROJECT_EDGE_3D:
        return add_projection(at);
    // Perpendicular, offset and delete end up here, since all three start from a picked
    // construction entity.
    default:
        return from_picked_line(id, at);
    }
}

bool vm_qvl_construction_line_tool::add_line_through_snap_point(int id, const ToolPoint* at)
{
    snap_point* through = snap_point_at(at);
    if (through == nullptr)
        return false;
    // Read before the line is made; the snap points are refreshed at the end only if they were
    // active at this moment.
    const bool snap_points_active = plane_->get_SnapPointsActive();
    // The edit below may end with the tool deactivated and plane_ null, so the later steps work
    // with this copy.
    sketch_plane* plane = plane_;
    angular_line* made = nullptr;
    const outcome result = api_run([&] {
        record_delta_state_event();
        // Horizontal and vertical lines take fixed angles of 0 and pi / 2. The angular one starts
        // from the defaults: 45 degrees become 45 * pi / 180, about 0.785 radians.
        if (id == ids::ID_ADD_HORIZONTAL_LINE)
            made = new angular_line(plane, true, 0.0, axis_line_length);
        else if (id == ids::ID_ADD_VERTICAL_LINE)
            made = new angular_line(plane, true, std::numbers::pi / 2.0, axis_line_length);
        else {
            const LineDefaults defaults = designer_line_defaults();
            made = new angular_line(plane, false, defaults.angle_degrees * std::numbers::pi / 180.0, defaults.length);
        }
        // The line passes through the snap point: a copy bound to the line.
        through->copy_to_Feature(made, plane);
        record_create_entity_event(made);
        // The placement is worked out last, when the line has the snap point it passes through.
        made->regenerate_placement();
    });
    // The block can fail after made was assigned, so a pointer alone does not prove success.
    if (!result.ok() || made == nullptr)
        return false;
    hovered_ = nullptr;
    if (id != ids::ID_ADD_ANGULAR_LINE) {
        made->set_ShowDisplayObjects(true);
    } else {
        // Redrawn first, so that the new line can be seen while its values are being edited. After
        // a cancel made is not used again, because its creation has been taken back.
        shell_neighbour().redraw_active_view();
        if (!made->edit(0)) {
            // Cancelled: the creation goes and leaves nothing to redo; the
            // tool carries on with angular lines on the same plane.
            if (history_manager* history = history_of(plane))
                (void)history->take_back_last_group();
            if (manager_ != nullptr && !manager_->IsToolActive(tool_construction_line))
                manager_->ActivateTool(tool_construction_line, true);
            // Activating the tool resets the kind and the plane, so both are set only after that
            // call.
            line_kind_ = line_kind_angular;
            ActivateSketchPlane(plane, true);
        }
    }
    // plane_ is tested again because the edit may have left the tool without one.
    if (snap_points_active && plane_ != nullptr)
        plane_->update_SnapPoints(snap_every_kind, nullptr);
    refresh_part_manager_bar();
    return true;
}

bool vm_qvl_construction_line_tool::add_point_to_point_line(const ToolPoint* at)
{
    snap_point* picked = snap_point_at(at);
    if (picked == nullptr)
        return false;
    // The first call only remembers its snap point and reports success; the second call makes the
    // line.
    if (!first_point_set_) {
        first_point_ = picked;
        first_point_set_ = true;
        shell_neighbour().redraw_active_view();
        return true;
    }
    // The pending state is cleared before anything can fail, so after an error, or the same point
    // picked twice, the next click starts a new line.
    first_point_set_ = false;
    drawing_->clear_PendingLine();
    snap_point* first = first_point_;
    first_point_ = nullptr;
    // One snap point used twice would give a line without length or direction.
    if (first == nullptr || first == picked)
        return false;
    const bool snap_points_active = plane_->get_SnapPointsActive();
    sketch_plane* plane = plane_;
    construction_line_2points* made = nullptr;
    const outcome result = api_run([&] {
        record_delta_state_event();
        made = new construction_line_2points(plane);
        picked->copy_to_Feature(made, plane);
        first->copy_to_Feature(made, plane);
        record_create_entity_event(made);
        made->regenerate_placement();
    });
    if (!result.ok() || made == nullptr)
        return false;
    made->set_ShowDisplayObjects(true);
    if (snap_points_active)
        plane_->update_SnapPoints(snap_every_kind, nullptr);
    refresh_part_manager_bar();
    return true;
}

bool vm_qvl_construction_line_tool::ask_projection(int& projection) const
{
    // True tells the caller to go on, with projection 0 where no question is asked. A cancelled
    // dialog and an unavailable one both give false, and then nothing is made.
    projection = 0;
    ToolView* window = manager_ == nullptr ? nullptr : manager_->get_View();
    // Only a 3D view has directions to choose among.
    if (window == nullptr || window->display_type() != model_view_type)
        return true;
    const construction_dialog_answer answer = construction_line_dialogs().choose_edge_projection(projection);
    if (answer == construction_dialog_answer::not_available)
        services::message_box("The Project Edge 3D dialog is not available in this version.");
    return answer == construction_dialog_answer::confirmed;
}

bool vm_qvl_construction_line_tool::add_projection(const ToolPoint* at)
{
    ToolView* window = manager_ == nullptr ? nullptr : manager_->get_View();
    const int view_type = window == nullptr ? model_view_type : window->display_type();
    projected_line* made = nullptr;
    // A construction line of another plane.
    EntityDisplayObject* object = manager_ == nullptr ? nullptr : manager_->get_PickedDisplayObject();
    auto* source_line = dynamic_cast<construction_line*>(object == nullptr ? nullptr : object->get_Entity());
    // A line of the tool's own plane is not projected onto itself; it falls through to the edge
    // pick below.
    if (source_line != nullptr && source_line->get_SketchPlane() != plane_) {
        int projection = 0;
        if (!ask_projection(projection))
            return false;
        // Recorded only once the projection is settled, so a cancelled dialog records nothing.
        record_delta_state_event();
        (void)api_run([&] { made = new projected_construction_line(plane_, view_type, projection, source_line); });
    } else {
        // The edge is picked afresh at the cursor, so a menu command without a position ends here.
        if (single_pick_ == nullptr || at == nullptr)
            return false;
        single_pick_->Pick(*at, code_plain_edge, 8);
        ENTITY* picked = single_pick_->get_PickedEntity();
        if (picked == nullptr)
            return false;
        // An edge with a map is projected through its edge reference; one without is reduced to
        // two fixed positions in the next branch.
        if (const edgemap* map = find_edgemap(picked)) {
            int projection = 0;
            if (!ask_projection(projection))
                return false;
            record_delta_state_event();
            projected_edge* edge_line = nullptr;
            if (api_qvl_create_projected_edge(plane_, view_type, projection, map->get_EdgeReference(), &edge_line).ok())
                made = edge_line;
        } else if (auto* edge = dynamic_cast<EDGE*>(picked)) {
            // A body's own edge without a map keeps its positions as they are.
            const SPAtransf body = get_owner_body_transf(edge);
            // The edge's geometry is in the body's own space, and the body's transform brings it
            // into the model.
            SPAposition first, second;
            if (dynamic_cast<const STRAIGHT*>(edge->geometry()) != nullptr) {
                first = edge->start_pos() * body;
                second = edge->end_pos() * body;
            } else if (const auto* arc = dynamic_cast<const ELLIPSE*>(edge->geometry())) {
                // A circle or ellipse contributes its centre, given as both positions: one centred
                // at (5,0,0) passes (5,0,0) twice. Curves other than these and straight lines are
                // refused.
                first = second = arc->centre() * body;
            } else {
                return false;
            }
            record_delta_state_event();
            (void)api_run([&] { made = new projected_positions(plane_, view_type, 0, first, second); });
        } else {
            return false;
        }
    }
    // The calls above do not report failure on their own; a null made stands for it.
    if (made == nullptr)
        return false;
    (void)api_run([&] {
        // The placement comes first, as the display is built from it.
        made->regenerate_placement();
        made->update_display();
    });
    record_create_entity_event(made);
    plane_->update_display();
    return true;
}

bool vm_qvl_construction_line_tool::from_picked_line(int id, const ToolPoint* at)
{
    EntityDisplayObject* object = manager_ == nullptr ? nullptr : manager_->get_PickedDisplayObject();
    ENTITY* owner = object == nullptr ? nullptr : object->get_Entity();
    if (owner == nullptr || !is_construction_entity(owner))
        return false;
    auto* entity = dynamic_cast<construction_entity*>(owner);
    if (entity == nullptr)
        return false;
    if (id == ids::ID_DELETE_CONSTRUCTION_ENTITY) {
        // The erase and the snap point update that follows may take the pending first point away,
        // so a half-made line is given up.
        first_point_ = nullptr;
        first_point_set_ = false;
    } else {
        // Offset and perpendicular need a line to start from, while delete takes any construction
        // entity.
        auto* line = dynamic_cast<construction_line*>(owner);
        if (line == nullptr)
            return false;
        line->set_Highlighted(false);
    }
    // The entity's own menu command does the work in one undo group: the
    // erase of it and its dependents after the user confirms, or the offset
    // or perpendicular line, the anchor of a perpendicular one being the
    // end or mid point nearest the cursor on the screen.
    context_pick pick;
    IVMView* v = view();
    if (at != nullptr && v != nullptr) {
        // The cursor goes through the same projection as the model positions below, so that both
        // are in one coordinate system and distances between them can be compared. Depth is
        // dropped by setting z to 0.
        const vm_view_point cursor = v->project_to_view(v->GetPickRay(at->x, at->y).origin);
        pick.in_view = SPAposition(cursor.x, cursor.y, 0.0);
        // The view is captured as a bare pointer, so pick must not be used after the view is gone;
        // here it serves just the one call below.
        pick.to_view = [v](const SPAposition& model, SPAposition& in_view) {
            const vm_view_point seen = v->project_to_view(vm_vec3{model.x(), model.y(), model.z()});
            in_view = SPAposition(seen.x, seen.y, 0.0);
            return true;
        };
    }
    // The entity's menu names its erase by a command of its own.
    entity->on_context_menu_command_at(
        pick, nullptr, id == ids::ID_DELETE_CONSTRUCTION_ENTITY ? delete_construction_entity_command : id);
    // The command can ask the user something first, so plane_ is tested again rather than taken as
    // unchanged.
    if (plane_ != nullptr) {
        plane_->update_display();
        plane_->update_SnapPoints(snap_every_kind, nullptr);
    }
    // The last pick may refer to an entity that has just been erased, so it is not kept.
    if (single_pick_ != nullptr)
        single_pick_->Reset();
    refresh_part_manager_bar();
    return true;
}
