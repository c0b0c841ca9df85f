/*
 * Runs the drawing of a sketch from the create command to a closed outline, either a rectangle
 * placed in one go or a freeform profile clicked vertex by vertex. A command fills the settings,
 * begin_sketch picks the target, start_sketch builds part, plane and sketch,
 * place_initial_vertices seeds the vertices, and finish_sketch closes the wire and ends the tool's
 * work. Mouse events reach the same state through track and take_vertex. While a freeform sketch
 * is drawn, vertex_index_ counts the fixed vertices and the vertex at that index is the rubber
 * band, so the sketch holds vertex_index_ + 1 vertices. Model changes run inside api_run, and
 * start_marker_ remembers where the history stood so that discard_sketch can take an unfinished
 * sketch back.
 */
#include "tools/sketch_tool.h"

#include <cmath>

#include "dimensions/systems/coordinate_system3d.h"
#include "dimensions/systems/system_create_operations.h"
#include "model/history/event_qvl.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/groups/group.h"
#include "model/groups/group_manager.h"
#include "model/neighbours/regeneration_neighbour.h"
#include "model/neighbours/shell_neighbour.h"
#include "model/objects/flat_object.h"
#include "platform/kernel/topology/edge.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "options/options_holder.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/services/command_ids.h"
#include "platform/services/messages.h"
#include "platform/services/string_table.h"
#include "platform/vm/camera/camera.h"
#include "platform/vm/view/view_interface.h"
#include "sketch/construction_line.h"
#include "sketch/derived_lines.h"
#include "sketch/sketch_create_operations.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"
#include "sketch/sketch_vertex_dimensions.h"
#include "tools/coordinate_system_tool.h"
#include "features/display_switches.h"
#include "tools/single_pick.h"
#include "tools/sketch_tool_drawing.h"
#include "tools/sketch_tool_seams.h"
#include "tools/tool_manager.h"

namespace ids = services::ids;

namespace {

constexpr int all_snap_kinds = 0xffff;
constexpr int string_select_sketch = 61591;
constexpr int string_select_origin = 61592;

// The model root of the active document; null without one.
smpart_manager* active_root()
{
    history_manager* history = get_active_history_manager();
    return history == nullptr ? nullptr : history->get_SMPartManager();
}

// The part regenerated through the application's regeneration, which also
// rebuilds what the windows show of it; the model's own pass where none is
// installed.
void regenerate_shown(smpart* part)
{
    if (NeighbourSlot<RegenerationNeighbour>::installed() != nullptr)
        regeneration_neighbour().regenerate_part(part);
    else
        regenerate_part(part);
}

// Closing distance in pixels for closes_profile; 5 serves when no general options are loaded.
int point_size()
{
    return COptionsHolder::HasGeneral() ? COptionsHolder::GetGeneral().GetPointSizeSlider() : 5;
}

}  // namespace

vm_qvl_sketch_tool::vm_qvl_sketch_tool() : drawing_(vm_make<SketchToolDrawing>()) {}

// The view may be gone already: the drawing stays with whatever holds it.
vm_qvl_sketch_tool::~vm_qvl_sketch_tool() = default;

// Null without a manager, without a window, or when the window has no visualization view, so
// callers test the result before projecting or casting rays.
IVMView* vm_qvl_sketch_tool::view() const
{
    ToolView* window = manager_ == nullptr ? nullptr : manager_->get_View();
    return window == nullptr ? nullptr : window->visualization_view();
}

// ---- activation ------------------------------------------------------------------

void vm_qvl_sketch_tool::Activate()
{
    if (manager_ != nullptr && manager_->get_View() != nullptr)
        manager_->get_View()->set_cursor(cursor_id);
    // The mode goes idle before discard_sketch runs, so that call just drops the pointers here and
    // takes nothing back from the history. Deactivate uses the opposite order.
    mode_ = mode_idle;
    vertex_index_ = 0;
    sketch_variables_panel().clear_grid();
    discard_sketch();
    sketch_variables_panel().show();
    picking_reference_vertex_ = picking_origin_ = origin_pending_ = false;
    clear_hover();
    show_drawing(true);
    // Only the sketch being drawn or picked on shows its widgets.
    (void)set_all_display_objects(false);
}

// The order matters: the plane's snap points are cleared while plane_ is still set, and
// discard_sketch runs before the mode goes idle because it reads the mode to tell whether an
// unfinished sketch has to be taken back.
void vm_qvl_sketch_tool::Deactivate()
{
    sketch_variables_panel().set_vertex_pick(false);
    sketch_variables_panel().set_origin_pick(false);
    // An origin pick left unfinished gives the toggle back.
    if (picking_origin_)
        sketch_variables_panel().enable_origin_pick(true);
    picking_reference_vertex_ = picking_origin_ = false;
    clear_hover();
    if (plane_ != nullptr && origin_pending_)
        plane_->clear_SnapPoints();
    // An unfinished sketch goes with its whole start.
    discard_sketch();
    set_origin_pending(false);
    mode_ = mode_idle;
    use_edge_line_ = false;
    show_drawing(false);
}

// Goes through tool_none to get a fresh activation. Activate leaves the mode idle, so callers set
// mode_ after this call, and begin_sketch carries the picked edge and flat across it in local
// variables.
void vm_qvl_sketch_tool::reactivate()
{
    if (manager_ == nullptr)
        return;
    manager_->ActivateTool(tool_none, true);
    manager_->ActivateTool(tool_sketch, true);
}

// ---- commands --------------------------------------------------------------------

bool vm_qvl_sketch_tool::OnCommand(int id)
{
    const bool handled = run_command(id);
    refresh_drawing();
    return handled;
}

// The result tells whether the command was consumed, not whether it succeeded: a cancelled dialog
// or a refused outline still answers true. Done and Undo answer false when no sketch is being
// drawn, which leaves them to other handlers.
bool vm_qvl_sketch_tool::run_command(int id)
{
    switch (id) {
    case ids::ID_CREATE_SKETCH:
        return create_sketch_command();
    case begin_sketch_command:
        return begin_sketch();
    case append_freeform_command:
        return append_freeform_at_picked_edge();
    case ids::ID_DONE:
        // Other tools have a "Done" of their own.
        if (mode_ != mode_drawing || sketch_ == nullptr)
            return false;
        // The rubber band is not counted: two fixed vertices and a third following the cursor
        // still give the message.
        if (vertex_index_ < 3)
            services::message_box("At least 3 points required");
        else
            finish_sketch();
        return true;
    case ids::ID_UNDO:
        if (mode_ != mode_drawing || sketch_ == nullptr)
            return false;
        return undo_last_vertex();
    default:
        return false;
    }
}

// Gathers the dialog's choices into the members that the later steps read, then either begins at
// once or waits for the sketch plane to be placed. The choices must be stored before
// define_sketch_plane, because the begin may arrive later as a separate command.
bool vm_qvl_sketch_tool::create_sketch_command()
{
    smpart_manager* root = active_root();
    // Without a document root or without a part in it, the sketch founds the first part.
    new_part_mode_ = root == nullptr || root->get_SMPart() == nullptr;
    CreateSketchChoices choices;
    const CreateSketchAnswer answer = create_sketch_dialog().run(choices, !new_part_mode_);
    if (answer == CreateSketchAnswer::not_available) {
        services::message_box("The Create New Sketch dialog is not available in this version.");
        return true;
    }
    if (answer != CreateSketchAnswer::ok)
        return true;
    // The first part of an empty model stands on the base plane; one beside
    // imported bodies or other parts is placed on them first.
    bool plane_definition = !new_part_mode_;
    bool over_import = false;
    if (new_part_mode_) {
        // Operations 0 and 1 attach to a picked edge, which an empty model cannot offer, so the
        // first part is forced to operation 2.
        choices.operation = 2;
        ENTITY_LIST imported, pipes;
        if (shell_neighbour().active_document_bodies(imported, pipes) && imported.count() > 0)
            plane_definition = over_import = true;
    } else if (choices.operation != 2) {
        // At an edge the picked flat gives the plane, so there is none to define.
        plane_definition = false;
    }
    keep_undo_group_ = false;
    thickness_ = choices.thickness;
    inner_radius_ = choices.inner_radius;
    material_ = choices.material;
    offset_lines_ = choices.offset_lines;
    point_count_ = 4;
    length_ = choices.length;
    width_ = choices.width;
    sketch_type_ = choices.sketch_type;
    operation_ = choices.operation;
    // Operation 0 alone leaves the base line; place_initial_vertices then insets the rectangle.
    on_base_line_ = operation_ != 0;
    tooling_from_dialog_ = true;
    use_tools_ = choices.use_tools;
    punch_name_ = choices.punch_name;
    punch_radius_ = choices.punch_radius;
    die_name_ = choices.die_name;
    die_width_ = choices.die_width;
    die_radius_ = choices.die_radius;
    die_angle_ = choices.die_angle;
    tool_version_ = choices.tool_version;
    punch_catalogue_ = choices.punch_catalogue;
    die_catalogue_ = choices.die_catalogue;
    // A system left by an earlier command that no part took over is removed before
    // define_sketch_plane may create another.
    drop_unused_coordinate_system();
    gap_ = angle_ = 0.0;
    flip_gap_ = flip_angle_ = false;
    if (plane_definition) {
        bool placing = false;
        if (!define_sketch_plane(!new_part_mode_ || over_import, placing))
            return true;
        // The coordinate system tool sends the begin when the plane is placed.
        if (placing)
            return true;
    }
    return begin_sketch();
}

// False means stop: cancelled, unavailable or failed. True with placing false lets the caller
// begin the sketch now; true with placing set means the coordinate system tool has taken over and
// the begin follows when it is done.
bool vm_qvl_sketch_tool::define_sketch_plane(bool run_dialog, bool& placing)
{
    placing = false;
    SketchPlaneChoices plane;
    if (run_dialog) {
        const CreateSketchAnswer answer = sketch_plane_definition_dialog().run(plane);
        if (answer == CreateSketchAnswer::not_available) {
            services::message_box("The Sketch Plane Definition dialog is not available in this version.");
            return false;
        }
        if (answer != CreateSketchAnswer::ok)
            return false;
    }
    switch (plane.type) {
    case SketchPlaneChoices::planar_parallel:
    case SketchPlaneChoices::on_three_vertices:
        gap_ = plane.gap;
        angle_ = 0.0;
        break;
    case SketchPlaneChoices::planar_angular:
        gap_ = plane.gap;
        angle_ = plane.angle_degrees;
        break;
    case SketchPlaneChoices::no_choice:
        // Nothing to place: the base plane serves.
        gap_ = angle_ = 0.0;
        flip_gap_ = flip_angle_ = false;
        return true;
    default:
        gap_ = angle_ = 0.0;
        return false;
    }
    if (!run_dialog || manager_ == nullptr)
        return true;
    // The new system has no owner yet. It stays in coordinate_system_ until start_sketch hands it
    // to a part, or until drop_unused_coordinate_system removes it.
    if (!dimensions::api_qvl_create_coordinate_system3d(nullptr, &coordinate_system_).ok() ||
        coordinate_system_ == nullptr) {
        coordinate_system_ = nullptr;
        services::message_box("The sketch plane's coordinate system could not be created.");
        return false;
    }
    auto* placer = dynamic_cast<IQVLCoordinateSystemTool*>(manager_->tool(tool_coordinate_system));
    if (placer == nullptr) {
        drop_unused_coordinate_system();
        services::message_box("Placing a sketch plane on model geometry is not available in this version.");
        return false;
    }
    // The activation resets the placer, so its settings follow it.
    manager_->ActivateTool(tool_coordinate_system, true);
    placer->set_Mode(plane.type);
    placer->set_Gap(gap_);
    placer->set_Angle(angle_);
    placer->set_CoordinateSystem(coordinate_system_);
    placer->set_Client(this);
    placing = true;
    return true;
}

// Loses the system only when it has no owner and is not lost already. One that belongs to a part
// is merely forgotten here, since the part erases it together with itself.
void vm_qvl_sketch_tool::drop_unused_coordinate_system()
{
    if (coordinate_system_ != nullptr && coordinate_system_->get_OwnerEntity() == nullptr &&
        !coordinate_system_->is_lost())
        (void)api_run([&] { coordinate_system_->lose(); });
    coordinate_system_ = nullptr;
}

// The comparison keeps a late call about some other system from dropping the one now in use.
void vm_qvl_sketch_tool::abandon_Placement(dimensions::coordinate_system3d* system)
{
    if (system != nullptr && system == coordinate_system_)
        drop_unused_coordinate_system();
}

// Has three ways on: operations 0 and 1 without a picked edge switch to edge mode and wait for a
// click, a freeform sketch enters drawing mode with one rubber band vertex, and a rectangle is
// placed and finished within this call.
bool vm_qvl_sketch_tool::begin_sketch()
{
    picked_edge_ = nullptr;
    target_flat_ = nullptr;
    const bool at_edge = operation_ == 0 || operation_ == 1;
    // An edge picked before the command is used at once.
    if (at_edge && manager_ != nullptr) {
        picked_edge_ = manager_->get_PickedEdge();
        target_flat_ = manager_->get_PickedFlatObject();
    }
    // An edge without its flat, or a flat without its edge, counts as no pick: both are cleared so
    // that start_sketch cannot take half of a pair.
    if (at_edge && (picked_edge_ == nullptr || target_flat_ == nullptr)) {
        picked_edge_ = nullptr;
        target_flat_ = nullptr;
        reactivate();
        // Set after the reactivation, which ends in idle mode. OnClick sends the next click to
        // click_edge because of this value.
        mode_ = mode_edge;
        services::message_box(sketch_type_ == sketch_freeform ? services::load_string(41626)
                                                              : services::load_string(41625));
        sketch_variables_panel().show();
        return true;
    }
    if (sketch_type_ == sketch_freeform) {
        EDGE* edge = picked_edge_;
        flat_object* flat = target_flat_;
        reactivate();
        picked_edge_ = edge;
        target_flat_ = flat;
        mode_ = mode_drawing;
        if (!start_sketch())
            return true;
        place_initial_vertices();
        if (new_part_mode_ && coordinate_system_ == nullptr && target_flat_ == nullptr)
            if (IVMView* v = view()) {
                // A fixed framing of the base plane for the first part.
                v->get_Camera()->set_PositionTargetUp({50, 50, 100}, {50, 50, 0}, {0, 1, 0});
                vm_box box;
                box.low = {-20, -20, 0};
                box.high = {110, 110, 0};
                v->FitToBox(box);
            }
    } else {
        // A rectangle needs no drawing mode: its four corners are known, and finish_sketch demands
        // that mode of freeform sketches only.
        if (!start_sketch())
            return true;
        place_initial_vertices();
        finish_sketch();
    }
    sketch_variables_panel().show();
    return true;
}

// ---- starting, finishing, discarding ------------------------------------------------

void vm_qvl_sketch_tool::abandon_start(const std::string& why)
{
    // A marker with nothing after it would make an empty undo step.
    if (history_manager* history = get_active_history_manager();
        history != nullptr && start_marker_ != nullptr && history->get_LastAddedUndoEvent() == start_marker_) {
        history->remove_UndoEvent(start_marker_);
        history->erase_UndoEvent(start_marker_);
    }
    start_marker_ = nullptr;
    sketch_ = nullptr;
    plane_ = nullptr;
    part_ = nullptr;
    mode_ = mode_idle;
    services::message_box(why);
}

// Builds what a sketch stands on in order of dependence: part, plane, axis lines, then the sketch
// itself, recording each creation for undo once the entity exists. The members sketch_ and plane_
// are set only at the end, so a failure on the way leaves no half-built sketch for the mouse
// events to work on.
bool vm_qvl_sketch_tool::start_sketch()
{
    discard_sketch();
    plane_ = nullptr;
    part_ = nullptr;
    if (target_flat_ != nullptr)
        return start_appended_sketch();
    smpart_manager* root = active_root();
    history_manager* history = get_active_history_manager();
    if (root == nullptr || history == nullptr) {
        mode_ = mode_idle;
        services::message_box("A sketch needs an open document.");
        return false;
    }
    record_delta_state_event();
    // The marker is fetched before anything else is recorded, since it is simply the last event
    // added. discard_sketch later takes the history back through it.
    start_marker_ = history->get_LastAddedUndoEvent();

    smpart* part = nullptr;
    // A thickness or radius that makes no sheet is refused with the value named.
    if (const outcome made = api_qvl_create_smpart(root, &part, thickness_, inner_radius_, material_);
        !made.ok() || part == nullptr) {
        abandon_start("The sketch's part could not be created" +
                      (made.message().empty() ? std::string(".") : ": " + made.message()));
        return false;
    }
    part_ = part;
    record_create_entity_event(part);
    if (coordinate_system_ != nullptr) {
        // The part stands in the frame placed on the model's geometry, at
        // the gap and angle of the Sketch Plane Definition. The part owns
        // the system: it detaches, attaches and erases it with itself, so
        // the part's own creation event covers it (a second event would
        // erase it twice when the redo list is emptied).
        (void)api_run([&] {
            coordinate_system_->set_OwnerEntity(part);
            part->set_PartCoordinateSystem3D(coordinate_system_);
            part->set_Gap(gap_);
            part->set_Angle(angle_);
            part->set_FlipGap(flip_gap_);
            part->set_FlipAngle(flip_angle_);
        });
        // The model owns it now.
        coordinate_system_ = nullptr;
    }
    regenerate_shown(part);
    if (use_tools_)
        apply_dialog_tooling(part);

    sketch_plane* plane = nullptr;
    if (!api_qvl_create_sketch_plane(part, {}, {}, 0, &plane).ok() || plane == nullptr) {
        abandon_start("The sketch plane could not be created.");
        return false;
    }
    record_create_entity_event(plane);
    if (COptionsHolder::HasGeneral()) {
        const COptionsDesigner& designer = COptionsHolder::GetDesigner();
        (void)api_run([&] {
            plane->set_GridSpacingX(designer.m_dblSketchGrid);
            plane->set_GridSpacingY(designer.m_dblSketchGrid);
            plane->set_SnapSpacingX(designer.m_dblSketchSnap);
            plane->set_SnapSpacingY(designer.m_dblSketchSnap);
        });
    }
    // The plane's x and y axes as infinite lines.
    construction_line* axes[2] = {nullptr, nullptr};
    // The lines are infinite, so these ends give just the direction from the origin: the first
    // along x, the second along y.
    const SPAposition ends[2] = {{10, 0, 0}, {0, 10, 0}};
    for (int i = 0; i < 2; ++i) {
        (void)api_run([&] {
            axes[i] = new construction_line(plane, true);
            axes[i]->set_StartPosition({0, 0, 0});
            axes[i]->set_EndPosition(ends[i]);
        });
        if (axes[i] != nullptr)
            record_create_entity_event(axes[i]);
    }
    // Guide lines at the rectangle's measures: a length of 100 and a width of 50 give offsets of
    // -50 from the x axis and 100 from the y axis. They are aids, so one that fails is left out
    // and the start goes on.
    if ((sketch_type_ == sketch_rectangle || offset_lines_) && axes[0] != nullptr && axes[1] != nullptr) {
        offset_line* lines[2] = {nullptr, nullptr};
        if (api_qvl_create_offset_line(axes[0], -width_, &lines[0]).ok() && lines[0] != nullptr)
            record_create_entity_event(lines[0]);
        if (api_qvl_create_offset_line(axes[1], length_, &lines[1]).ok() && lines[1] != nullptr)
            record_create_entity_event(lines[1]);
    }
    // The active window shows the new part (a window shows only the parts
    // it views).
    add_part_to_active_view(part);

    sketch_feature* sketch = nullptr;
    if (!api_qvl_create_sketch_feature(part, plane, &sketch).ok() || sketch == nullptr) {
        abandon_start("The sketch could not be created.");
        return false;
    }
    record_create_entity_event(sketch);
    // The part's regeneration passes over the sketch until it is closed.
    (void)api_run([&] { sketch->set_SuppressedBit(true); });
    (void)api_run([&] {
        if (flat_object* flat = sketch->get_FlatObject())
            flat->regenerate_begin();
        sketch->regenerate_begin();
        sketch->regenerate_end();
        plane->regenerate_begin();
        plane->regenerate_end();
    });
    // From here on the start counts as successful, and track, take_vertex and finish_sketch can
    // work on these pointers.
    sketch_ = sketch;
    plane_ = plane;
    sketch_variables_panel().set_sketch(sketch);
    return true;
}

// Seeds the sketch with its first vertices. Freeform starts with none fixed and a count of 1, the
// rubber band; a rectangle gets its corners fixed and has no rubber band.
void vm_qvl_sketch_tool::place_initial_vertices()
{
    if (sketch_ == nullptr || plane_ == nullptr)
        return;
    // At a flat's edge only the ends and vertices are offered.
    constexpr int edge_snap_kinds = 69;
    plane_->update_SnapPoints(target_flat_ != nullptr ? edge_snap_kinds : all_snap_kinds, sketch_);
    if (sketch_type_ == sketch_freeform) {
        (void)api_run([&] {
            sketch_->reset_Vertices();
            vertex_index_ = 0;
            sketch_->set_VertexCount(1);
            sketch_->allocate_DisplayPoints(1);
            sketch_->create_VertexDimensions(1);
        });
        sketch_variables_panel().set_sketch(sketch_);
        sketch_->set_ShowDisplayObjects(true);
        sketch_->select_VertexDimension(0);
        (void)vertices_from_edge_line();
        return;
    }
    // A picked edge overrides the length from the dialog, so the rectangle fits the edge it stands
    // on; the width still comes from the dialog.
    const double a = picked_edge_ != nullptr ? picked_edge_->length() : length_;
    const double b = width_;
    // Off the base line the rectangle stands inside the edge.
    const SPAposition on_line[4] = {{0, 0, 0}, {a, 0, 0}, {a, b, 0}, {0, b, 0}};
    // With a = 100 and b = 50 the corners are (10, 5), (90, 5), (90, 55) and (10, 55): a tenth of
    // the length is left free at either end and the whole shape moves up by a tenth of the width,
    // keeping its height of 50.
    const SPAposition inset[4] = {
        {0.1 * a, 0.1 * b, 0}, {0.9 * a, 0.1 * b, 0}, {0.9 * a, 1.1 * b, 0}, {0.1 * a, 1.1 * b, 0}};
    const SPAposition* corners = on_base_line_ ? on_line : inset;
    (void)api_run([&] {
        sketch_->reset_Vertices();
        // Every corner counts as fixed, which satisfies the three-vertex minimum in finish_sketch
        // and makes the vertex count it sets there equal to the one set here.
        vertex_index_ = point_count_;
        sketch_->set_VertexCount(point_count_);
        sketch_->allocate_DisplayPoints(point_count_);
        sketch_->create_VertexDimensions(point_count_);
        // Bounded by the corner table as well as by point_count_, so a larger count cannot read
        // past the four corners.
        for (int i = 0; i < 4 && i < point_count_; ++i)
            sketch_->move_Vertex(i, corners[i], false, false, false, all_snap_kinds);
    });
}

// Closes the outline and hands the sketch to the model. It first removes the rubber band and tries
// to build the wire; a refusal restores the drawing state and returns false. After success it
// groups the entities, regenerates the part and ends the tool's work. Fewer than three fixed
// vertices return false without a message.
bool vm_qvl_sketch_tool::finish_sketch()
{
    if (sketch_ == nullptr || (mode_ != mode_drawing && sketch_type_ == sketch_freeform) || vertex_index_ < 3)
        return false;
    const bool freeform = sketch_type_ == sketch_freeform;
    // The segment back to the first vertex is checked before anything is changed, so a refusal
    // here needs no restoring.
    if (freeform && !sketch_->check_NewSegment(0, true)) {
        services::beep();
        return false;
    }
    sketch_->deselect_VertexDimensions();
    (void)api_run([&] {
        if (freeform)
            if (sketch_vertex_dimensions* rubber_band = sketch_->get_VertexDimensions(vertex_index_)) {
                // The rubber band's dimensions go together with its vertex: with four fixed
                // vertices the count drops from 5 to 4 below, and dimensions left at index 4 would
                // belong to no vertex.
                sketch_->remove_VertexDimensions(rubber_band);
                rubber_band->lose();
            }
        sketch_->set_SuppressedBit(false);
        sketch_->set_VertexCount(vertex_index_);
        sketch_->allocate_DisplayPoints(vertex_index_);
    });
    smpart_manager* root = active_root();
    // Freeform vertices were placed by hand, so the user's snap settings apply; the rectangle's
    // computed corners may tie to snap points of every kind.
    const int snap_mask = freeform && root != nullptr ? root->get_SnapTypes() : all_snap_kinds;
    const outcome built = sketch_->rebuild_Wire(on_base_line_, true, true, true, snap_mask);
    if (!built.ok()) {
        // The outline is refused: drawing goes on with the rubber band back.
        (void)api_run([&] {
            // Mirrors the removal above: suppressed again, one vertex more than the fixed ones,
            // and dimensions for it. The mode was not touched, so the next mouse move carries on
            // the drawing.
            sketch_->set_SuppressedBit(true);
            sketch_->set_VertexCount(vertex_index_ + 1);
            sketch_->allocate_DisplayPoints(vertex_index_ + 1);
            sketch_->append_VertexDimensions();
        });
        services::beep();
        services::message_box("The sketch cannot be closed: " + built.message());
        return false;
    }
    sketch_variables_panel().set_sketch(sketch_);
    sketch_variables_panel().refresh_grid();
    sketch_->set_ShowDisplayObjects(true);
    // The pick may still hold or highlight a display object of the dimensions removed above.
    if (single_pick_ != nullptr)
        single_pick_->Reset();

    // An appended sketch joins the appended sketches; a new part's entities
    // gather in a group of their own.
    if (target_flat_ != nullptr) {
        join_appended_group(root);
    } else if (root != nullptr && root->get_GroupManager() != nullptr) {
        group* blank = nullptr;
        if (api_qvl_create_group(services::load_string(41684), &blank).ok() && blank != nullptr) {
            (void)api_run([&] { root->get_GroupManager()->add_SubGroup(blank); });
            record_create_entity_event(blank);
            ENTITY* previous = nullptr;
            // Moves one entity into the new group and records where it came from and what it
            // follows there, so the move can be undone and redone in place.
            auto move_in = [&](design_entity* entity) {
                if (entity == nullptr)
                    return;
                group* from = entity->get_GroupOwner();
                // Read before the move, because afterwards the old group no longer knows the
                // entity's predecessor.
                ENTITY* before = from == nullptr ? nullptr : from->get_PreviousFeature(entity);
                (void)api_run([&] { blank->add_Feature(entity); });
                record_move_entity_event(entity, from, before, blank, previous);
                previous = entity;
            };
            // Plane first, then its lines, then the sketch: each is recorded behind the one moved
            // before it, so the group lists the sketch after what it depends on.
            move_in(plane_);
            for (construction_entity* line : plane_->get_ConstructionEntities())
                move_in(line);
            move_in(sketch_);
        }
    }
    plane_->clear_SnapPoints();
    // The part is regenerated as the last step, as after every tool action,
    // so that undo and redo find the model as they leave it.
    if (part_ != nullptr)
        regenerate_shown(part_);
    sketch_->edit(0);
    sketch_variables_panel().enable_origin_pick(true);
    if (manager_ != nullptr && manager_->get_View() != nullptr)
        manager_->get_View()->redraw();
    // Comes last because it clears the sketch, plane and part pointers used up to this point.
    end_sketch();
    return true;
}

// The members are cleared before the tool is switched off. Deactivate calls discard_sketch, which
// would otherwise see a sketch in drawing mode and undo the one just finished.
void vm_qvl_sketch_tool::end_sketch()
{
    mode_ = mode_idle;
    target_flat_ = nullptr;
    picked_edge_ = nullptr;
    sketch_type_ = sketch_rectangle;
    sketch_ = nullptr;
    plane_ = nullptr;
    part_ = nullptr;
    start_marker_ = nullptr;
    vertex_index_ = 0;
    keep_undo_group_ = false;
    if (manager_ != nullptr) {
        manager_->ActivateTool(tool_none, true);
        manager_->SetText(false, "");
        if (new_part_mode_ && manager_->get_View() != nullptr)
            manager_->get_View()->zoom_extents();
    }
}

// Takes an unfinished sketch back out of the history; when idle or without a sketch it merely
// clears the pointers. The marker is copied and the members are cleared first, so none of them
// still points at an entity while the history removes it.
void vm_qvl_sketch_tool::discard_sketch()
{
    const bool drawing = sketch_ != nullptr && mode_ != mode_idle;
    event_qvl* marker = start_marker_;
    sketch_ = nullptr;
    plane_ = nullptr;
    part_ = nullptr;
    start_marker_ = nullptr;
    if (!drawing)
        return;
    mode_ = mode_idle;
    history_manager* history = get_active_history_manager();
    if (history == nullptr)
        return;
    // Undo back to the start's own marker: whatever was recorded on the
    // sketch after it (a vertex dimension from the panel) goes too, and
    // nothing recorded before the start.
    if (marker != nullptr)
        (void)history->take_back_through(marker);
    else
        (void)history->take_back_last_group();
}

// ---- drawing -----------------------------------------------------------------------

bool vm_qvl_sketch_tool::position_on_plane(ToolPoint point, double& x, double& y, double& z) const
{
    IVMView* v = view();
    if (v == nullptr || plane_ == nullptr)
        return false;
    const vm_ray ray = v->GetPickRay(point.x, point.y);
    const SPAtransf to_model = plane_->get_SketchToModelTransform();
    const SPAposition origin = SPAposition(0, 0, 0) * to_model;
    const SPAvector normal = SPAvector(0, 0, 1) * to_model;
    const SPAvector direction(ray.direction.x, ray.direction.y, ray.direction.z);
    const double along = direction % normal;
    // A ray parallel to the plane meets it nowhere.
    if (std::fabs(along) < 1e-12)
        return false;
    const SPAposition start(ray.origin.x, ray.origin.y, ray.origin.z);
    // Ray parameter of the hit. From (5, 5, 100) looking along (0, 0, -1) at the plane z = 0,
    // along is -1 and the numerator -100, so t = 100 and the hit is (5, 5, 0). A negative t, a hit
    // behind the ray's start, is accepted too.
    const double t = ((origin - start) % normal) / along;
    const SPAposition in_model = start + t * direction;
    const SPAposition in_sketch = in_model * plane_->get_ModelToSketchTransform();
    x = in_sketch.x();
    y = in_sketch.y();
    z = in_sketch.z();
    return true;
}

// Moves the rubber band vertex to the cursor and fixes nothing; take_vertex calls it first so that
// a click uses the same placing as a move. The panel's grid and the selected dimension follow the
// vertex.
void vm_qvl_sketch_tool::track(ToolPoint point)
{
    double x = 0, y = 0, z = 0;
    if (sketch_ == nullptr || !position_on_plane(point, x, y, z))
        return;
    SPAposition at(x, y, 0.0);
    if (sketch_variables_panel().is_ortho()) {
        // Horizontal or vertical from the last fixed vertex; vertical on the
        // diagonal.
        const SPAposition last = vertex_index_ > 0 ? sketch_->get_VertexPosition(vertex_index_ - 1) : SPAposition();
        // Distances to the lines through the last vertex along x and along y.
        const double dx = std::fabs(at.y() - last.y());
        const double dy = std::fabs(at.x() - last.x());
        // The larger travel decides the direction. From (10, 10) with the cursor at (40, 15), dy
        // is 30 and dx is 5, so the vertex goes to (40, 10); at (40, 40) both are 30 and it goes
        // to (10, 40).
        at = dy > dx ? SPAposition(at.x(), last.y(), 0.0) : SPAposition(last.x(), at.y(), 0.0);
    }
    (void)api_run([&] {
        // The count is set first so that the rubber band's index exists when its position is
        // written.
        sketch_->set_VertexCount(vertex_index_ + 1);
        sketch_->set_VertexPosition(vertex_index_, at, true, false, false, all_snap_kinds);
    });
    hold_on_base_line();
    sketch_->update_display();
    sketch_->select_VertexDimension(vertex_index_);
    sketch_variables_panel().fill_grid();
}

// Tells whether the rubber band lies on a vertex already placed, measured in pixels so that
// zooming does not change how close a click must be. It relies on track having just run, and
// compares the tracked vertex, which ortho may have moved away from the cursor.
bool vm_qvl_sketch_tool::closes_profile(ToolPoint point)
{
    IVMView* v = view();
    if (v == nullptr || sketch_ == nullptr)
        return false;
    (void)point;
    // The flat pattern window shows the sketch in its own plane coordinates; other windows show it
    // in model space, so the projection must start from the matching position.
    const bool flat_view = manager_ != nullptr && manager_->get_View() != nullptr &&
                           manager_->get_View()->display_type() == display_flat_pattern;
    auto pixel = [&](int vertex) {
        const SPAposition p = flat_view ? sketch_->get_VertexPosition(vertex) : sketch_->get_Vertex3DPosition(vertex);
        return v->project_to_view({p.x(), p.y(), p.z()});
    };
    const vm_view_point rubber_band = pixel(vertex_index_);
    for (int i = 0; i < vertex_index_; ++i) {
        const vm_view_point placed = pixel(i);
        // With a point size of 5, a gap of 3 by 4 pixels measures exactly 5 and closes. Any placed
        // vertex counts, the latest included, so a second click on the same spot also asks to
        // finish.
        if (std::hypot(placed.x - rubber_band.x, placed.y - rubber_band.y) <= point_size())
            return true;
    }
    return false;
}

// Fixes the rubber band as a vertex and starts a new one from it. The closing test comes first, as
// a click on a placed vertex is meant to finish; with fewer than three fixed vertices
// finish_sketch refuses, and the click adds nothing.
bool vm_qvl_sketch_tool::take_vertex(ToolPoint point)
{
    if (sketch_ == nullptr)
        return false;
    track(point);
    if (closes_profile(point))
        return finish_sketch();
    if (!sketch_->check_NewSegment(vertex_index_, false)) {
        services::beep();
        return false;
    }
    // The new rubber band starts on the vertex just fixed: when vertex_index_ goes from 2 to 3,
    // the count becomes 4 and vertex 3 takes vertex 2's position until the cursor moves.
    const SPAposition fixed = sketch_->get_VertexPosition(vertex_index_);
    sketch_->deselect_VertexDimensions();
    (void)api_run([&] {
        ++vertex_index_;
        sketch_->append_VertexDimensions();
        sketch_->set_VertexCount(vertex_index_ + 1);
        sketch_->allocate_DisplayPoints(vertex_index_ + 1);
        sketch_->set_VertexPosition(vertex_index_, fixed, false, false, false, all_snap_kinds);
    });
    sketch_->update_display();
    // The new dimensions take over the mode of the previous ones, so the way of dimensioning
    // chosen for one vertex carries on to the next.
    sketch_vertex_dimensions* previous = sketch_->get_VertexDimensions(vertex_index_ - 1);
    sketch_vertex_dimensions* next = sketch_->get_VertexDimensions(vertex_index_);
    if (previous != nullptr && next != nullptr)
        (void)api_run([&] { next->copy_Mode(*previous); });
    sketch_->select_VertexDimension(vertex_index_);
    sketch_variables_panel().refresh_grid();
    return true;
}

// Removes the selected dimensions, and the last fixed vertex becomes the rubber band again: with
// three fixed the index goes from 3 to 2 and the count from 4 to 3. With none fixed nothing is
// removed and the count stays 1.
bool vm_qvl_sketch_tool::undo_last_vertex()
{
    // Must be read before the deselection on the next line.
    sketch_vertex_dimensions* selected = sketch_->get_SelectedVertexDimensions();
    sketch_->deselect_VertexDimensions();
    (void)api_run([&] {
        if (selected != nullptr && vertex_index_ > 0) {
            sketch_->remove_VertexDimensions(selected);
            selected->lose();
        }
        if (vertex_index_ > 0)
            --vertex_index_;
        sketch_->set_VertexCount(vertex_index_ + 1);
        sketch_->allocate_DisplayPoints(vertex_index_ + 1);
    });
    // The removed dimensions' display object is gone, so the pick forgets it instead of trying to
    // take its highlight off, as Reset would.
    if (selected != nullptr && single_pick_ != nullptr)
        single_pick_->ForgetWidgets();
    sketch_->select_VertexDimension(vertex_index_);
    sketch_->update_display();
    sketch_variables_panel().refresh_grid();
    return true;
}

// Claims the press while drawing; the vertex itself is taken in OnClick.
bool vm_qvl_sketch_tool::OnLeftButtonDown(ToolPoint) { return mode_ == mode_drawing; }

// The picks of a reference vertex or an origin go before drawing, so a click meant for them adds
// no vertex. They need both the panel's toggle and the tool's own flag, except for a pending
// origin, which needs no toggle.
bool vm_qvl_sketch_tool::OnClick(ToolPoint point)
{
    SketchVariablesPanel& panel = sketch_variables_panel();
    if (panel.is_vertex_pick() && picking_reference_vertex_)
        pick_reference_vertex(point);
    else if ((panel.is_origin_pick() && picking_origin_) || origin_pending_)
        pick_origin(point);
    else if (mode_ == mode_drawing)
        take_vertex(point);
    else if (mode_ == mode_edge)
        click_edge(point);
    refresh_drawing();
    return true;
}

bool vm_qvl_sketch_tool::OnMouseMove(ToolPoint point)
{
    SketchVariablesPanel& panel = sketch_variables_panel();
    if (panel.is_vertex_pick() && picking_reference_vertex_) {
        hover_reference_vertex(point);
    } else if ((panel.is_origin_pick() && picking_origin_) || origin_pending_) {
        // The rubber band waits where it is while the origin is picked.
        hover_origin(point);
        if (manager_ != nullptr && manager_->get_View() != nullptr)
            manager_->get_View()->redraw();
    } else if (mode_ == mode_drawing) {
        track(point);
    } else if (mode_ == mode_edge && edge_prompt_ && single_pick_ != nullptr) {
        // The flat under the cursor shows highlighted while the tool waits
        // for one.
        single_pick_->set_HighlightOn(true);
        // The last argument is the aperture: the pick looks at a square 8 pixels wide around the
        // cursor.
        single_pick_->Pick(point, 8, 8);
    }
    refresh_drawing();
    // Moves are not claimed, so others may handle them too.
    return false;
}

// The edge prompt goes before the origin prompt. With neither pending the text stays as the caller
// passed it, though the answer is still true.
bool vm_qvl_sketch_tool::GetPrompt(ToolPoint, std::string& text)
{
    if (edge_prompt_)
        text = services::load_string(string_select_sketch);
    else if (origin_pending_)
        text = services::load_string(string_select_origin);
    return true;
}

// Offers Done from three fixed vertices on, the same limit run_command enforces, and Undo from the
// first one. The result tells whether an item was added, so an active sketch tool with nothing to
// offer answers false.
bool vm_qvl_sketch_tool::AddContextMenuItems(ToolPoint, std::vector<ContextMenuItem>& menu)
{
    if (manager_ == nullptr || manager_->IsToolActive(tool_coordinate_system))
        return false;
    const std::size_t before = menu.size();
    if (manager_->IsToolActive(tool_sketch)) {
        if (mode_ == mode_drawing && vertex_index_ >= 3)
            menu.emplace_back("Done", ids::ID_DONE);
        if (mode_ == mode_drawing && vertex_index_ > 0)
            menu.emplace_back("Undo the last action", ids::ID_UNDO);
    } else {
        menu.emplace_back("Create Sketch...", ids::ID_CREATE_SKETCH);
    }
    return menu.size() > before;
}
