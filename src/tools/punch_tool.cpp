/*
 * Places a punch in three clicks: the first takes the sketch plane of the face under the cursor,
 * the second a snap point as measure origin, the third the position. The current step is held in
 * plane_, placing_ and the sketch and origin flags, which the event handlers read and
 * tell_panel_toggles passes on to the panel. While a new punch is being placed only a preview
 * moves, and place then builds a separate punch from it. BeginEditOrigin joins the same path at
 * the second click with an existing punch, and finish_edit records its change instead of creating
 * anything.
 */
#include "tools/punch_tool.h"

#include <cmath>
#include <string>

#include "model/history/event_recorders.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/model_queries.h"
#include "model/design/feature.h"
#include "model/root/active_smpart_manager.h"
#include "model/root/smpart_manager.h"
#include "options/options_designer.h"
#include "options/options_holder.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/math/spa_vector.h"
#include "platform/services/messages.h"
#include "platform/services/string_table.h"
#include "platform/vm/view/view_interface.h"
#include "punch/punch_designer_options.h"
#include "punch/punch_feature_base.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point.h"
#include "tools/punch_placement.h"
#include "tools/punch_tool_seams.h"
#include "tools/tool_manager.h"

namespace {

constexpr int ids_select_sketch = 61591;  // "Select Sketch"
constexpr int ids_select_origin = 61592;  // "Select Origin"
constexpr int position_parameter = 117;
constexpr int measure_origin_parameter = 25;
constexpr int all_snap_kinds = 0xffff;

// The mask of snap kinds the active model allows; with no active model every kind in the mask
// counts.
int model_snap_types()
{
    smpart_manager* root = get_active_smpart_manager();
    return root != nullptr ? root->get_SnapTypes() : all_snap_kinds;
}

// The result indexes previews_, so a stored kind out of range becomes 0: with 11 kinds, 10 is kept
// while 11 and -1 both give 0.
int designer_punch_kind()
{
    if (COptionsHolder::GetSheet() == nullptr)
        return 0;
    const int kind = COptionsHolder::GetDesigner().m_ePunchType;
    return kind >= 0 && kind < punch_placement::kind_count ? kind : 0;
}

// A rectangle's or an obround's sizes, turn and insertion point on the
// preview (none: nothing to set).
void set_sizes(punch_feature_ver2* preview, double size_x, double size_y, double rotation, int insertion)
{
    if (preview == nullptr)
        return;
    double taken = 0.0;
    int kept = 0;
    preview->set_DoubleParameter(static_cast<ParameterId>(punch_feature_ver2::size_x_id), size_x, taken, 0);
    preview->set_DoubleParameter(static_cast<ParameterId>(punch_feature_ver2::size_y_id), size_y, taken, 0);
    preview->set_DoubleParameter(static_cast<ParameterId>(punch_feature_ver2::angle_id), rotation, taken, 0);
    preview->set_IntegerParameter(static_cast<ParameterId>(punch_feature_ver2::insertion_point_id), insertion, kept,
                                  0);
}

// A punch set down wholly off the sheet, or over the whole of a plate,
// cuts nothing: the user is told, naming it, and it stays where it was put
// so that it can be moved.
void warn_if_outside_plate(const punch_feature_ver2& punch)
{
    if (const std::string notice = punch_placement::cuts_nothing_notice(punch); !notice.empty())
        services::message_box(notice, "Korvane", services::MessageButtons::ok, services::MessageIcon::warning);
}

}  // namespace

// Previews are made without a part, so the tool itself has to erase them.
vm_qvl_punch_tool::~vm_qvl_punch_tool() { forget_previews(); }

void vm_qvl_punch_tool::forget_previews()
{
    // Taken by reference so that the slot itself becomes null; otherwise get_PreviewFeature would
    // hand out an erased feature.
    for (punch_feature_ver2*& preview : previews_) {
        punch_placement::erase_preview(preview);
        preview = nullptr;
    }
}

// Makes the preview of the current kind on first use and keeps it in its slot. A failed create
// leaves the slot null, so callers must check the result, and the next call tries again.
punch_feature_ver2* vm_qvl_punch_tool::get_PreviewFeature()
{
    if (kind_ < 0 || kind_ >= punch_placement::kind_count)
        return nullptr;
    punch_feature_ver2*& preview = previews_[static_cast<std::size_t>(kind_)];
    if (preview == nullptr)
        preview = punch_placement::make_preview(kind_);
    return preview;
}

void vm_qvl_punch_tool::set_PunchKind(int kind)
{
    // An unknown kind is ignored and the current one stays.
    if (kind >= 0 && kind < punch_placement::kind_count)
        kind_ = kind;
}

// Has to follow every change of the four flags, or the panel shows a step the tool is no longer
// in.
void vm_qvl_punch_tool::tell_panel_toggles()
{
    punch_panel().set_toggles(sketch_enabled_, sketch_checked_, origin_enabled_, origin_checked_);
}

void vm_qvl_punch_tool::set_CheckSketch(bool on)
{
    sketch_checked_ = on;
    tell_panel_toggles();
}

void vm_qvl_punch_tool::set_CheckOrigin(bool on)
{
    origin_checked_ = on;
    tell_panel_toggles();
}

void vm_qvl_punch_tool::reset_state()
{
    // Clears the placing and editing state but leaves the previews and the panel flags alone;
    // Activate sets those itself.
    placing_ = false;
    plane_ = nullptr;
    context_face_ = nullptr;
    hover_valid_ = false;
    hover_in_plane_ = SPAposition(0, 0, 0);
    saved_position_ = SPAposition(0, 0, 0);
    edited_ = nullptr;
    saved_origin_ = nullptr;
    editing_ = false;
}

void vm_qvl_punch_tool::Activate()
{
    if (manager_ != nullptr)
        manager_->SuspendWidgets(true);
    reset_state();
    // The kind comes before get_PreviewFeature below, which uses it to choose the slot.
    kind_ = designer_punch_kind();
    // Previews of an earlier run are erased, not only forgotten: each one is
    // a whole feature with its snap points.
    forget_previews();
    punch_feature_ver2* preview = get_PreviewFeature();
    punch_panel().show_feature(preview);
    // Only the sketch step is open at the start; the origin step is enabled once pick_plane has
    // found a plane.
    sketch_enabled_ = sketch_checked_ = true;
    origin_enabled_ = origin_checked_ = false;
    tell_panel_toggles();
}

void vm_qvl_punch_tool::Deactivate()
{
    context_face_ = nullptr;
    if (manager_ != nullptr)
        manager_->SuspendWidgets(false);
    sketch_enabled_ = sketch_checked_ = false;
    origin_enabled_ = true;
    origin_checked_ = false;
    tell_panel_toggles();
    // Reads the slot directly, because get_PreviewFeature would create a preview merely to hide
    // it.
    if (punch_feature_ver2* preview = previews_[static_cast<std::size_t>(kind_)]) {
        preview->set_ShowDisplayObjects(false);
        preview->set_SketchPlane(nullptr);
        // Kept across runs of the tool, the preview must not point at a part
        // that an undo or a close may take away meanwhile.
        preview->set_SMPart(nullptr);
    }
    if (plane_ != nullptr)
        plane_->clear_SnapPoints();
    hover_valid_ = false;
}

void vm_qvl_punch_tool::EndSketchPlane()
{
    // The plane's markers and display are switched off while the pointer is still held. The
    // preview and the panel flags are not touched.
    if (plane_ != nullptr) {
        plane_->clear_SnapPoints();
        plane_->set_ShowDisplayObjects(false);
    }
    plane_ = nullptr;
    placing_ = false;
    hover_valid_ = false;
    hover_in_plane_ = SPAposition(0, 0, 0);
}

bool vm_qvl_punch_tool::BeginEditOrigin(punch_feature_ver2* punch)
{
    if (punch == nullptr || punch->get_SketchPlaneEntity() == nullptr)
        return false;
    edited_ = punch;
    editing_ = true;
    // The old origin and position are kept for the change events in finish_edit, and must be read
    // here because the following clicks alter the punch itself.
    saved_origin_ = punch->get_MeasureOriginSnapPoint();
    saved_position_ = punch->get_OffsetPosition();
    plane_ = punch->get_SketchPlaneEntity();
    placing_ = false;
    hover_valid_ = false;
    hover_in_plane_ = SPAposition(0, 0, 0);
    punch_panel().show_feature(punch);
    // With the plane known and only the origin checked, the next click goes straight to
    // pick_origin.
    sketch_enabled_ = sketch_checked_ = false;
    origin_enabled_ = origin_checked_ = true;
    tell_panel_toggles();
    return true;
}

// ---- where the cursor is ------------------------------------------------------------

bool vm_qvl_punch_tool::position_in_sketch(ToolPoint point, SPAposition& in_sketch) const
{
    ToolView* tool_view = manager_ != nullptr ? manager_->get_View() : nullptr;
    IVMView* v = tool_view != nullptr ? tool_view->visualization_view() : nullptr;
    if (v == nullptr || plane_ == nullptr)
        return false;
    const vm_ray ray = v->GetPickRay(point.x, point.y);
    // The plane is described in model space by the images of the sketch's origin and z axis. The
    // transform moves the position but only turns the vector, so the normal picks up no
    // translation.
    const SPAtransf to_model = plane_->get_SketchToModelTransform();
    const SPAposition origin = SPAposition(0, 0, 0) * to_model;
    const SPAvector normal = SPAvector(0, 0, 1) * to_model;
    const SPAvector direction(ray.direction.x, ray.direction.y, ray.direction.z);
    const double along = direction % normal;
    // A ray parallel to the plane meets it nowhere.
    if (std::fabs(along) < 1e-12)
        return false;
    const SPAposition start(ray.origin.x, ray.origin.y, ray.origin.z);
    // The ray's direction need not have unit length, as dividing by along cancels it. For the
    // plane z = 0, a start of (2, 3, 10) and a direction of (0, 0, -2), along is -2 and the factor
    // -10 / -2 = 5, which gives (2, 3, 0).
    const SPAposition in_model = start + (((origin - start) % normal) / along) * direction;
    in_sketch = in_model * plane_->get_ModelToSketchTransform();
    return true;
}

sketch_plane* vm_qvl_punch_tool::plane_under_cursor() const
{
    if (manager_ == nullptr)
        return nullptr;
    // Only a flat face will do, and only one whose feature has a sketch plane; anything else under
    // the cursor gives null.
    ENTITY* picked = manager_->get_PickedEntity(0);
    if (!is_FACE(picked) || !is_PLANE(static_cast<FACE*>(picked)->geometry()))
        return nullptr;
    auto* owner = dynamic_cast<feature*>(find_picked_feature(picked));
    return owner != nullptr ? dynamic_cast<sketch_plane*>(owner->get_SketchPlane()) : nullptr;
}

bool vm_qvl_punch_tool::pick_plane()
{
    sketch_plane* plane = plane_under_cursor();
    if (plane == nullptr)
        return false;
    // Reached only on a hit, so a click beside any usable face leaves the tool waiting for a
    // plane.
    plane_ = plane;
    sketch_checked_ = false;
    origin_checked_ = true;
    sketch_enabled_ = origin_enabled_ = true;
    tell_panel_toggles();
    return true;
}

void vm_qvl_punch_tool::hover_origin(ToolPoint point)
{
    punch_feature_ver2* punch = current();
    // Markers of all kinds are refreshed here; the model's own mask is applied later, in
    // snap_Position and marker_under_cursor.
    plane_->update_SnapPoints(all_snap_kinds, editing_ ? edited_ : nullptr);
    SPAposition at;
    // Cleared before the early return, so that a failed projection cannot leave an older hover
    // position valid.
    hover_valid_ = false;
    if (!position_in_sketch(point, at))
        return;
    SPAposition snapped;
    int kind = 0;
    snap_point* found = nullptr;
    // When the plane's own snapping finds no point, the nearest marker on the screen is tried
    // instead.
    if (!plane_->snap_Position(at, 1, punch, snapped, kind, found, model_snap_types()) || found == nullptr)
        found = marker_under_cursor(point);
    SPAposition local;
    if (found != nullptr && found->get_LocalPosition(local)) {
        // The snap point's own position is stored, not the cursor's, so the origin lands exactly
        // on the point. It counts only while hover_valid_ is true.
        hover_in_plane_ = local;
        hover_valid_ = true;
    }
}

snap_point* vm_qvl_punch_tool::marker_under_cursor(ToolPoint point) const
{
    ToolView* tool_view = manager_ != nullptr ? manager_->get_View() : nullptr;
    IVMView* v = tool_view != nullptr ? tool_view->visualization_view() : nullptr;
    if (v == nullptr || plane_ == nullptr)
        return nullptr;
    const SPAtransf to_model = plane_->get_SketchToModelTransform();
    const int mask = model_snap_types();
    snap_point* nearest = nullptr;
    // Starting at the reach makes it the upper limit, and the <= below lets a marker exactly at
    // that distance count. On a tie the later one wins: of markers 5, 3 and 3 pixels away, all
    // within reach, the third is returned.
    double best = marker_reach_pixels;
    for (snap_point* s : plane_->get_SnapPoints()) {
        SPAposition local;
        if ((s->get_SnapType() & mask) == 0 || !s->get_LocalPosition(local))
            continue;
        const SPAposition p = local * to_model;
        const vm_view_point on_screen = v->project_to_view({p.x(), p.y(), p.z()});
        // Measured on the screen, so the reach stays the same at any zoom.
        const double d = std::hypot(on_screen.x - point.x, on_screen.y - point.y);
        if (d <= best) {
            best = d;
            nearest = s;
        }
    }
    return nearest;
}

bool vm_qvl_punch_tool::pick_origin(ToolPoint point)
{
    punch_feature_ver2* punch = current();
    if (plane_ == nullptr || punch == nullptr)
        return false;
    // Hovers again at the clicked point, so the pick does not depend on an earlier mouse move.
    hover_origin(point);
    if (!hover_valid_)
        return false;
    punch->set_SketchPlane(plane_);
    // An edited punch keeps its old origin linked until the placement
    // records its removal: the feature detaches it only while it has no
    // outline.
    if (!punch->set_MeasureOriginFromPoint(hover_in_plane_, true, model_snap_types()))
        return false;
    // A preview has no part of its own and takes the plane's; an edited punch already belongs to
    // one.
    if (!editing_)
        punch->set_SMPart(plane_->get_SMPart());
    sketch_checked_ = origin_checked_ = false;
    sketch_enabled_ = origin_enabled_ = true;
    tell_panel_toggles();
    // From here on, mouse moves go to follow_cursor and the next click to place.
    placing_ = true;
    hover_valid_ = false;
    plane_->clear_SnapPoints();
    // Brings the punch to the cursor at once instead of waiting for the next mouse move.
    follow_cursor(point);
    return true;
}

void vm_qvl_punch_tool::follow_cursor(ToolPoint point)
{
    punch_feature_ver2* punch = current();
    SPAposition at;
    // Where the ray misses the plane, the punch stays at its last position.
    if (punch == nullptr || !position_in_sketch(point, at))
        return;
    punch->set_PositionFromPoint(at, true, model_snap_types());
    punch_panel().show_feature(punch);
}

// ---- events ----------------------------------------------------------------------------

bool vm_qvl_punch_tool::OnClick(ToolPoint point)
{
    hover_valid_ = false;
    // A full run passes here three times: with no plane and the sketch checked it picks the plane,
    // with a plane and the origin checked it picks the origin, and with placing_ set and both
    // unchecked it places. While placing, checking either toggle again makes clicks do nothing.
    if (plane_ == nullptr && sketch_checked_)
        return pick_plane();
    if (!placing_) {
        if (plane_ == nullptr)
            return false;
        return origin_checked_ && pick_origin(point);
    }
    if (plane_ != nullptr && !sketch_checked_ && !origin_checked_)
        return place(point);
    return false;
}

bool vm_qvl_punch_tool::OnMouseMove(ToolPoint point)
{
    if (plane_ == nullptr)
        return false;
    if (!placing_ && origin_checked_)
        hover_origin(point);
    else if (placing_ && !sketch_checked_ && !origin_checked_)
        follow_cursor(point);
    return false;
}

bool vm_qvl_punch_tool::GetPrompt(ToolPoint, std::string& text)
{
    // While the punch follows the cursor neither flag is set, and text is left as the caller
    // passed it.
    if (sketch_checked_)
        text = services::load_string(ids_select_sketch);
    else if (origin_checked_)
        text = services::load_string(ids_select_origin);
    return true;
}

// Adds no items; it only remembers the bend face under the cursor.
bool vm_qvl_punch_tool::AddContextMenuItems(ToolPoint, std::vector<ContextMenuItem>&)
{
    if (manager_ != nullptr)
        context_face_ = manager_->get_PickedBendFace();
    return false;
}

// ---- placing -----------------------------------------------------------------------------

bool vm_qvl_punch_tool::finish_edit()
{
    // The punch already stands at its new place, moved there by follow_cursor, so what is left is
    // to record the old and new values. The delta state comes first, as it does for a new punch.
    punch_feature_ver2* punch = edited_;
    record_delta_state_event();
    record_change_position_event(punch, position_parameter, saved_position_, punch->get_OffsetPosition());
    snap_point* now = punch->get_MeasureOriginSnapPoint();
    record_change_snap_point_event(punch, measure_origin_parameter, saved_origin_, now);
    // Picking the same origin again leaves both pointers equal, and the snap point still in use
    // must not be removed.
    if (saved_origin_ != nullptr && saved_origin_ != now) {
        punch->remove_SnapPoint(saved_origin_);
        record_delete_attrib_event(saved_origin_, punch);
    }
    // The part and the punch are held in locals because the members are cleared before the tool
    // exits, and both are needed after that.
    smpart* part = punch->get_SMPart();
    editing_ = false;
    edited_ = nullptr;
    saved_origin_ = nullptr;
    if (manager_ != nullptr)
        manager_->ExitTool();
    if (part != nullptr) {
        // Regenerated before the warning, which judges the punch by its outline.
        regenerate_part(part);
        warn_if_outside_plate(*punch);
    }
    punch->edit(0);
    return true;
}

bool vm_qvl_punch_tool::place(ToolPoint point)
{
    // Moves the punch to the clicked point first, so it does not land where the last mouse move
    // left it.
    follow_cursor(point);
    if (editing_)
        return finish_edit();
    punch_feature_ver2* preview = get_PreviewFeature();
    if (preview == nullptr)
        return false;
    // Creation still goes on without an origin: create_punch_from_preview then makes one from the
    // plane's origin reference.
    if (preview->get_MeasureOriginSnapPoint() == nullptr)
        services::message_box("Getting Origin from SketchPlane");
    punch_feature_ver2* made = punch_placement::create_punch_from_preview(*preview, plane_->get_SMPart());
    // After a failure placing_ and the preview stay as they are, so another click can try again.
    if (made == nullptr) {
        services::message_box("The punch could not be made.");
        return true;
    }
    last_punch_ = made;
    warn_if_outside_plate(*made);
    punch_panel().show_feature(made);
    // Hidden rather than erased, because a further insertion uses the same preview.
    preview->set_ShowDisplayObjects(false);
    made->edit(0);
    made->update_display();
    placing_ = false;
    punch::save_punch_type(made->get_ToolKind());
    made->save_Defaults();
    // For repeated insertion plane_ is kept and placing_ is already false, so the next click picks
    // a new origin on the same plane.
    if (punch_panel().insert_multiple()) {
        sketch_checked_ = false;
        origin_checked_ = true;
        sketch_enabled_ = origin_enabled_ = true;
        tell_panel_toggles();
    } else if (manager_ != nullptr) {
        manager_->ExitTool();
    }
    return true;
}

// ---- values from a library tool or the panel ------------------------------------------

void vm_qvl_punch_tool::SetCircular(double diameter)
{
    // The kind is set first, since it decides which preview get_PreviewFeature returns and the
    // value goes to.
    set_PunchKind(0);
    if (punch_feature_ver2* preview = get_PreviewFeature()) {
        double taken = 0.0;
        preview->set_DoubleParameter(static_cast<ParameterId>(20), diameter, taken, 0);
    }
}

void vm_qvl_punch_tool::SetRectangular(double size_x, double size_y, double rotation, int insertion)
{
    set_PunchKind(1);
    set_sizes(get_PreviewFeature(), size_x, size_y, rotation, insertion);
}

void vm_qvl_punch_tool::SetObround(double size_x, double size_y, double rotation, int insertion)
{
    set_PunchKind(2);
    set_sizes(get_PreviewFeature(), size_x, size_y, rotation, insertion);
}

void vm_qvl_punch_tool::SetPolygon(double diameter, int edges, double rotation, bool inside)
{
    set_PunchKind(3);
    if (punch_feature_ver2* preview = get_PreviewFeature()) {
        double taken = 0.0;
        bool kept = false;
        preview->set_DoubleParameter(static_cast<ParameterId>(20), diameter, taken, 0);
        // The edge count goes through the double setter, so 6 edges are passed as 6.0.
        preview->set_DoubleParameter(static_cast<ParameterId>(84), static_cast<double>(edges), taken, 0);
        preview->set_DoubleParameter(static_cast<ParameterId>(23), rotation, taken, 0);
        preview->set_BooleanParameter(static_cast<ParameterId>(85), inside, kept, 0);
    }
}
