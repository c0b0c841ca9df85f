// What the reference dimension tool changes in the model: the dimension it
// places, the dimension system through which a dimension drives a
// parameter, and that system's Solve and Store Constraint.

#include <array>
#include <cmath>

#include "dimensions/entities/reference_dimension.h"
#include "dimensions/entities/reference_dimension_create_operations.h"
#include "dimensions/entities/reference_dimension_ids.h"
#include "dimensions/entities/reference_dimension_manager.h"
#include "dimensions/entities/reference_dimension_plane.h"
#include "dimensions/entities/reference_dimension_point.h"
#include "dimensions/operations/reference_dimension_operations.h"
#include "dimensions/systems/dimension_system3d.h"
#include "dimensions/systems/dimension_system3d_ver2.h"
#include "dimensions/systems/system_create_operations.h"
#include "display/dimension_display_object.h"
#include "model/design/feature.h"
#include "model/groups/group.h"
#include "model/groups/group_manager.h"
#include "model/history/event_recorders.h"
#include "model/neighbours/shell_neighbour.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/active_smpart_manager.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/math/tolerances.h"
#include "platform/services/messages.h"
#include "sketch/snap_point.h"
#include "sketch/snap_references.h"
#include "tools/reference_dimension_tool.h"
#include "tools/reference_dimension_tool_seams.h"
#include "tools/single_pick.h"
#include "tools/tool_manager.h"

namespace {

using namespace dimensions;

// Shared by Solve and Store Constraint: shown when the dialog's dimension has no system, or its
// system has no driven entity yet.
constexpr const char* no_entity_to_change = "No entity to change.";
// Shown when the system refuses the wanted value, and by Store Constraint also when the solved
// system cannot be put into the part.
constexpr const char* cannot_control = "Can't control dimension...";

// The text a dimension of the type is created with; "<>" is its value.
std::string creation_text(int type)
{
    // A radius of 5 thus reads as R followed by its value, while a diameter falls to the default
    // and gets the bare value. An intersection line carries no text at all.
    switch (type) {
    case radius_dimension:
        return "R<>";
    case intersection_line_dimension:
        return "";
    default:
        return "<>";
    }
}

// Reads the driven parameter as it stands now. The callers read it before and after a solve, and
// the pair becomes the old and new value of the undo record. Without a driven entity, or with one
// that is not an entity_qvl, the result is 0.0, so zero alone does not prove that a parameter was
// read.
double driven_value(const dimension_system3d_ver2& system)
{
    const auto* driven = dynamic_cast<const entity_qvl*>(system.get_DrivenEntity());
    return driven != nullptr ? driven->get_DoubleParameter(system.get_DrivenParameter()) : 0.0;
}

// Follows the dimension's link to its system. The link is a plain ENTITY, so its kind is checked
// before the static_cast; a null dimension, no link or a link to another kind of entity all give
// null.
dimension_system3d_ver2* system_of(const reference_dimension* dimension)
{
    ENTITY* linked = dimension != nullptr ? dimension->get_ParametricDimension() : nullptr;
    return is_dimension_system3d_ver2(linked) ? static_cast<dimension_system3d_ver2*>(linked) : nullptr;
}

}  // namespace

// ---- placing a dimension -----------------------------------------------------------------

bool vm_qvl_reference_dimension_tool::create_from_picks()
{
    smpart_manager* root = get_active_smpart_manager();
    // The dialog is used without further checks from here on, so this test has to stay ahead of
    // everything else.
    if (root == nullptr || dialog_ == nullptr)
        return false;
    // A dimension opened for editing before is done with: its step comes first.
    editing_.finish();
    // Read once, so that the snap count, the plane kind and the text below all follow the same
    // type.
    const int t = type();
    // The manager is made on demand: a model without one gets it with its first dimension. The
    // cast also gives null when there is no manager, so both cases lead to the creation call.
    auto* manager = dynamic_cast<reference_dimension_manager*>(root->get_ReferenceDimensionManager());
    if (manager == nullptr && (!api_qvl_create_reference_dimension_manager(root, &manager).ok() || manager == nullptr)) {
        services::message_box("The reference dimension was not created: the model cannot hold reference dimensions.");
        return false;
    }
    // The dimension is made before its points and plane because their creation calls take it as an
    // argument.
    reference_dimension* dimension = nullptr;
    if (!api_qvl_create_reference_dimension(manager, &dimension).ok() || dimension == nullptr) {
        services::message_box("The reference dimension was not created.");
        return false;
    }
    // These are declared ahead of give_up, which captures them by reference: it sees whatever has
    // been made by the time it is called, and those still null are skipped.
    reference_dimension_point* first = nullptr;
    reference_dimension_point* second = nullptr;
    reference_dimension_coordinat_system* plane = nullptr;
    // A creation that fails half way leaves nothing behind and says why;
    // the picks stay, so that the user can place it again.
    const auto give_up = [&](const std::string& why) {
        // The parts go in the reverse order of their making, and the dimension they were made for
        // goes last. The lambda returns false, so a failing step can leave the method with "return
        // give_up(...)".
        for (entity_qvl* made :
             {static_cast<entity_qvl*>(plane), static_cast<entity_qvl*>(second), static_cast<entity_qvl*>(first)})
            if (made != nullptr)
                made->erase();
        dimension->erase();
        services::message_box("The reference dimension was not created: " + why);
        return false;
    };
    // Both points are made for every type. For a radius or diameter the second one gets no snap
    // points below, but it is still set as the end point.
    if (!api_qvl_create_reference_dimension_point(dimension, &first).ok() || first == nullptr ||
        !api_qvl_create_reference_dimension_point(dimension, &second).ok() || second == nullptr)
        return give_up("its end points could not be made.");

    // The ends follow the model through snap points on what was picked: a
    // point for distances, a line's two points for angles between lines, a
    // face's three for the face-based types.
    const int snaps_per_end = t == line_angle_dimension                                       ? 2
                              : t == face_angle_dimension || t == intersection_line_dimension ? 3
                                                                                              : 1;
    // Pairs the pick's positions with snap_point_1 to snap_point_3 and stops after snaps_per_end.
    // For an angle between lines that is 2, so position and second are used and third is ignored;
    // a distance uses position alone. The first snap point that cannot be made ends the loop with
    // false, and the caller then erases the whole dimension.
    const auto attach = [snaps_per_end](reference_dimension_point* point, const ReferenceDimensionPick& pick) {
        const std::array<SPAposition, 3> at{pick.position, pick.second, pick.third};
        const std::array<ParameterId, 3> ids{parameter::snap_point_1, parameter::snap_point_2, parameter::snap_point_3};
        for (int i = 0; i < snaps_per_end; ++i) {
            snap_point* snap = make_snap_point(pick.entity, at[i], point);
            if (snap == nullptr)
                return false;
            point->set_SnapPointParameter(ids[i], static_cast<ATTRIB*>(snap), 0);
        }
        point->set_Flip(pick.reverse);
        return true;
    };
    const bool circle = t == radius_dimension || t == diameter_dimension;
    // A circle type has one pick only, so second_ is not looked at for it.
    if (!attach(first, first_) || (!circle && !attach(second, second_)))
        return give_up("a picked point could not be attached to the model.");

    if (!api_qvl_create_reference_dimension_coordinat_system(dimension, &plane).ok() || plane == nullptr)
        return give_up("its plane could not be made.");
    const bool across = t == line_angle_dimension || t == face_angle_dimension || t == intersection_line_dimension;
    // Only the remaining types take the plane kind chosen in the dialog. For a circle, and for
    // types that span two lines or faces, the picks decide it and the dialog's choice is ignored.
    const int kind = circle ? plane_of_circle : across ? plane_across_intersection : dialog_->location_kind();
    // define_plane is called for this kind alone, since it uses up the picked face even when it
    // fails.
    if (kind == plane_by_snap_points && !define_plane(plane))
        return give_up("no plane is defined; pick one with the location's Pick>> first.");
    plane->set_Kind(kind);
    // With an offset_ of 10, an angle between lines is placed 10 off its plane, whereas an angle
    // between faces and an intersection line get 0. Every other kind of plane takes offset_ as it
    // is.
    plane->set_Offset(kind == plane_across_intersection && t != line_angle_dimension ? 0.0 : offset_);
    // These kinds take the frame worked out from the picks. It must be copied here, before
    // reset_Picks is called at the end.
    if (circle || across) {
        plane->set_Frame(plane_origin_, plane_x_, plane_y_, plane_normal_);
        first->set_Circle(first_.centre, first_.radius, 1.0, first_.major, first_.normal, first_.start_angle,
                          first_.end_angle);
    }

    // Without a single pick the view counts as the model view, the same assumption
    // AddContextMenuItems makes.
    const int display_type = single_pick_ != nullptr ? single_pick_->get_DisplayType() : display_model;
    dimension->set_Space(display_type == display_flat_pattern ? flat_pattern_space : model_space);
    dimension->set_Type(t);
    dimension->set_DisplayConfiguration(dialog_->display_config());
    dimension->set_Text(creation_text(t));
    dimension->set_StartPoint(first);
    dimension->set_EndPoint(second);
    dimension->set_Plane(plane);
    dimension->set_Location(location_);

    // The undo step opens only now, when nothing can call give_up any more, so a failed placement
    // records no step. The creation event has to come after it to fall into this step.
    record_delta_state_event();
    record_create_entity_event(dimension);
    (void)dimension->set_ShowDisplayObjects(true);
    (void)dimension->regenerate_end();

    // An intersection line is not handed to the dialog, and New is not switched off for it here.
    if (t != intersection_line_dimension) {
        dialog_->set_dimension(dimension);
        dialog_->set_new(false, false);
    }
    // Remembered so that the next dimension in a defined plane can copy these snap points when no
    // new face is picked.
    if (kind == plane_by_snap_points)
        last_defined_ = plane;
    // Has to wait until here: the points, the frame, the offset and the location above were all
    // read from the picks' state.
    reset_Picks(true);
    (void)add_dimension_to_active_view(dimension);
    manager->update_views();
    if (shown_in_ != nullptr)
        shown_in_->Redraw();
    focus_view();
    return true;
}

// Works in two passes: it first makes the five snap points from one of two sources, then sets
// those that were made on the plane. With neither source all five stay null and the result is
// false, upon which the caller erases the plane.
bool vm_qvl_reference_dimension_tool::define_plane(reference_dimension_coordinat_system* plane)
{
    // The order must match the positions listed below: the origin first, then the start and end of
    // the major axis, then those of the minor axis.
    constexpr std::array<ParameterId, 5> ids{parameter::plane_origin, parameter::major_axis_start,
                                             parameter::major_axis_end, parameter::minor_axis_start,
                                             parameter::minor_axis_end};
    std::array<snap_point*, 5> made{};
    // A freshly picked face wins over the last defined plane.
    if (defined_face_ != nullptr) {
        // On the picked face, so that the plane follows it.
        const std::array<SPAposition, 5> at{plane_origin_, defined_points_[0], defined_points_[1], defined_points_[2],
                                            defined_points_[3]};
        for (std::size_t i = 0; i < at.size(); ++i)
            made[i] = make_snap_point(defined_face_, at[i], plane);
    } else if (last_defined_ != nullptr) {
        // The plane of the last dimension placed in a defined plane serves again.
        for (std::size_t i = 0; i < ids.size(); ++i) {
            // Each snap point is copied to the new plane, not shared, so that the two planes do
            // not hold the same objects. One missing in the source stays null and makes the result
            // incomplete.
            const auto* from = static_cast<const snap_point*>(last_defined_->get_SnapPointParameter(ids[i]));
            made[i] = from != nullptr ? from->copy_to_Feature(plane, nullptr) : nullptr;
        }
    }
    bool complete = true;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // A single missing point is enough to fail, because the plane needs its origin and both
        // axes.
        if (made[i] == nullptr)
            complete = false;
        else
            plane->set_SnapPointParameter(ids[i], static_cast<ATTRIB*>(made[i]), 0);
    }
    // The face serves for one placement. After it define_plane falls back on last_defined_ until
    // another face is picked.
    defined_face_ = nullptr;
    defined_axis_ = nullptr;
    return complete;
}

// ---- driving a parameter ------------------------------------------------------------------

dimension_system3d_ver2* vm_qvl_reference_dimension_tool::create_DimensionSystem()
{
    reference_dimension* dimension = get_ReferenceDimension();
    smpart_manager* root = get_active_smpart_manager();
    // All that can be tested is tested before anything is made, so these exits leave the model and
    // the undo history untouched.
    if (dimension == nullptr || root == nullptr || root->get_GroupManager() == nullptr)
        return nullptr;
    dimension_system3d_ver2* system = nullptr;
    if (!api_qvl_create_dimension_system3d_ver2(nullptr, &system).ok() || system == nullptr)
        return nullptr;
    // For a dimension open for editing the link joins the editing's step, so
    // that one Undo takes back both the link and what a Solve drove.
    open_undo_step(dimension);
    (void)api_run([&] {
        // The link is set in both directions: system_of finds the system through the dimension,
        // and the system knows the dimension it belongs to.
        dimension->set_ParametricDimension(system);
        system->set_ReferenceDimension(dimension);
        root->add_Feature(system);
    });
    // Must follow open_undo_step above, or the creation would be recorded in the step before.
    record_create_entity_event(system);
    group* made = nullptr;
    // The group is not essential: when it cannot be made, the system stays directly under the root
    // and is returned all the same.
    if (api_qvl_create_group("Dimension System 3D", &made).ok() && made != nullptr) {
        record_create_entity_event(made);
        (void)api_run([&] {
            root->get_GroupManager()->add_SubGroup(made);
            made->add_Feature(system);
        });
        record_move_entity_event(system, nullptr, nullptr, made, nullptr);
    }
    return system;
}

// Handles both clicks of picking a parameter. A click on a feature shows its dimensions and a
// later click on one of them links it; the display object is tested first, so a dimension wins
// over the feature behind it.
void vm_qvl_reference_dimension_tool::click_drive_parameter()
{
    IQVLToolManager* manager = manager_;
    if (manager == nullptr)
        return;
    if (EntityDisplayObject* object = manager->get_PickedDisplayObject()) {
        // A wrong pick only brings a message. Drive mode stays on and the chosen feature keeps its
        // dimensions shown, so the user can click again.
        if (dynamic_cast<vm_qvl_dimension_display_object*>(object) == nullptr) {
            services::message_box("This is not a dimension object.\nPlease try again", "Korvane",
                                  services::MessageButtons::ok, services::MessageIcon::information);
            return;
        }
        ENTITY* driven = object->get_Entity();
        // Dimensions of either kind of system are turned down, which keeps one system from driving
        // another.
        if (is_dimension_system3d(driven) || is_dimension_system3d_ver2(driven)) {
            services::message_box("This dimension is part of a dimension system\nand can not be controlled\nPlease try again",
                                  "Korvane", services::MessageButtons::ok, services::MessageIcon::information);
            return;
        }
        // A system already linked is used again, so choosing another parameter changes what it
        // drives and does not add a second system.
        dimension_system3d_ver2* system = system_of(get_ReferenceDimension());
        if (system == nullptr)
            system = create_DimensionSystem();
        if (system == nullptr)
            return;
        (void)api_run([&] { system->set_DrivenEntity(driven, object->get_ParameterId()); });
        // Drive mode ends only once the link is made; the early returns above leave it on.
        dialog_->set_drive_parameter(false);
        (void)services::show_tip_once("Dimension selected", "Dimension selected.");
        let_go_of_drive_feature();
        return;
    }
    if (feature* picked = manager->get_PickedFeature()) {
        // Another feature first hides the dimensions of the one before. Clicking the same feature
        // again skips this, which avoids hiding and showing the same objects.
        if (picked != drive_feature_)
            let_go_of_drive_feature();
        drive_feature_ = picked;
        show_drive_feature_dimensions(true);
        dialog_->set_selection_prompt(prompt_select_dimension);
        if (shown_in_ != nullptr)
            shown_in_->Redraw();
    }
}

namespace {

// The dialog's wanted value carries the sign of the dimension's own value.
// The system measures the end point from the start point along the plane's
// axis, which for a vertical dimension is that value negated (it counts
// positive when the start lies further along the axis); given as typed, a
// vertical dimension could never be driven.
double wanted_as_system_measures(const reference_dimension& dimension, double wanted)
{
    // If the start lies 25 further along the axis, a vertical dimension shows 25 and the system
    // measures -25. A typed 30 therefore has to be passed on as -30; for other types 30 stays 30.
    return dimension.get_Type() == vertical_dimension ? -wanted : wanted;
}

}  // namespace

// To be called before the events that belong to the step are recorded, as they go into whichever
// step is open.
void vm_qvl_reference_dimension_tool::open_undo_step(const reference_dimension* dimension)
{
    if (editing_.is_editing(dimension))
        editing_.open_step();
    else
        record_delta_state_event();
}

// Takes one of two ways. A system stored in the part is solved by regenerating the part, and the
// result is then measured; one that is not stored solves directly and records the driven
// parameter's change for undo.
bool vm_qvl_reference_dimension_tool::solve_Constraint()
{
    reference_dimension* dimension = get_ReferenceDimension();
    if (dimension == nullptr)
        return false;
    dimension_system3d_ver2* system = system_of(dimension);
    if (system == nullptr || system->get_DrivenEntity() == nullptr) {
        services::message_box(no_entity_to_change);
        return false;
    }
    const ParameterId measured = system->get_MeasuredParameter();
    // Taken before the solve, which changes the driven parameter; afterwards the old value could
    // not be read for the undo record.
    const double old_value = driven_value(*system);
    const double old_wanted = system->get_WantedValue();
    system->set_WantedValue(wanted_as_system_measures(*dimension, dialog_->wanted_value()));
    if (system->is_stored_in_part()) {
        if (smpart* part = system->get_SMPart())
            (void)regenerate_part(part, system->get_DrivenEntity());
        // The axes are brought up to date with the regenerated part before the measured value is
        // compared below.
        system->update_Axes();
        // Success is judged by measuring, not by a return code: with 30 wanted, a measured 30
        // passes, while 29.9 lies far outside the kernel's SPAresabs tolerance and counts as no
        // solution.
        if (std::fabs(system->get_WantedValue() - system->get_DoubleParameter(measured)) < SPAresabs) {
            (void)shell_neighbour().redraw_active_view();
            return true;
        }
        // The part keeps what its regeneration left, and the user learns
        // that the wanted value was not reached.
        services::message_box("Can not find a solution.");
        return false;
    }
    if (!system->solve_constraint()) {
        // Refused: the system keeps the wanted value it had, as the part
        // keeps its own.
        system->set_WantedValue(old_wanted);
        services::message_box(cannot_control);
        (void)shell_neighbour().redraw_active_view();
        return false;
    }
    // With a parameter id of 0 there is no double parameter to record, so no step is opened.
    // Otherwise a value driven from 20 to 25 is recorded as that pair.
    if (system->get_DrivenParameter() != 0) {
        open_undo_step(dimension);
        record_change_double_event(system->get_DrivenEntity(), system->get_DrivenParameter(), old_value,
                                   driven_value(*system));
    }
    services::message_box("Constraint Solved OK");
    (void)services::show_tip_once("Constraint Solved",
                                  "You can store this constraint to the part\nby selecting 'Store Constraint'.");
    (void)shell_neighbour().redraw_active_view();
    return true;
}

// Works as a switch: a system already stored in the part is taken out again, any other is solved
// first and stored only if that succeeds.
bool vm_qvl_reference_dimension_tool::store_Constraint()
{
    reference_dimension* dimension = get_ReferenceDimension();
    if (dimension == nullptr)
        return false;
    dimension_system3d_ver2* system = system_of(dimension);
    if (system == nullptr || system->get_DrivenEntity() == nullptr) {
        services::message_box(no_entity_to_change);
        return false;
    }
    smpart_manager* root = get_active_smpart_manager();
    if (system->is_stored_in_part()) {
        // Part and previous feature are read before the removal, since the undo record needs the
        // place the system is about to leave.
        smpart* part = system->get_SMPart();
        ENTITY* previous = system->get_PreviousFeature();
        // A refused removal returns before a step is opened, so it leaves no empty step behind.
        if (!system->remove_Constraint())
            return false;
        record_delta_state_event();
        record_move_entity_event(system, part, previous, root, nullptr);
        services::message_box("Constraint Removed");
        return true;
    }
    // The value the dialog shows is the one the user asked for, not the one
    // the last Solve left in the system.
    const double old_wanted = system->get_WantedValue();
    system->set_WantedValue(wanted_as_system_measures(*dimension, dialog_->wanted_value()));
    const double old_value = driven_value(*system);
    if (!system->solve_constraint()) {
        // The wanted value was set only for this attempt, so a refusal puts back the one the
        // system had.
        system->set_WantedValue(old_wanted);
        services::message_box(cannot_control);
        return false;
    }
    // Read straight after the solve, so the undo record holds the value the solve produced.
    const double new_value = driven_value(*system);
    if (!system->store_Constraint()) {
        services::message_box(cannot_control);
        return false;
    }
    if (system->get_DrivenParameter() != 0) {
        // The value change and the move go into one step, so that one Undo takes back both.
        open_undo_step(dimension);
        record_change_double_event(system->get_DrivenEntity(), system->get_DrivenParameter(), old_value, new_value);
        // The system's part and previous feature are asked for only now, after storing, because
        // they name its new place. The root is the place it came from.
        record_move_entity_event(system, root, nullptr, system->get_SMPart(), system->get_PreviousFeature());
    }
    services::message_box(
        "Constraint Solved OK and Stored to Part.\nThe part will now try to retain this constraint at all times.");
    dimension->update_display();
    return true;
}

// ---- the switches of all dimensions ---------------------------------------------------------

namespace {

// Unlike create_from_picks this never makes a manager: asking for the menu must not change the
// model. Null means no active model or no manager yet.
reference_dimension_manager* active_dimension_manager()
{
    smpart_manager* root = get_active_smpart_manager();
    return root != nullptr ? dynamic_cast<reference_dimension_manager*>(root->get_ReferenceDimensionManager()) : nullptr;
}

}  // namespace

bool vm_qvl_reference_dimension_tool::AddContextMenuItems(ToolPoint, std::vector<ContextMenuItem>& menu)
{
    reference_dimension_manager* manager = active_dimension_manager();
    // A manager can exist without dimensions, so its first dimension is tested too; in either case
    // the menu is left as it was.
    if (manager == nullptr || manager->get_FirstReferenceDimension() == nullptr)
        return false;
    menu.emplace_back("Delete all ref. dimensions", command_delete_all);
    // The last argument is the switch's present state, which OnCommand reverses when the item is
    // chosen.
    menu.emplace_back("Show/Hide all ref. dimensions", command_show_dimensions, manager->get_ShowDimensions());
    // The intersection lines' item is left out in views other than the model view, such as the
    // flat pattern.
    const bool model_view = single_pick_ == nullptr || single_pick_->get_DisplayType() == display_model;
    if (model_view)
        menu.emplace_back("Show/Hide all int. lines", command_show_intersection_lines,
                          manager->get_ShowIntersectionLines());
    menu.emplace_back("Show/Hide all dim. points", command_show_points, manager->get_ShowDimensionPoints());
    return true;
}

bool vm_qvl_reference_dimension_tool::OnCommand(int id)
{
    // Each switch command passes on the opposite of the present state: dimensions shown now give
    // false and are hidden. Without a manager the argument is false.
    const reference_dimension_manager* manager = active_dimension_manager();
    switch (id) {
    case command_delete_all:
        (void)erase_all_reference_dimensions(true);
        break;
    case command_show_dimensions:
        (void)show_all_reference_dimensions(manager != nullptr && !manager->get_ShowDimensions());
        break;
    case command_show_intersection_lines:
        (void)show_all_intersection_lines(manager != nullptr && !manager->get_ShowIntersectionLines());
        break;
    case command_show_points:
        (void)show_all_dimension_points(manager != nullptr && !manager->get_ShowDimensionPoints());
        // The dialog open on a dimension shows its points' switch as it is now.
        if (reference_dimension* shown = get_ReferenceDimension()) {
            // No check of dialog_ is needed, since get_ReferenceDimension gives null without a
            // dialog. The editing session takes the same configuration, so that it and the dialog
            // agree.
            dialog_->set_display_config(shown->get_DisplayConfiguration());
            editing_.take_display_configuration(shown->get_DisplayConfiguration());
        }
        break;
    default:
        // An id that is not one of the four returns before the redraw and is reported as not
        // handled.
        return false;
    }
    (void)shell_neighbour().redraw_active_view();
    return true;
}

// ---- the tool's own marks -----------------------------------------------------------------

void ReferenceDimensionToolDrawing::Draw(IVMDraw3D* draw3d, IVMDraw2D*, IVMDrawContext*, IVMDisplayObjectFilter*,
                                         IVMDisplayObjectHost*)
{
    // tool_ is null once Detach was called, which lets a view still holding this object draw it
    // after the tool is gone. Marks appear only while the dialog's New is on.
    if (tool_ == nullptr || draw3d == nullptr || tool_->dialog() == nullptr || !tool_->dialog()->is_new())
        return;
    const int type = tool_->dialog()->type();
    // Relies on the numeric order of the types: those numbered above aligned_dimension get no
    // marks.
    if (type > aligned_dimension)
        return;
    const auto mark = [draw3d](const SPAposition& p) {
        const vm_vec3 point{p.x(), p.y(), p.z()};
        draw3d->Points(&point, 1);
    };
    if (tool_->first_candidate().taken() || tool_->first_pick().taken())
        mark(tool_->first_candidate().position);
    if (tool_->second_candidate().taken() || tool_->second_pick().taken())
        mark(tool_->second_candidate().position);
}
