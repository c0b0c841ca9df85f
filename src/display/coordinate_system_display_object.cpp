/*
 * Draws a drag handle, a line with a point at its free end, and turns pointer drags on it into
 * changes of one parameter of its owner, a model entity or an attribute. SetDragFrame supplies the
 * geometry and the parameter, and drawing, hit testing and dragging work from what it stored. A
 * drag runs OnBeginDrag, OnDrag and OnEndDrag in that order: the press saves the owner's value, a
 * move computes the new one from that saved value, and the release records the change or puts a
 * position back. With widget_drag_by_owner the owner's own handlers do the work instead.
 */
#include "display/coordinate_system_display_object.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "display/display_geometry.h"
#include "display/draw_options.h"
#include "display/display_seams.h"
#include "display/owner_sources.h"
#include "display/system_owner_sources.h"
#include "model/design/feature.h"
#include "model/framework/entity_qvl.h"
#include "model/history/event_recorders.h"
#include "options/options_holder.h"
#include "platform/services/cursor_ids.h"
#include "platform/services/messages.h"
#include "platform/vm/draw/draw_interfaces.h"
#include "platform/vm/input/input_event.h"
#include "platform/vm/math/spa_convert.h"
#include "platform/vm/view/view_interface.h"

namespace {
// Null and tool_owned_marker are ruled out before type_name() is called, so both simply answer
// false.
bool owner_type_is(ENTITY* owner, const char* type)
{
    return owner && owner != tool_owned_marker && std::string(owner->type_name()) == type;
}

// Draw gives these owners their own sizes and colour, and HitTest refuses them while they are not
// viewed.
bool is_reference_point_owner(ENTITY* owner)
{
    return owner_type_is(owner, "reference_dimension_point") ||
           owner_type_is(owner, "reference_dimension_coordinat_system");
}

// A length as the options show it, read back, so the owner gets the value
// the user sees.
double displayed_length(double value)
{
    double shown = value;
    // If the formatted text does not parse, the value is used as it came.
    return COptionsHolder::ParseDouble(COptionsHolder::FormatValue(value, false, false), shown) ? shown : value;
}
}  // namespace

// The size is taken from the options once, at construction: a punch diameter of 10 gives 4. A
// later change of the option reaches this object only if somebody calls set_Size.
vm_qvl_coordinate_system_display_object::vm_qvl_coordinate_system_display_object()
    : size_(0.4 * display::current_options().punch_diameter)
{
    // Not filed in any display list here: only set_Visible does that.
}

// Lifts the suspension that a new object starts with and that set_Mode sets again, provided the
// scale is not 0 and the geometry is finite. It also clears the highlight.
void vm_qvl_coordinate_system_display_object::SetDragFrame(const vm_vec3& origin, const vm_vec3& direction,
                                                           double scale, int parameter_id, int drag_kind,
                                                           int display_kind)
{
    origin_ = origin;
    // The direction is not normalised, so the handle is size_ long only for a unit direction. As
    // end_ is computed here, a later set_Size shows only after the next SetDragFrame.
    end_ = origin + direction * size_;
    direction_ = direction;
    scale_ = scale;
    parameter_id_ = parameter_id;
    drag_kind_ = drag_kind;
    set_DisplayKind(display_kind);
    // A frame that is not finite cannot be drawn or dragged either.
    suspended_ = scale == 0 || !std::isfinite(scale) || !is_finite(origin) || !is_finite(end_);
    set_Highlighted(false);
}

// The vector is kept as given; position_in_plane normalises it when needed and ignores the
// constraint if it is zero or parallel to the drag direction.
void vm_qvl_coordinate_system_display_object::set_OrthoConstraint(bool on, const vm_vec3& vector)
{
    ortho_ = on;
    ortho_vector_ = vector;
}

// The frame of the former mode must not stay on screen, so the handle is suspended until
// SetDragFrame or set_Suspended brings it back. Call this before SetDragFrame, not after it.
void vm_qvl_coordinate_system_display_object::set_Mode(int mode)
{
    mode_ = mode;
    suspended_ = true;
}

bool vm_qvl_coordinate_system_display_object::GetDragFrame(int, vm_vec3& origin, vm_vec3& direction, double& scale,
                                                           int& parameter_id, int& drag_kind)
{
    origin = origin_;
    direction = direction_;
    scale = scale_;
    parameter_id = parameter_id_;
    drag_kind = drag_kind_;
    return true;
}

int vm_qvl_coordinate_system_display_object::GetCursor() { return services::ids::IDC_PROGRAM_DEFAULT; }

void vm_qvl_coordinate_system_display_object::Draw(IVMDraw3D* d, IVMDraw2D*, IVMDrawContext* context,
                                                   IVMDisplayObjectFilter* filter, IVMDisplayObjectHost*)
{
    if (!d || !context || !get_Visible() || suspended_ || get_HiddenByUser())
        return;
    ENTITY* owner = get_Entity();
    // A coordinate_system3d owner shows its handle only while the sketch plane definition panel
    // was the last one opened.
    if (owner_type_is(owner, "coordinate_system3d") &&
        display::tool_states().current().last_panel != display::panel_sketch_plane_definition)
        return;
    if (!display_types_match(view_kind_of(filter), get_DisplayKind()))
        return;
    // is_tool_owned() is asked before the cast because the tool marker is not a feature that could
    // be looked into.
    if (owner && !is_tool_owned() && dynamic_cast<feature*>(owner) && !is_part_shown_in_view(owner, context))
        return;
    const display::DrawOptions o = display::current_options();
    double point_size = o.point_size, line_width = o.line_size;
    rgb_color color = o.widgets;
    if (owner_type_is(owner, "offset_line_bend_xy")) {
        // Sizes are cut to whole numbers: a point size of 5 becomes 7 here, and 8 if the highlight
        // below enlarges it again.
        point_size = std::trunc(1.5 * point_size);
        color = o.snap_points;
    } else if (is_reference_point_owner(owner)) {
        point_size = o.reference_points_size;
        line_width = o.reference_line_width;
        color = o.reference_points;
    }
    if (get_Highlighted() || dragging_) {
        color = o.highlight;
        // Truncation means thin lines do not grow: a width of 3 gives 3.75 and stays 3, while 4
        // becomes 5.
        line_width = std::trunc(line_width * 1.25);
        point_size = std::trunc(point_size * 1.25);
    }
    auto material = display::make_material(color);
    auto props = display::make_drawing_props(0, line_width, point_size);
    // Both pushes are undone in reverse order at the end of the method. Any return added in
    // between would have to pop them too.
    context->PushMaterialProps(material.get());
    context->PushDrawingProps(props.get());
    if (!same_point(origin_, end_, 1e-6))
        d->Line(origin_, end_);
    d->Points(&end_, 1);
    // While dragged, a feature or a coordinate system labels what is being changed.
    std::optional<display::CoordinateSystemLabelReader> reader;
    // The returned source may live inside reader, which is why reader is declared outside the call
    // and must outlast the use of labels.
    const auto* labels = display::parameter_label_source(owner_as<ENTITY>(), reader);
    vm_vec3 at;
    std::string label;
    if (dragging_ && labels && labels->parameter_label(parameter_id_, at, label) && is_finite(at)) {
        auto text = display::make_material(o.dimension_text);
        context->PushMaterialProps(text.get());
        d->Text(at, label);
        context->PopMaterialProps();
    }
    context->PopDrawingProps();
    context->PopMaterialProps();
}

// Works in view coordinates: both ends of the handle are projected and compared with the pointer.
// Locked handles are drawn but refused here.
bool vm_qvl_coordinate_system_display_object::HitTest(IVMInputPosition* position, InterfacePtr<IVMView>, int view_kind,
                                                      double tolerance, double& distance)
{
    if (!get_Visible() || suspended_ || !display_types_match(view_kind, get_DisplayKind()) || get_HiddenByUser() ||
        get_Locked() || !position)
        return false;
    const display::ToolState tool = display::tool_states().current();
    // While the reference dimension tool is in the middle of its work, handles must not take its
    // clicks.
    if (tool.active_tool == display::tool_reference_dimension && tool.busy)
        return false;
    if (is_reference_point_owner(get_Entity()) && !display::viewed_parts().is_entity_viewed(position, get_Entity()))
        return false;
    InterfacePtr<IVMView> view = position->get_View();
    vm_view_point a, b;
    if (!project_to_view(view.get(), origin_, a) || !project_to_view(view.get(), end_, b))
        return false;
    const vm_vec3 pointer{double(position->get_X()), double(position->get_Y()), 0};
    const vm_vec3 pa{a.x, a.y, 0}, pb{b.x, b.y, 0};
    // The free end is tried first and the line only if the end is too far. With the ends at (0,0)
    // and (100,0) and the pointer at (40,3), the end is about 60 away, the foot (40,0) lies on the
    // segment, and the distance becomes 3.
    distance = length(pb - pointer);
    if (distance > tolerance) {
        const vm_vec3 foot = project_point_to_line(pointer, pa, pb - pa);
        if (is_point_on_segment(foot, pa, pb))
            distance = length(pointer - foot);
    }
    // Only a hit within the tolerance, as every other class answers.
    return distance <= tolerance;
}

bool vm_qvl_coordinate_system_display_object::position_in_plane(IVMInputPosition* position, vm_vec3& out)
{
    if (!pick_point_on_plane(position, origin_, direction_, out))
        return false;
    // The constraint applies only if the owner allowed it through set_OrthoConstraint, and then
    // either Ctrl or the tools' ortho setting turns it on.
    const bool ctrl = position && (position->get_Modifiers() & vm_modifier_control);
    if (!ortho_ || !(ctrl || display::tool_states().current().ortho))
        return true;
    const vm_vec3 n = unit_or(direction_, {});
    const vm_vec3 e1 = unit_or(ortho_vector_, {});
    const vm_vec3 e2 = unit_or(cross(n, e1), {});
    // No usable frame can be built from a zero vector or one parallel to the normal, so the
    // unconstrained point stands.
    if (e1 == vm_vec3{} || e2 == vm_vec3{})
        return true;
    // Both points are measured from the origin, and the held axis keeps the coordinate of the
    // owner's position at the press, not of the pointer. From (10,5) to (14,6) the first axis
    // moved 4 and the second 1, so the result is (14,5).
    const vm_vec3 p = out - origin_, s = drag_start_position_ - origin_;
    double x = dot(p, e1), y = dot(p, e2);
    const double sx = dot(s, e1), sy = dot(s, e2);
    // Keep the axis that moved more; a tie keeps the second axis's movement.
    if (std::abs(x - sx) <= std::abs(y - sy))
        x = sx;
    else
        y = sy;
    out = origin_ + e1 * x + e2 * y + n * dot(p, n);
    return true;
}

bool vm_qvl_coordinate_system_display_object::back_at_press(IVMInputPosition* position) const
{
    vm_vec3 pointer;
    // Uses the same pick as OnBeginDrag, without the ortho constraint, and compares exactly: there
    // is no tolerance, so the smallest difference counts as a move.
    return pick_point_on_plane(position, origin_, direction_, pointer) && pointer == press_on_plane_;
}

namespace {
// Runs f on the owner's parameters: a model entity and an attribute offer the
// same parameter operations without a common base.
template <class F>
auto with_parameters(entity_qvl* entity, attrib_qvl* attrib, F f)
{
    // The entity wins when both are given. One of the two must be non-null; the callers check that
    // before they get here.
    return entity ? f(*entity) : f(*attrib);
}
}  // namespace

// OnDrag passes 0 as last_flag for each move and OnEndDrag passes 1 for the release. The result
// tells whether the owner took the position.
bool vm_qvl_coordinate_system_display_object::set_owner_position(const vm_vec3& p, int last_flag)
{
    return with_parameters(owner_entity(), owner_attrib(), [&](auto& owner) {
        SPAposition taken;
        // A flat display kind hands the point over as it is; any other kind goes through the
        // owner's transformed setter.
        if (get_DisplayKind() == display_kind_flat)
            return owner.set_PositionParameter(parameter_id_, vm_to_position(p), taken, 1, last_flag);
        return owner.set_PositionParameterTransformed(parameter_id_, vm_to_position(p), taken, 1, last_flag);
    });
}

bool vm_qvl_coordinate_system_display_object::OnBeginDrag(IVMInputPosition* position)
{
    // Set before the owner is called, so that is_dragging() is already true while it handles the
    // press.
    dragging_ = true;
    entity_qvl* entity = owner_entity();
    attrib_qvl* attrib = owner_attrib();
    if (!entity && !attrib) {
        dragging_ = false;
        return false;
    }
    if (drag_kind_ == widget_drag_by_owner)
        return entity && entity->on_widget_press(position, self());
    bool ran = false;
    with_parameters(entity, attrib, [&](auto& owner) {
        if (drag_kind_ == widget_drag_length) {
            // The value at the press is the base for the whole drag. OnDrag adds the total
            // movement to it, so rounding errors do not pile up from move to move.
            drag_start_value_ = owner.get_DoubleParameter(parameter_id_);
            ran = pick_point_on_line(position, origin_, direction_, drag_start_point_);
        } else if (drag_kind_ == widget_drag_position) {
            position_moved_ = false;
            // Two starting points are kept: where the pointer met the plane, for back_at_press,
            // and where the owner's position was, for undo and the ortho constraint.
            ran = pick_point_on_plane(position, origin_, direction_, press_on_plane_);
            drag_start_point_ = vm_from_spa(owner.get_VectorParameter(parameter_id_));
            drag_start_position_ = vm_from_spa(owner.get_PositionParameter(parameter_id_));
        }
    });
    // The drag is the user's step (history_step.h): what the owner does on
    // the press (a sketch rebuilds its plane's snap points) is undone with
    // the move, and a drag that changes nothing leaves no step.
    const bool answer = (entity && entity->on_widget_press(position, self())) || ran;
    dragging_ = answer;
    return answer;
}

bool vm_qvl_coordinate_system_display_object::OnDrag(IVMInputPosition* position)
{
    entity_qvl* entity = owner_entity();
    attrib_qvl* attrib = owner_attrib();
    if (!entity && !attrib)
        return false;
    if (drag_kind_ == widget_drag_by_owner)
        return entity && entity->on_widget_release(position, self());
    // Records whether this widget handled the move itself; the owner's answer is joined to it at
    // the end.
    bool ran = false;
    if (drag_kind_ == widget_drag_length) {
        vm_vec3 p;
        if (pick_point_on_line(position, origin_, direction_, p)) {
            const vm_vec3 v = p - drag_start_point_;
            // length() has no sign, so the dot product restores it. With scale 2 and a start value
            // of 10, moving 3 against the direction gives d = -6 and a value of 4, before rounding
            // to the displayed form.
            double d = length(v) * scale_;
            if (dot(unit_or(v, {}), direction_) < 0)
                d = -d;
            // Back at the press the value is the one it was, not rounded.
            const double value = d == 0 ? drag_start_value_ : displayed_length(drag_start_value_ + d);
            if (std::isfinite(value))
                with_parameters(entity, attrib, [&](auto& owner) {
                    double taken = 0;
                    return owner.set_DoubleParameter(parameter_id_, value, taken, 1);
                });
            ran = true;
        }
    } else if (drag_kind_ == widget_drag_position) {
        vm_vec3 p;
        if (position_in_plane(position, p)) {
            set_owner_position(p, 0);
            // Remembered even if the owner refused the position, so that OnEndDrag puts the start
            // position back when the drag is abandoned.
            position_moved_ = true;
            ran = true;
        }
    }
    if (entity && owner_type_is(entity, "sketch_feature")) {
        std::string text;
        if (entity->get_DisplayText(self(), text, 0))
            services::set_status_text(text);
    }
    return (entity && entity->on_widget_release(position, self())) || ran;
}

bool vm_qvl_coordinate_system_display_object::OnEndDrag(IVMInputPosition* position)
{
    entity_qvl* entity = owner_entity();
    attrib_qvl* attrib = owner_attrib();
    if (!entity && !attrib) {
        dragging_ = false;
        return false;
    }
    // This kind has no start value here to record or restore; the owner does both in its handler
    // if it needs them.
    if (drag_kind_ == widget_drag_by_owner) {
        dragging_ = false;
        return entity && entity->on_widget_drag(position, self());
    }
    bool ran = false;
    ENTITY* owner = get_Entity();
    // The owner put back where the press found it: not snapped, and bound
    // to what it was bound to before the press.
    const auto put_back = [&] {
        // Goes through set_PositionParameter for every display kind, because the saved start came
        // from the matching get_PositionParameter.
        with_parameters(entity, attrib, [&](auto& o) {
            SPAposition taken;
            return o.set_PositionParameter(parameter_id_, vm_to_position(drag_start_position_), taken, 0, 0);
        });
    };
    if (drag_kind_ == widget_drag_length) {
        record_delta_state_event();
        // The moves have already set the value, so the release only records it. It is read back
        // because the owner may have taken another value than the one offered.
        const double now =
            with_parameters(entity, attrib, [&](auto& o) { return o.get_DoubleParameter(parameter_id_); });
        record_change_double_event(owner, parameter_id_, drag_start_value_, now);
        ran = true;
    } else if (drag_kind_ == widget_drag_position) {
        vm_vec3 p;
        // Asked before position_in_plane: with the ortho constraint on, the constrained point
        // would not tell whether the pointer itself had returned.
        if (back_at_press(position)) {
            // Let go where it was pressed: nothing moved, nothing to record.
            if (position_moved_)
                put_back();
            ran = true;
        } else if (position_in_plane(position, p)) {
            // Comes before the final position is set, and the change itself is recorded only if
            // the owner accepts it; a refusal restores the start and beeps.
            record_delta_state_event();
            if (set_owner_position(p, 1)) {
                const SPAposition now =
                    with_parameters(entity, attrib, [&](auto& o) { return o.get_PositionParameter(parameter_id_); });
                record_change_position_event(owner, parameter_id_, vm_to_position(drag_start_position_), now);
            } else {
                put_back();
                services::beep();
            }
            ran = true;
        } else if (position_moved_) {
            // No point of the plane under the pointer (seen edge-on, every
            // pick ray runs along it): the drag ends where it began.
            put_back();
        }
    }
    const bool answer = (entity && entity->on_widget_drag(position, self())) || ran;
    // Cleared last, so the owner still sees the drag as running during its final call.
    dragging_ = false;
    return answer;
}
