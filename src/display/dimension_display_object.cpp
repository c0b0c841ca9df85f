/*
 * Draws linear, angular and vector dimensions and lets the user change the measured parameter by
 * dragging or through a dialog. The Set methods store their input through begin_setup and then
 * call rebuild, which computes the lines, arrows and text in shape_; drawing and hit testing read
 * that shape. A drag changes the placement, the owner's value or both, depending on the modifier
 * keys, and rebuilds the shape as it goes. OnEndDrag records an accepted change of value, or
 * restores the value from the press.
 */
#include "display/dimension_display_object.h"

#include <cmath>
#include <numbers>
#include <optional>

#include "model/framework/context_menu.h"
#include "display/display_geometry.h"
#include "display/draw_options.h"
#include "display/display_seams.h"
#include "display/owner_sources.h"
#include "display/sketch_owner_sources.h"
#include "model/design/feature.h"
#include "model/framework/entity_qvl.h"
#include "model/history/event_recorders.h"
#include "model/history/history_step.h"
#include "options/options_holder.h"
#include "platform/services/cursor_ids.h"
#include "platform/services/messages.h"
#include "platform/services/string_table.h"
#include "platform/vm/draw/draw_interfaces.h"
#include "platform/vm/input/input_event.h"

namespace {
constexpr int tip_dimension_drag = 41621;
constexpr double full_turn_degrees = 360.0;

// Any label but these four gives an empty prefix, so the text is then the bare value.
const char* axis_prefix(int label)
{
    switch (label) {
    case 128:
        return "dX = ";
    case 256:
        return "dY = ";
    case 512:
        return "dZ = ";
    case 1024:
        return "L = ";
    default:
        return "";
    }
}

// Truncates to whole steps; a step that is not above 0 leaves the value as
// it is (the options keep it positive, but a zero would divide by zero).
double snap_to_step(double value, double step)
{
    if (!(step > 0) || !std::isfinite(step))
        return value;
    // Truncation goes towards zero: with a step of 0.5, 7.9 becomes 7.5 and -7.9 becomes -7.5.
    return std::trunc(value / step) * step;
}
}  // namespace

// Offset and radius get their defaults only here. No Set method resets them, so a dimension the
// user has dragged away keeps its place when its geometry is set again.
vm_qvl_dimension_display_object::vm_qvl_dimension_display_object()
{
    const display::DrawOptions o = display::current_options();
    offset_ = o.offset_from_contour;
    radius_ = o.offset_from_contour;
}

// First half of every Set method. It clears suppressed_, which the rebuild() that follows may set
// again, so the two must run in this order.
void vm_qvl_dimension_display_object::begin_setup(const vm_vec3& offset_direction, const vm_vec3& plane_point,
                                                  const vm_vec3& plane_normal, const vm_vec3* drag_origin,
                                                  const vm_vec3* drag_direction, int parameter_id, int drag_kind,
                                                  int view_kind, int kind)
{
    parameter_id_ = parameter_id;
    drag_kind_ = drag_kind;
    set_DisplayKind(view_kind);
    plane_point_ = plane_point;
    // The normal comes first because the offset direction is flattened into its plane just below.
    shape_.normal = unit_or(plane_normal, {0, 0, 1});
    // A zero or in-plane-less offset direction falls back to a direction in the plane.
    vm_vec3 o = unit_or(-offset_direction, {});
    o = unit_or(o - shape_.normal * dot(o, shape_.normal), {});
    // With the normal along Z the first cross product gives (0,1,0). A normal along X makes that
    // product zero, and the one with Y takes over.
    if (o == vm_vec3{})
        o = unit_or(cross(shape_.normal, {1, 0, 0}), unit_or(cross(shape_.normal, {0, 1, 0}), {0, 1, 0}));
    // This is the reverse of the direction passed in, so code that moves outwards subtracts it.
    // For an offset direction of (0,-1,0) and a normal of (0,0,1) it is (0,1,0), and the line
    // direction becomes (1,0,0).
    shape_.offset_direction = o;
    shape_.line_direction = unit_or(cross(o, shape_.normal), {1, 0, 0});
    drag_origin_ = drag_origin ? *drag_origin : vm_vec3{};
    drag_direction_ = drag_direction ? *drag_direction : vm_vec3{};
    shape_.kind = kind;
    suppressed_ = false;
}

void vm_qvl_dimension_display_object::SetLinear(const vm_vec3& a, const vm_vec3& b, const vm_vec3& offset_direction,
                                                const vm_vec3& plane_point, const vm_vec3& plane_normal,
                                                const vm_vec3* drag_origin, const vm_vec3* drag_direction,
                                                int parameter_id, int drag_kind, int view_kind)
{
    // Must precede rebuild(), which takes the kind, the plane and the directions from what it
    // stores.
    begin_setup(offset_direction, plane_point, plane_normal, drag_origin, drag_direction, parameter_id, drag_kind,
                view_kind, dimension_linear);
    point_a_ = a;
    point_b_ = b;
    rebuild();
}

void vm_qvl_dimension_display_object::SetAngular(const vm_vec3& point1, const vm_vec3& direction1,
                                                 const vm_vec3& point2, const vm_vec3& direction2,
                                                 const vm_vec3& offset_direction, const vm_vec3& plane_point,
                                                 const vm_vec3& plane_normal, const vm_vec3* drag_origin,
                                                 const vm_vec3* drag_direction, int parameter_id, int drag_kind,
                                                 int view_kind)
{
    begin_setup(offset_direction, plane_point, plane_normal, drag_origin, drag_direction, parameter_id, drag_kind,
                view_kind, dimension_angular);
    // A leg without a direction falls back to the line direction, so the angle is still defined.
    leg_[0] = unit_or(direction1, shape_.line_direction);
    leg_[1] = unit_or(direction2, shape_.line_direction);
    vm_vec3 on1, on2;
    // The arc's centre is where the two legs meet. If they do not, one of the given points serves
    // instead: the first for a chamfer angle, the second otherwise.
    const bool met = closest_points_of_lines(point1, leg_[0], point2, leg_[1], on1, on2);
    if (same_point(point1, point2))
        centre_ = point1;
    else if (parameter_id == parameter_chamfer_angle)
        centre_ = met ? on1 : point1;
    else
        centre_ = met ? on1 : point2;
    // Both extension lines start at the centre unless a case below finds a better point.
    point_a_ = point_b_ = centre_;
    if (parameter_id == parameter_angle) {
        point_a_ = point1;
        const bool opposite = same_point(leg_[0], -leg_[1], 1e-12);
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives no
        // number; the clamp prevents that.
        const double between = std::acos(std::clamp(dot(leg_[0], leg_[1]), -1.0, 1.0));
        if (same_point(leg_[0], leg_[1], 1e-12))
            point_b_ = point_a_;
        else if (!opposite && std::abs(between - std::numbers::pi / 2) < display_tolerance)
            point_b_ = centre_ + leg_[1] * length(point_a_ - centre_);
    } else if (parameter_id == parameter_chamfer_angle) {
        point_b_ = point2;
        if (!met)
            point_a_ = point2;
    }
    rebuild();
}

void vm_qvl_dimension_display_object::SetVector(const vm_vec3& start, const vm_vec3& vector, double& value,
                                                const vm_vec3& offset_direction, const vm_vec3& plane_point,
                                                const vm_vec3& plane_normal, const vm_vec3* drag_origin,
                                                const vm_vec3* drag_direction, int parameter_id, int drag_kind,
                                                int view_kind)
{
    begin_setup(offset_direction, plane_point, plane_normal, drag_origin, drag_direction, parameter_id, drag_kind,
                view_kind, dimension_vector);
    point_a_ = start;
    // A vector that is not finite is replaced by zero, so the dimension measures 0 instead of
    // being suppressed.
    vector_ = is_finite(vector) ? vector : vm_vec3{};
    rebuild();
    value = shape_.measured;
}

void vm_qvl_dimension_display_object::rebuild()
{
    // Geometry that is not finite would draw garbage: such a dimension stays
    // suppressed until a set-up gives usable values.
    if (!is_finite(point_a_) || !is_finite(point_b_) || !is_finite(plane_point_) || !is_finite(centre_) ||
        !std::isfinite(offset_) || !std::isfinite(radius_)) {
        suppressed_ = true;
        return;
    }
    const display::DrawOptions o = display::current_options();
    // These distances are read from the options on every rebuild, so a changed option takes effect
    // at the next one.
    const double e = o.extend_beyond_dim_lines, m = o.offset_from_dim_line, c = 0.25 * o.text_size;
    DimensionShape& s = shape_;
    switch (s.kind) {
    case dimension_linear:
        build_linear(s, point_a_, point_b_, plane_point_, offset_, e, m, c, drag_direction_);
        s.text = std::string(axis_prefix(axis_label_)) + display::format_value(s.measured, false);
        break;
    case dimension_angular:
        build_angular();
        break;
    case dimension_vector: {
        const vm_vec3& oo = s.offset_direction;
        // With g at the origin, o = (0,1,0), an offset of 10 and an extension of 2, the extension
        // line ends at (0,-10,0) and the dimension line starts at (0,-8,0): the extension line
        // runs past it by 2. A vector (5,0,0) then measures 5.
        s.g = project_to_plane(point_a_, plane_point_, s.normal);
        s.extension_end[0] = s.g - oo * offset_;
        s.t = s.extension_end[0] + oo * e;
        s.u = s.t + vector_;
        s.outside[0] = s.outside[1] = 0;
        s.text_position = s.t + oo * m + s.normal * m;
        s.measured = length(s.t - s.u);
        s.text = display::format_value(s.measured, false);
        set_straight_arrows(s, c, drag_direction_);
        break;
    }
    default:
        break;
    }
}

void vm_qvl_dimension_display_object::build_angular()
{
    const display::DrawOptions o = display::current_options();
    const double e = o.extend_beyond_dim_lines, m = o.offset_from_dim_line, c = 0.25 * o.text_size;
    DimensionShape& s = shape_;
    s.g = project_to_plane(point_a_, plane_point_, s.normal);
    s.l = project_to_plane(point_b_, plane_point_, s.normal);
    double sweep = angle_about(leg_[0], leg_[1], s.normal);
    // A chamfer angle is taken the short way round with its sign: a sweep of 300 degrees becomes
    // -60.
    if (parameter_id_ == parameter_chamfer_angle && sweep > std::numbers::pi)
        sweep -= 2 * std::numbers::pi;
    s.measured = sweep * degrees_per_radian;
    s.text = display::format_value(s.measured, true);
    const double start = angle_about(s.line_direction, leg_[0], s.normal);
    // The measured value keeps its sign, while the arc of a plain angle is drawn with the absolute
    // sweep.
    build_arc(s, centre_, radius_, start, parameter_id_ == parameter_angle ? std::abs(sweep) : sweep, e, m, c);
    // Runs after build_arc because it needs the arc's end. If the arc does not reach past point b,
    // the second extension line becomes a short stroke across the arc's end: with a radius of 10
    // and an extension of 2 it runs from 8 to 12 from the centre.
    if (parameter_id_ == parameter_chamfer_angle && radius_ <= length(point_b_ - centre_) + display_tolerance) {
        s.l = s.arc.back() - unit_or(s.arc.back() - centre_, {}) * e;
        s.extension_end[1] = s.arc.back() + unit_or(s.arc.back() - s.l, {}) * e;
    }
}

bool vm_qvl_dimension_display_object::owner_part_shown(IVMDrawContext* context)
{
    if (!has_owner() && shown_with_part_of_ != nullptr)
        return is_part_shown_in_view(shown_with_part_of_, context);
    if (is_tool_owned() || !has_owner())
        return true;
    if (auto* f = dynamic_cast<feature*>(get_Entity()))
        return is_part_shown_in_view(f, context);
    std::optional<display::ConstructionLineReader> reader;
    if (const auto* line = display::construction_line_source(owner_as<ENTITY>(), reader))
        return is_part_shown_in_view(line->sketch_plane(), context);
    return true;
}

void vm_qvl_dimension_display_object::Draw(IVMDraw3D* d, IVMDraw2D*, IVMDrawContext* context,
                                           IVMDisplayObjectFilter* filter, IVMDisplayObjectHost*)
{
    if (!d || !context || !get_Visible() || suppressed_ || get_HiddenByUser())
        return;
    // The model filter is tried before the flat one; with neither, the kind stays none and
    // display_types_match decides.
    int view_kind = display_kind_none;
    if (filter && filter->PassesName(display_type_model))
        view_kind = display_kind_model;
    else if (filter && filter->PassesName(display_type_flat))
        view_kind = display_kind_flat;
    if (!display_types_match(view_kind, get_DisplayKind()) || !owner_part_shown(context))
        return;

    const display::DrawOptions o = display::current_options();
    auto props = display::make_drawing_props(0, o.dim_line_width + (get_Highlighted() ? 1 : 0));
    vm_font font = props ? props->get_Font() : vm_font{};
    font.point_size = o.text_size;
    if (props)
        props->set_Font(font);
    auto line_material = display::make_material(o.dimension_line);
    auto extension_material = display::make_material(o.dimension_extension_line);
    context->PushMaterialProps(line_material.get());
    context->PushDrawingProps(props.get());

    DimensionShape& s = shape_;
    // Pushed over the line material for the extension lines only. After its pop the arrows and the
    // dimension line use the line material again.
    context->PushMaterialProps(extension_material.get());
    if (!same_point(s.g, s.extension_end[0]))
        d->Line(s.g, s.extension_end[0]);
    // A vector dimension has one extension line and one arrow, so its second set is skipped here
    // and below.
    if (s.kind != dimension_vector && !same_point(s.l, s.extension_end[1]))
        d->Line(s.l, s.extension_end[1]);
    context->PopMaterialProps();

    // Arrowheads scale with the camera's extent rather than with the model: an extent of 400 and a
    // barb length of 3 give a size of 3.
    const double size = camera_extent(context) * s.barb_length * 0.0025;
    const bool single = s.kind == dimension_vector;
    const bool flipped = single ? flip_single_arrow(s, size) : flip_both_arrows(s, size);
    draw_arrow(d, s, 0, size, flipped);
    if (!single)
        draw_arrow(d, s, 1, size, flipped);
    draw_dimension_line(d, s);

    auto highlight = get_Highlighted() ? display::make_material(o.highlight) : InterfacePtr<IVMMaterialProps>{};
    auto text_material = display::make_material(o.dimension_text);
    context->PushMaterialProps(get_Highlighted() ? highlight.get() : text_material.get());
    draw_dimension_text(d, s, s.text_position, font);
    context->PopMaterialProps();

    // Joins the measured points to their projections when they lie off the dimension's plane.
    if (s.kind != dimension_angular) {
        if (!same_point(point_a_, s.g))
            d->Line(point_a_, s.g);
        if (s.kind == dimension_linear && !same_point(point_b_, s.l))
            d->Line(point_b_, s.l);
    }
    context->PopDrawingProps();
    context->PopMaterialProps();
}

// Shared by both hit tests, so a dimension and its text accept the pointer under the same
// conditions.
bool vm_qvl_dimension_display_object::can_be_hit(int view_kind)
{
    return passes_hit_gates(view_kind) && !suppressed_ && !get_Locked();
}

bool vm_qvl_dimension_display_object::HitTest(IVMInputPosition* position, InterfacePtr<IVMView>, int view_kind,
                                              double tolerance, double& distance)
{
    if (!can_be_hit(view_kind))
        return false;
    distance = dimension_hit_distance(shape_, position, tolerance);
    // Strictly less: a distance equal to the tolerance is a miss.
    return distance < tolerance;
}

bool vm_qvl_dimension_display_object::HitTestText(IVMInputPosition* position, int view_kind, double tolerance)
{
    return can_be_hit(view_kind) && is_over_drawn_text(shape_, position, tolerance);
}

bool vm_qvl_dimension_display_object::GetDragFrame(int, vm_vec3& origin, vm_vec3& direction, double& scale,
                                                   int& parameter_id, int& drag_kind)
{
    origin = drag_origin_;
    direction = drag_direction_;
    scale = drag_scale_;
    parameter_id = parameter_id_;
    drag_kind = drag_kind_;
    return true;
}

bool vm_qvl_dimension_display_object::OnBeginDrag(IVMInputPosition* position)
{
    // The base class goes first. If it takes the press, no start point or value is saved here, and
    // OnDrag likewise leaves the move to it.
    if (vm_qvl_display_object::OnBeginDrag(position))
        return true;
    // Without a pick on the plane there is nothing to measure the drag from.
    if (!pick_point_on_plane(position, drag_origin_, shape_.normal, drag_start_point_))
        return false;
    saved_placement_ = shape_.kind == dimension_angular ? radius_ : offset_;
    // Making both values equal means that a drag which never changes the value records nothing in
    // OnEndDrag.
    if (entity_qvl* owner = value_owner())
        start_value_ = applied_value_ = owner->get_DoubleParameter(parameter_id_);
    return true;
}

bool vm_qvl_dimension_display_object::OnDrag(IVMInputPosition* position)
{
    if (vm_qvl_display_object::OnDrag(position))
        return true;
    vm_vec3 p;
    if (!pick_point_on_plane(position, drag_origin_, shape_.normal, p))
        return false;
    const vm_vec3 d = p - drag_start_point_;
    const int keys = position ? position->get_Modifiers() : 0;
    const vm_vec3& o = shape_.offset_direction;
    // Shift holds the placement and Ctrl holds the value, so with neither key one movement changes
    // both.
    if (!(keys & vm_modifier_shift)) {
        if (shape_.kind == dimension_angular)
            radius_ = length(p - centre_);
        else
            offset_ = saved_placement_ - dot(d, o);
    }
    entity_qvl* owner = value_owner();
    if (owner && !(keys & vm_modifier_control)) {
        double value = 0, step = 0;
        if (shape_.kind == dimension_angular) {
            const vm_vec3& L = shape_.line_direction;
            // Both angles are measured from the line direction about the centre, and only their
            // difference counts. At 100 degrees now, 40 at the press and a start value of 30, the
            // result is 90. A pointer right on the centre counts as angle 0.
            const double now = angle_about(L, unit_or(p - centre_, L), shape_.normal);
            const double then = angle_about(L, unit_or(drag_start_point_ - centre_, L), shape_.normal);
            value = (now - then) * degrees_per_radian + start_value_;
            // A full turn or more is brought back below 360, so 370 becomes 10 and 360 becomes 0.
            // Negative values are left alone.
            if (value > full_turn_degrees || std::abs(value - full_turn_degrees) < display_tolerance)
                value -= std::trunc(value / full_turn_degrees) * full_turn_degrees;
            step = 5.0;
        } else {
            // Only movement along the drag direction counts. A start value of 10, a movement of
            // 3.7 and a scale of 2 give 17.4, which a step of 0.5 cuts to 17.
            value = dot(d, drag_direction_) * drag_scale_ + start_value_;
            step = display::current_options().dimension_drag_snap;
        }
        // Back at the press the value is the one the drag started from, as
        // it was, not snapped to a step it may never have stood on.
        value = p == drag_start_point_ ? start_value_ : snap_to_step(value, step);
        if (std::isfinite(value))
            owner->set_DoubleParameter(parameter_id_, value, applied_value_, 1);
    }
    // Needed even without an owner, since the offset or radius may have changed and shape_ must
    // follow.
    rebuild();
    if (owner) {
        // A relief_feature is only redrawn; its placement is not regenerated during the drag.
        if (std::string(owner->type_name()) != "relief_feature")
            owner->regenerate_placement();
        owner->update_display();
    }
    return true;
}

// Returns true only if the value changed and the base class accepted it. Moving just the offset or
// radius leaves no history entry.
bool vm_qvl_dimension_display_object::OnEndDrag(IVMInputPosition* position)
{
    bool handled = false;
    bool refused = false;
    if (applied_value_ != start_value_) {
        handled = vm_qvl_display_object::OnEndDrag(position);
        entity_qvl* owner = value_owner();
        if (handled && owner) {
            record_delta_state_event();
            record_change_double_event(owner, parameter_id_, start_value_, applied_value_);
        } else if (owner) {
            // The old value goes back in before the base class is called again, so that this
            // second call works on the restored owner.
            owner->set_DoubleParameter(parameter_id_, start_value_, applied_value_, 1);
            vm_qvl_display_object::OnEndDrag(position);
            refused = true;
        }
    }
    // A refused drag has said why in its one message; the tip about
    // dragging waits for a drag that is taken.
    if (!refused)
        services::show_tip_once("Dimension drag", services::load_string(tip_dimension_drag));
    // Makes the two equal again, so that the next release does not take this drag's change for its
    // own.
    start_value_ = applied_value_;
    return handled;
}

bool vm_qvl_dimension_display_object::AppendContextMenu(IVMInputPosition* context, context_menu* menu)
{
    if (menu)
        menu->append(command_edit_dimension, services::find_string(command_edit_dimension).value_or("Edit Dimension"));
    return vm_qvl_display_object::AppendContextMenu(context, menu);
}

bool vm_qvl_dimension_display_object::OnContextMenuCommand(IVMInputPosition* context, int command)
{
    entity_qvl* owner = value_owner();
    if (command != command_edit_dimension || !owner)
        return vm_qvl_display_object::OnContextMenuCommand(context, command);
    const double old_value = owner->get_DoubleParameter(parameter_id_);
    double value = old_value;
    // The dialog starts from the value as it is displayed, not from its full stored precision.
    COptionsHolder::ParseDouble(COptionsHolder::FormatValue(old_value, false, true), value);
    const std::string title = services::find_string(command_edit_dimension).value_or("Edit Dimension");
    // Cancelling, or entering something that is not finite, still counts as handled; the owner has
    // not been touched.
    if (!display::value_dialog().ask_value(title, value) || !std::isfinite(value))
        return true;
    // Opened before the owner changes and alive until the method returns, so what on_widget_drag
    // records below can belong to the same step.
    const history_step step;
    // Preset to the old value: if the owner refuses and leaves it alone, the event below describes
    // no change.
    double taken = old_value;
    owner->set_DoubleParameter(parameter_id_, value, taken, 0);
    record_change_double_event(owner, parameter_id_, old_value, taken);
    // A value refused (or one that changes nothing) recorded nothing: the
    // step goes without a trace, and the model, untouched, is not rebuilt,
    // so that neither the history nor the title's mark changes.
    if (!step.holds_change()) {
        display::value_dialog().reset_view_cursor();
        return true;
    }
    if (std::string(owner->type_name()) == "sketch_vertex_dimensions") {
        owner->regenerate_placement();
        owner->update_display();
    }
    // The owning entity is told in the same way as at the end of a drag, so it can react to the
    // new value.
    if (entity_qvl* e = owner_entity())
        e->on_widget_drag(context, self());
    display::value_dialog().reset_view_cursor();
    return true;
}

bool vm_qvl_dimension_display_object::OnDoubleClick(IVMInputPosition* position)
{
    if (vm_qvl_display_object::OnDoubleClick(position))
        return false;
    // Opens the same dialog as the menu command. Without an owner for the value, the command goes
    // on to the base class.
    return OnContextMenuCommand(position, command_edit_dimension);
}

int vm_qvl_dimension_display_object::GetCursor() { return services::ids::IDC_DIMENSION; }
