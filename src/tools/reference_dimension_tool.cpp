/*
 * Drives the placing and editing of reference dimensions from mouse input. Moves fill hover_ and
 * the two candidates for the preview; clicks turn what is hovered into first_ and then second_,
 * and a further click with nothing hovered creates the dimension. The dialog's mode decides what a
 * move or click serves: a parameter to drive, a plane, an offset or a new dimension. On the
 * placing paths compute_plane has to run before point_on_plane, which reads the frame and offset
 * it leaves. Edits of an existing dimension go through editing_, which is finished before another
 * is opened or the tool is left.
 */
#include "tools/reference_dimension_tool.h"

#include <cmath>
#include <numbers>

#include "dimensions/entities/reference_dimension.h"
#include "dimensions/entities/reference_dimension_ids.h"
#include "dimensions/entities/reference_dimension_plane.h"
#include "display/plane_display_object.h"
#include "display/reference_dimension_display_object.h"
#include "model/neighbours/shell_neighbour.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/messages.h"
#include "platform/vm/input/input_event.h"
#include "platform/vm/view/view_interface.h"
#include "sketch/sketch_feature.h"
#include "tools/edge_point_pick.h"
#include "tools/reference_dimension_tool_seams.h"
#include "tools/single_pick.h"
#include "tools/tool_manager.h"

namespace {

using namespace dimensions;

// Relies on the distance types having consecutive values, with horizontal first and aligned last.
bool is_distance(int type) { return type >= horizontal_dimension && type <= aligned_dimension; }
bool is_circle_type(int type) { return type == radius_dimension || type == diameter_dimension; }

// A circle and a true ellipse share the ELLIPSE curve type, so both pass here; circle_of makes the
// stricter test of the radius ratio.
bool is_round_edge(ENTITY* entity)
{
    return entity != nullptr && is_EDGE(entity) && static_cast<EDGE*>(entity)->geometry() != nullptr &&
           is_ELLIPSE(static_cast<EDGE*>(entity)->geometry());
}

// Used for a ratio, for an angle in radians and for lengths in the dimension plane alike.
constexpr double equal_tolerance = 1e-6;

SPAposition project_onto(const SPAposition& p, const SPAposition& origin, const SPAunit_vector& normal)
{
    // Takes away the part of p that lies along the normal: (2, 3, 5) on the plane z = 0 becomes
    // (2, 3, 0). The normal has to be of unit length.
    return p - ((p - origin) % SPAvector(normal)) * SPAvector(normal);
}

// The circle of a picked elliptic edge, in model space; false for a curve
// that is not round, or (for a diameter) not a full circle.
bool circle_of(ENTITY* entity, bool full_circle_only, ReferenceDimensionPick& pick)
{
    if (entity == nullptr || !is_EDGE(entity))
        return false;
    auto* edge = static_cast<EDGE*>(entity);
    if (edge->geometry() == nullptr || !is_ELLIPSE(edge->geometry()))
        return false;
    const auto* ellipse = static_cast<const ELLIPSE*>(edge->geometry());
    if (std::fabs(ellipse->radius_ratio() - 1.0) > equal_tolerance)
        return false;
    // The parameters of an ellipse are angles in radians, so a half circle sweeps pi: refused for
    // a diameter, accepted for a radius.
    const double sweep = std::fabs(edge->end_param() - edge->start_param());
    if (full_circle_only && std::fabs(sweep - 2.0 * std::numbers::pi) > equal_tolerance)
        return false;
    const SPAtransf to_model = get_owner_body_transf(edge);
    pick.entity = edge;
    pick.centre = ellipse->centre() * to_model;
    // The pick stands at the centre, not at the point of the edge under the cursor.
    pick.position = pick.centre;
    const SPAvector major = ellipse->major_axis() * to_model;
    // Measured on the transformed axis, so that a scale in the body's transform is part of the
    // radius.
    pick.radius = major.len();
    pick.major = normalise(major);
    pick.normal = normalise(SPAvector(ellipse->normal()) * to_model);
    // The angles count from the major axis, so they have a meaning only together with major and
    // normal above.
    pick.start_angle = edge->start_param();
    pick.end_angle = edge->end_param();
    return true;
}

}  // namespace

vm_qvl_reference_dimension_tool::vm_qvl_reference_dimension_tool()
    : drawing_(vm_make<ReferenceDimensionToolDrawing>(this))
{
    make_previews();
}

vm_qvl_reference_dimension_tool::~vm_qvl_reference_dimension_tool()
{
    // What the views and the document show for this tool is withdrawn while the tool still exists.
    // The drawing was made with a pointer to the tool, so it is detached as well.
    show_Candidates(false);
    detach_previews();
    show_previews_in_document(false);
    drawing_->Detach();
}

IVMView* vm_qvl_reference_dimension_tool::view() const
{
    // Null without a manager or an active window; callers have to test for it.
    ToolView* window = manager_ != nullptr ? manager_->get_View() : nullptr;
    return window == nullptr ? nullptr : window->visualization_view();
}

void vm_qvl_reference_dimension_tool::focus_view()
{
    if (ToolView* window = manager_ != nullptr ? manager_->get_View() : nullptr)
        window->take_focus();
}

bool vm_qvl_reference_dimension_tool::is_new() const { return dialog_ != nullptr && dialog_->is_new(); }
// -1 stands for no dialog.
int vm_qvl_reference_dimension_tool::type() const { return dialog_ != nullptr ? dialog_->type() : -1; }

reference_dimension* vm_qvl_reference_dimension_tool::get_ReferenceDimension() const
{
    return dialog_ != nullptr ? dialog_->dimension() : nullptr;
}

// ---- lifecycle ----------------------------------------------------------------------

void vm_qvl_reference_dimension_tool::Activate()
{
    // Deactivate puts this value back, so whatever the tool does to the highlighting ends with it.
    if (single_pick_ != nullptr)
        saved_highlight_ = single_pick_->get_HighlightOn();
    if (dialog_ == nullptr)
        dialog_ = reference_dimension_dialogs().make(*this);
    // Without a dialog the tool stays inert: the move, click, prompt and cursor handlers each test
    // dialog_ before anything else.
    if (dialog_ == nullptr) {
        services::message_box("The Reference Dimension dialog is not available in this version.");
        return;
    }
    // The dialog takes its toggles only while it is shown.
    dialog_->show(true);
    dialog_->set_dimension(nullptr);
    // A defined plane has to be picked before anything is placed in it.
    dialog_->set_pick_plane(dialog_->location_kind() == plane_by_snap_points);
    dialog_->set_pick_offset(false);
    dialog_->set_new(true, false);
    dialog_->set_drive_parameter(false);
    // Drops the picks together with the face and axis of a defined plane, so an activation starts
    // with none of the last one's.
    reset_Picks(true);
    collect_model_boxes();
    show_previews_in_document(true);
    take_over_views();
    focus_view();
    attach_previews_to_active_view();
    update_PlanePreview();
}

bool vm_qvl_reference_dimension_tool::Edit(ENTITY* entity)
{
    // The cast also turns a null entity into a refusal. Intersection marks are refused too, and an
    // entity that cannot be edited leaves the editing under way as it is.
    auto* dimension = dynamic_cast<reference_dimension*>(entity);
    if (dimension == nullptr || dimension->get_Type() == intersection_line_dimension || dialog_ == nullptr)
        return false;
    // Records the changes of the previous dimension before the dialog moves on to this one.
    editing_.finish();
    dialog_->set_new(false, false);
    dialog_->set_pick_plane(false);
    dialog_->set_pick_offset(false);
    reset_Picks(true);
    dialog_->set_dimension(dimension);
    // The snapshot is taken after the dialog has received the dimension, so the state at this
    // point is what counts as unchanged.
    editing_.begin(dimension);
    update_DimensionPreview();
    return true;
}

void vm_qvl_reference_dimension_tool::Deactivate()
{
    // Comes first, while the dialog still holds the edited dimension; below it is told to hold
    // none.
    editing_.finish();
    if (single_pick_ != nullptr) {
        single_pick_->Reset();
        single_pick_->lists().inclusion.clear();
        single_pick_->set_HighlightOn(saved_highlight_);
    }
    detach_previews();
    if (dialog_ != nullptr) {
        dialog_->set_dimension(nullptr);
        dialog_->set_pick_plane(false);
        dialog_->set_pick_offset(false);
        dialog_->set_new(false, false);
        dialog_->set_drive_parameter(false);
        dialog_->show(false);
    }
    // The feature shown for a dimension to drive goes dark with the others;
    // it comes back only when the user had it on before.
    let_go_of_drive_feature();
    reset_Picks(true);
    show_previews_in_document(false);
    give_back_views();
    // Undo may take the dimension that holds it away while the tool rests.
    last_defined_ = nullptr;
}

void vm_qvl_reference_dimension_tool::show_drive_feature_dimensions(bool on)
{
    // Null when no feature is chosen, which lets let_go_of_drive_feature be called repeatedly
    // without effect.
    auto* chosen = dynamic_cast<entity_qvl*>(drive_feature_);
    if (chosen == nullptr)
        return;
    (void)chosen->set_ShowDisplayObjects(on);
    // A sketch's own dimensions (its lengths, widths and offsets) belong to
    // the lines of its sketch plane, which show with the plane.
    if (is_sketch_feature(chosen))
        if (auto* plane = dynamic_cast<entity_qvl*>(static_cast<sketch_feature*>(chosen)->get_SketchPlane()))
            (void)plane->set_ShowDisplayObjects(on);
}

void vm_qvl_reference_dimension_tool::let_go_of_drive_feature()
{
    // The display has to go dark before the pointer is cleared, because the call finds the feature
    // through drive_feature_.
    show_drive_feature_dimensions(false);
    drive_feature_ = nullptr;
}

void vm_qvl_reference_dimension_tool::reset_Picks(bool all)
{
    show_Candidates(false);
    preview_wanted_ = false;
    held_text_.clear();
    if (preview_)
        preview_->set_Suppressed(true);
    // The candidates are cleared with the picks they were copied from; otherwise a preview could
    // still measure between ends that are no longer picked.
    hover_ = first_ = second_ = first_candidate_ = second_candidate_ = ReferenceDimensionPick{};
    face_edges_.clear();
    let_go_of_drive_feature();
    // When all is false the defined face and axis survive, and compute_plane goes on treating that
    // plane as the one in use.
    if (all) {
        defined_face_ = nullptr;
        defined_axis_ = nullptr;
    }
}

bool vm_qvl_reference_dimension_tool::press_new_button() { return dialog_ != nullptr && dialog_->press_new(); }

// ---- the dimension plane --------------------------------------------------------------

void vm_qvl_reference_dimension_tool::compute_plane()
{
    if (dialog_ == nullptr)
        return;
    // A flat pattern is measured in its own xy plane: the dialog's plane kind and offset are both
    // passed over for the distance and line angle types.
    const bool flat_view = single_pick_ != nullptr && single_pick_->get_DisplayType() == display_flat_pattern;
    // While the offset is being picked offset_ is left alone, since the dialog's value would
    // overwrite the one in work.
    if (!dialog_->is_pick_offset())
        offset_ = flat_view ? 0.0 : dialog_->location_offset();
    const int t = dialog_->type();
    // Takes over a stored frame; with null the present frame stands.
    const auto copy_frame = [this](const reference_dimension_coordinat_system* system) {
        if (system == nullptr)
            return;
        plane_origin_ = system->get_Origin();
        plane_x_ = system->get_Axis(0);
        plane_y_ = system->get_Axis(1);
        plane_normal_ = system->get_Axis(2);
    };
    const reference_dimension* current = get_ReferenceDimension();
    const reference_dimension_coordinat_system* current_plane = current != nullptr ? current->get_Plane() : nullptr;
    // A circle brings its own plane. The y axis is normal x major, so a normal along z and a major
    // axis along x give y, a right-handed frame. The offset is zero because the dimension lies in
    // the circle's plane.
    if (is_circle_type(t)) {
        if (first_.taken()) {
            plane_origin_ = first_.centre;
            plane_x_ = first_.major;
            plane_normal_ = first_.normal;
            plane_y_ = normalise(plane_normal_ * plane_x_);
            offset_ = 0.0;
        } else if (!is_new()) {
            copy_frame(current_plane);
        }
        return;
    }
    if (t == face_angle_dimension) {
        // For a new dimension the frame is not touched here: click_new calls
        // set_plane_across_faces once the second face is taken.
        if (!is_new())
            copy_frame(current_plane);
        return;
    }
    if (!is_distance(t) && t != line_angle_dimension)
        return;
    const int kind = flat_view ? plane_xy : dialog_->location_kind();
    if (kind == plane_by_snap_points) {
        // A plane just picked on a face stands until a dimension is placed
        // in it; then the last defined plane serves the next ones.
        if (is_new() && defined_face_ != nullptr)
            return;
        // A last defined plane that has been hidden is passed over. When there is no current
        // dimension either, the frame stays as it was.
        if (is_new() && last_defined_ != nullptr && last_defined_->get_ShowDisplayObjects())
            copy_frame(last_defined_);
        else
            copy_frame(current_plane);
        return;
    }
    plane_origin_ = SPAposition(0, 0, 0);
    switch (kind) {
    case plane_yz:
        plane_x_ = SPAunit_vector(0, 1, 0);
        plane_y_ = SPAunit_vector(0, 0, 1);
        break;
    case plane_xz:
        plane_x_ = SPAunit_vector(1, 0, 0);
        plane_y_ = SPAunit_vector(0, 0, 1);
        break;
    default:
        plane_x_ = SPAunit_vector(1, 0, 0);
        plane_y_ = SPAunit_vector(0, 1, 0);
        break;
    }
    // The normal follows from the axes, and the offset counts along it. For the xz plane, x x z
    // gives (0, -1, 0), so an offset of 5 puts the plane at y = -5; for yz and xy the normal is +x
    // and +z.
    plane_normal_ = normalise(plane_x_ * plane_y_);
}

bool vm_qvl_reference_dimension_tool::point_on_plane(ToolPoint point, SPAposition& at) const
{
    IVMView* v = view();
    if (v == nullptr)
        return false;
    const vm_ray ray = v->GetPickRay(point.x, point.y);
    const SPAvector direction(ray.direction.x, ray.direction.y, ray.direction.z);
    const SPAvector normal(plane_normal_);
    const double along = direction % normal;
    // A ray along the plane has no single meeting point. The output is left untouched, so callers
    // that ignore the result keep the last location.
    if (std::fabs(along) < 1e-12)
        return false;
    const SPAposition start(ray.origin.x, ray.origin.y, ray.origin.z);
    // The plane is moved along its normal by the offset before the ray is met with it: an origin
    // at 0, normal +z and offset 5 give a point with z = 5.
    const SPAposition origin = plane_origin_ + offset_ * normal;
    at = start + (((origin - start) % normal) / along) * direction;
    return true;
}

// ---- moves ------------------------------------------------------------------------------

bool vm_qvl_reference_dimension_tool::OnMouseMove(ToolPoint point)
{
    // While a parameter to drive is being chosen, moves must not reach the call below, which would
    // drop the chosen feature.
    if (dialog_ == nullptr || dialog_->is_drive_parameter())
        return false;
    let_go_of_drive_feature();
    if (dialog_->is_pick_plane()) {
        move_location_pick(point);
        show_Candidates(true);
    } else if (dialog_->is_pick_offset()) {
        move_offset_pick(point);
        update_PlanePreview();
    } else if (!is_new()) {
        // An existing dimension does not follow the cursor, so the previews are left as they are.
        return false;
    } else {
        if (is_distance(type()))
            move_distance(point);
        else if (is_circle_type(type()))
            move_circle(point);
        else if (type() == line_angle_dimension)
            move_line_angle(point);
        else if (type() == face_angle_dimension)
            move_face_angle(point);
        else if (type() == intersection_line_dimension)
            move_faces(point);
        // Of the points a distance takes, only a circle's centre is lit:
        // its whole edge shows which circle is meant.
        if (!is_distance(type()) || is_round_edge(hover_.entity))
            show_Candidates(true);
        else
            show_Candidates(false);
        update_DimensionPreview();
    }
    refill_previews();
    if (shown_in_ != nullptr)
        shown_in_->Redraw();
    return false;
}

void vm_qvl_reference_dimension_tool::move_distance(ToolPoint point)
{
    // Has to run before the cursor is projected below, because the dialog's plane or offset may
    // have changed since the last move.
    compute_plane();
    // An end is searched for only while one is missing. With both taken hover_ stays empty, as
    // click_new left it, and the next click places the dimension.
    if (!(first_.taken() && second_.taken())) {
        hover_ = ReferenceDimensionPick{};
        IVMView* v = view();
        if (v != nullptr) {
            const InterfacePtr<IVMInputPosition> event =
                vm_make_input_event(v, point.x, point.y, vm_button_none, 0, false, false);
            const int display_type = single_pick_ != nullptr ? single_pick_->get_DisplayType() : display_model;
            SPAposition at;
            ENTITY* found = pick_edge_point(event.get(), at, display_type);
            // The entity of the first end is not offered again as the second, even at another
            // point on it.
            if (found != nullptr && (!first_.taken() || found != first_.entity)) {
                hover_.entity = found;
                hover_.position = at;
            }
        }
        if (!first_.taken()) {
            first_candidate_ = hover_;
            return;
        }
    }
    // A taken first end always stands; the second candidate is the taken end, the hovered one or,
    // failing both, the bare cursor point.
    first_candidate_ = first_;
    if (second_.taken()) {
        second_candidate_ = second_;
        (void)point_on_plane(point, location_);
        // Needs the location just computed.
        follow_distance_type();
    } else if (hover_.taken()) {
        second_candidate_ = hover_;
    } else {
        // A position without an entity: the preview can stretch to the cursor, but taken() stays
        // false and a click does not accept it as an end.
        second_candidate_ = ReferenceDimensionPick{};
        (void)point_on_plane(point, second_candidate_.position);
    }
}

void vm_qvl_reference_dimension_tool::follow_distance_type()
{
    // Switches between horizontal and vertical by where the location lies. With ends at (0, 0) and
    // (10, 4), a location at (12, 2) is outside in x (12 + 2 is not 10) but inside in y (2 + 2 =
    // 4), so horizontal becomes vertical; (5, 8) turns it back. Inside both or outside both, the
    // type stays, which keeps it from flickering.
    const int t = type();
    if (t != horizontal_dimension && t != vertical_dimension)
        return;
    // The ends may lie off the dimension plane, so all three points are brought onto it before
    // their extents are compared.
    const SPAposition origin = plane_origin_ + offset_ * SPAvector(plane_normal_);
    const SPAposition a = project_onto(first_.position, origin, plane_normal_);
    const SPAposition b = project_onto(second_.position, origin, plane_normal_);
    const SPAposition l = project_onto(location_, origin, plane_normal_);
    // Inside an extent: the location's distances to both ends along that
    // axis add up to the ends' own distance.
    const auto inside = [&](const SPAunit_vector& axis) {
        const double pa = (a - origin) % SPAvector(axis);
        const double pb = (b - origin) % SPAvector(axis);
        const double pl = (l - origin) % SPAvector(axis);
        return std::fabs(std::fabs(pl - pa) + std::fabs(pl - pb) - std::fabs(pb - pa)) <= equal_tolerance;
    };
    const bool in_x = inside(plane_x_);
    const bool in_y = inside(plane_y_);
    if (t == horizontal_dimension && !in_x && in_y)
        dialog_->set_type(vertical_dimension);
    else if (t == vertical_dimension && !in_y && in_x)
        dialog_->set_type(horizontal_dimension);
}

void vm_qvl_reference_dimension_tool::move_circle(ToolPoint point)
{
    if (!first_.taken()) {
        hover_ = ReferenceDimensionPick{};
        IVMView* v = view();
        if (v == nullptr)
            return;
        const InterfacePtr<IVMInputPosition> event =
            vm_make_input_event(v, point.x, point.y, vm_button_none, 0, false, false);
        SPAposition at;
        ENTITY* found = pick_edge_point(event.get(), at, display_model);
        ReferenceDimensionPick circle;
        // Anything that is not round leaves hover_ empty. For a diameter an arc does too, while a
        // radius accepts it.
        if (circle_of(found, type() == diameter_dimension, circle))
            hover_ = circle;
        first_candidate_ = hover_;
        return;
    }
    // With the circle taken this sets its plane and a zero offset, so the location falls in the
    // plane of the circle.
    compute_plane();
    (void)point_on_plane(point, location_);
}

// ---- clicks -----------------------------------------------------------------------------

bool vm_qvl_reference_dimension_tool::OnClick(ToolPoint point)
{
    if (dialog_ == nullptr)
        return true;
    // Done before the click is handled, so that the previews it updates are attached to the view
    // now active.
    attach_previews_to_active_view();
    click(point);
    // A dimension placed joins the document's display, and the views rebuild
    // their lists.
    refill_previews();
    return true;
}

void vm_qvl_reference_dimension_tool::click(ToolPoint point)
{
    // The modes are tested in the same order as in GetPrompt and GetCursor; changing it in one
    // place would make the prompt or cursor promise another action than the click performs.
    if (dialog_->is_drive_parameter()) {
        click_drive_parameter();
        return;
    }
    if (dialog_->is_pick_plane()) {
        click_location_pick();
        return;
    }
    if (dialog_->is_pick_offset()) {
        click_offset_pick(point);
        return;
    }
    if (!is_new())
        return;
    // The location follows the click itself, wherever the last move left it.
    const bool located_by_plane = is_distance(type()) || is_circle_type(type());
    // Applies to the placing click alone: something still hovered means that the click takes an
    // end instead.
    if (located_by_plane && first_.taken() && (second_.taken() || is_circle_type(type())) && !hover_.taken()) {
        compute_plane();
        (void)point_on_plane(point, location_);
        if (is_distance(type()))
            follow_distance_type();
    }
    click_new();
}

void vm_qvl_reference_dimension_tool::click_new()
{
    const int t = type();
    const bool faces = t == face_angle_dimension || t == intersection_line_dimension;
    if (hover_.taken()) {
        if (faces) {
            // Read before take_face_pick, whose work may change first_. It tells the second face
            // from the first.
            const bool second_plane = first_.taken();
            if (take_face_pick() && second_plane) {
                // The intersection mark needs no location and is placed with the second face. An
                // angle between faces gets its plane here and waits for one more click.
                if (t == intersection_line_dimension)
                    (void)place_intersection_mark();
                else
                    (void)set_plane_across_faces();
            }
        } else if (!first_.taken()) {
            // The first click fills first_ and a later one second_; a circle type leaves second_
            // empty, since one curve is enough.
            first_ = hover_;
        } else if (!is_circle_type(t) && !second_.taken()) {
            second_ = hover_;
        }
        // Cleared so that a second click without a move in between does not take the same pick
        // again.
        hover_ = ReferenceDimensionPick{};
        // The preview shows once there is something to measure.
        preview_wanted_ = t == line_angle_dimension || t == face_angle_dimension ? second_.taken() : first_.taken();
        if (is_circle_type(t) || t == face_angle_dimension)
            update_PlanePreview();
        update_DimensionPreview();
        return;
    }
    const bool both = first_.taken() && second_.taken();
    // A click on nothing with picks still missing does nothing. Intersection marks are left out
    // because the second face has already placed them.
    if (is_circle_type(t) ? first_.taken() : both && t != intersection_line_dimension) {
        // The candidates carry the sector the cursor chose.
        if (t == line_angle_dimension || t == face_angle_dimension) {
            first_ = first_candidate_;
            second_ = second_candidate_;
        }
        (void)create_from_picks();
    }
}

// ---- prompts and cursors ----------------------------------------------------------------

bool vm_qvl_reference_dimension_tool::GetPrompt(ToolPoint, std::string& text)
{
    if (dialog_ == nullptr)
        return true;
    // The three states exclude each other, and a taken second_ counts as both without a look at
    // first_.
    const bool both = second_.taken();
    const bool one = first_.taken() && !both;
    const bool none = !first_.taken() && !both;
    if (dialog_->is_drive_parameter()) {
        text = drive_feature_ == nullptr ? "Select sketch" : "Select sketch dimension";
        return true;
    }
    if (dialog_->is_pick_plane()) {
        // With face and axis both picked the caller's text is left unchanged.
        if (defined_face_ == nullptr)
            text = "Select plane";
        else if (defined_axis_ == nullptr)
            text = "Horizontal axis";
        return true;
    }
    if (dialog_->is_pick_offset()) {
        text = "Select plane location";
        return true;
    }
    if (!is_new())
        return true;
    switch (type()) {
    case horizontal_dimension:
    case vertical_dimension:
    case aligned_dimension:
        text = none ? "Select start point" : one ? "Select end point" : "Location";
        break;
    case radius_dimension:
    case diameter_dimension:
        text = none ? "Select curve" : "Location";
        break;
    case line_angle_dimension:
        text = none ? "Select start line" : one ? "Select end line" : "Location";
        break;
    case face_angle_dimension:
        text = none ? "Select start plane" : one ? "Select end plane" : "Location";
        break;
    case intersection_line_dimension:
        // There is no location prompt here, because the second face completes the mark.
        text = none ? "Select start plane" : "Select end plane";
        break;
    default:
        break;
    }
    return true;
}

int vm_qvl_reference_dimension_tool::GetCursor()
{
    if (dialog_ == nullptr)
        return cursor_place;
    if (dialog_->is_drive_parameter())
        return cursor_drive;
    // Follows the stages of the prompt: first the face, then an edge for the horizontal axis, then
    // the neutral cursor.
    if (dialog_->is_pick_plane()) {
        if (defined_face_ == nullptr)
            return cursor_plane;
        return defined_axis_ == nullptr ? cursor_edge : cursor_place;
    }
    if (dialog_->is_pick_offset())
        return cursor_point;
    if (!is_new())
        return cursor_place;
    const bool both = second_.taken();
    switch (type()) {
    case horizontal_dimension:
    case vertical_dimension:
    case aligned_dimension:
        return both ? cursor_place : cursor_point;
    case radius_dimension:
    case diameter_dimension:
        // One pick is enough for a circle, so first_ decides here where the other types look at
        // second_.
        return first_.taken() ? cursor_place : cursor_edge;
    case line_angle_dimension:
        return both ? cursor_place : cursor_edge;
    // The angle between faces and the intersection mark, which both pick planes, come here, as
    // does any type not listed.
    default:
        return both ? cursor_place : cursor_plane;
    }
}
