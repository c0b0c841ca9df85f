/*
 * Lays out, draws and hit-tests a measured linear, angular, radius or diameter dimension. A Set
 * method stores the geometry and, through set_frame, the drawing plane; rebuild then picks a
 * builder by kind_ to fill shape_, which drawing and hit tests share. Placement values (offset,
 * arc radius, angle, leader length) are held apart from the geometry and take effect at the next
 * rebuild, so a drag changes them first and rebuilds afterwards. Arrow size depends on the camera,
 * so Draw works it out afresh and writes the line's overhang back into shape_.
 */
#include "display/reference_dimension_display_object.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dimensions/geometry/dimension_placement.h"
#include "model/framework/context_menu.h"
#include "display/dimension_display_object.h"
#include "display/display_geometry.h"
#include "display/draw_options.h"
#include "display/display_seams.h"
#include "model/framework/entity_qvl.h"
#include "platform/services/cursor_ids.h"
#include "platform/vm/draw/draw_interfaces.h"
#include "platform/vm/input/input_event.h"

namespace {
constexpr double pi = std::numbers::pi;
constexpr double cos_15_degrees = 0.9659258262890683;

// Compares the plain difference without wrapping, so 0 and 2 pi count as different angles and a
// caller that treats both as a full turn must test for each.
bool near_angle(double a, double b) { return std::abs(a - b) < display_tolerance; }
}  // namespace

vm_qvl_reference_dimension_display_object::vm_qvl_reference_dimension_display_object()
{
    const display::DrawOptions o = display::current_options();
    offset_ = o.offset_from_contour;
    arc_radius_ = o.offset_from_contour;
}

// Every Set method comes through here before its rebuild. The x axis is made square to the normal
// by taking out its part along it: with normal (0,0,1), (3,0,4) becomes (3,0,0), then (1,0,0). An
// axis parallel to the normal leaves nothing, so one is derived from the y direction, or (1,0,0)
// if that fails too.
void vm_qvl_reference_dimension_display_object::set_frame(const vm_vec3& plane_point, const vm_vec3& x_axis,
                                                          const vm_vec3& normal, int view_kind, int kind)
{
    plane_point_ = plane_point;
    normal_ = unit_or(normal, {0, 0, 1});
    x_axis_ = unit_or(x_axis - normal_ * dot(x_axis, normal_), unit_or(cross({0, 1, 0}, normal_), {1, 0, 0}));
    shape_.normal = normal_;
    shape_.line_direction = x_axis_;
    shape_.offset_direction = unit_or(cross(normal_, x_axis_), {0, 1, 0});
    // A diameter leaves its overlay in shape_ and build_radius writes none, so an object reused
    // for a radius would otherwise keep it.
    shape_.overlay.clear();
    set_DisplayKind(view_kind);
    kind_ = kind;
    shape_.kind = kind;
    // A new set-up lifts any suppression, so set_Suppressed(true) lasts only when called after the
    // Set method.
    suppressed_ = false;
}

// Works with the reverse of offset_direction, flattened into the plane. The x axis is o cross n so
// that set_frame gets o back as shape_.offset_direction: normal (0,0,1) and direction (0,-1,0)
// give o = (0,1,0) and x = (1,0,0). OnDrag relies on this reversed sign.
void vm_qvl_reference_dimension_display_object::SetLinear(const vm_vec3& a, const vm_vec3& b,
                                                          const vm_vec3& offset_direction, const vm_vec3& plane_point,
                                                          const vm_vec3& plane_normal, int view_kind)
{
    const vm_vec3 n = unit_or(plane_normal, {0, 0, 1});
    vm_vec3 o = unit_or(-offset_direction, {});
    o = unit_or(o - n * dot(o, n), unit_or(cross(n, {1, 0, 0}), {0, 1, 0}));
    set_frame(plane_point, cross(o, n), n, view_kind, dimension_linear);
    points_ = {a, a, b, b};
    rebuild();
}

void vm_qvl_reference_dimension_display_object::SetAngularByPoints(const vm_vec3& start1, const vm_vec3& end1,
                                                                   const vm_vec3& start2, const vm_vec3& end2,
                                                                   const vm_vec3& plane_point, const vm_vec3& x_axis,
                                                                   const vm_vec3& y_axis, int view_kind)
{
    set_frame(plane_point, x_axis, cross(x_axis, y_axis), view_kind, dimension_angular);
    points_ = {start1, end1, start2, end2};
    rebuild();
}

// Turns the apex form into two segments from the apex, so build_angular serves both angular forms.
// Their length comes from arc_radius_ as it is now, so set_ArcRadius has to come first; a later
// drag does not move these points.
void vm_qvl_reference_dimension_display_object::SetAngularByApex(const vm_vec3& apex, const vm_vec3& direction1,
                                                                 const vm_vec3& direction2, const vm_vec3& plane_normal,
                                                                 int view_kind)
{
    set_frame(apex, direction1, plane_normal, view_kind, dimension_angular);
    points_ = {apex, apex + direction1 * arc_radius_, apex, apex + direction2 * arc_radius_};
    rebuild();
}

void vm_qvl_reference_dimension_display_object::SetRadius(const vm_vec3& centre, double radius, double start_angle,
                                                          double end_angle, const vm_vec3& plane_point,
                                                          const vm_vec3& x_axis, const vm_vec3& y_axis, int view_kind)
{
    set_frame(plane_point, x_axis, cross(x_axis, y_axis), view_kind, dimension_radius);
    centre_ = centre;
    radius_ = radius;
    start_angle_ = start_angle;
    end_angle_ = end_angle;
    rebuild();
}

void vm_qvl_reference_dimension_display_object::SetDiameter(const vm_vec3& centre, double radius,
                                                            const vm_vec3& plane_point, const vm_vec3& x_axis,
                                                            const vm_vec3& y_axis, int view_kind)
{
    // SetRadius sets kind_ to radius by way of set_frame, so the diameter kind can only be put in
    // afterwards. The second rebuild replaces the radius layout.
    SetRadius(centre, radius, 0.0, 2 * pi, plane_point, x_axis, y_axis, view_kind);
    kind_ = shape_.kind = dimension_diameter;
    rebuild();
}

void vm_qvl_reference_dimension_display_object::rebuild()
{
    // One NaN or infinity would spread through the layout, so the dimension is suppressed and
    // shape_ keeps its last contents. Correcting the number through a setter is not enough to show
    // it again: a Set method or set_Suppressed(false) has to lift the suppression.
    bool finite = is_finite(centre_) && is_finite(plane_point_) && std::isfinite(radius_) && std::isfinite(offset_) &&
                  std::isfinite(arc_radius_) && std::isfinite(placement_angle_) && std::isfinite(leader_length_);
    for (const vm_vec3& p : points_)
        finite = finite && is_finite(p);
    if (!finite)
        suppressed_ = true;
    if (suppressed_)
        return;
    const display::DrawOptions o = display::current_options();
    const double c = o.reference_text_size / 4;  // whole numbers, as the sizes always were
    switch (kind_) {
    case dimension_linear:
        build_linear(shape_, points_[0], points_[2], plane_point_, offset_, o.extend_beyond_dim_lines,
                     o.offset_from_dim_line, c, x_axis_);
        shape_.text = display::format_value(shape_.measured, false);
        break;
    case dimension_angular:
        build_angular();
        break;
    case dimension_radius:
        build_radius();
        break;
    case dimension_diameter:
        build_diameter();
        break;
    default:
        break;
    }
    apply_entity_text();
}

// Changes the built shape at once and is kept for later rebuilds. With an empty text shape_ stays
// as it is, and the object's own text returns at the next rebuild.
void vm_qvl_reference_dimension_display_object::set_Text(const std::string& text, const std::string& overlay)
{
    entity_text_ = text;
    entity_overlay_ = overlay;
    apply_entity_text();
}

void vm_qvl_reference_dimension_display_object::apply_entity_text()
{
    if (entity_text_.empty())
        return;
    shape_.text = entity_text_;
    shape_.overlay = entity_overlay_;
}

// Finds where the two lines meet and sweeps an arc from the first leg to the second. The points
// are first dropped onto the dimension plane, so lines at different heights can still meet.
// centre_ and sweep_ are kept because OnDrag measures the pointer against them.
void vm_qvl_reference_dimension_display_object::build_angular()
{
    const display::DrawOptions o = display::current_options();
    const double c = o.reference_text_size / 4;
    std::array<vm_vec3, 4> q;
    for (int i = 0; i < 4; ++i)
        q[i] = project_to_plane(points_[i], plane_point_, normal_);
    leg_[0] = unit_or(q[1] - q[0], {});
    leg_[1] = unit_or(q[3] - q[2], {});
    vm_vec3 centre, other;
    if (!closest_points_of_lines(q[0], leg_[0], q[2], leg_[1], centre, other)) {
        suppressed_ = true;  // the lines do not meet
        return;
    }
    centre_ = centre;
    // Each leg points to the side its segment lies on; its extension line
    // starts at the nearer end, or at the centre when the segment crosses it.
    vm_vec3 starts[2];
    for (int k = 0; k < 2; ++k) {
        // Signed distances of the segment's ends from the centre along the leg. With 2 and 5 the
        // leg stays and the extension starts at the first end; with -5 and -2 the leg is reversed
        // and it starts at the second; with -1 and 3 it starts at the centre.
        const double da = dot(q[2 * k] - centre, leg_[k]), db = dot(q[2 * k + 1] - centre, leg_[k]);
        if ((da > 0 && db > 0) || (da < 0 && db < 0)) {
            if (da < 0)
                leg_[k] = -leg_[k];
            starts[k] = std::abs(da) < std::abs(db) ? q[2 * k] : q[2 * k + 1];
        } else {
            starts[k] = centre;
        }
    }
    shape_.g = starts[0];
    shape_.l = starts[1];
    sweep_ = angle_about(leg_[0], leg_[1], normal_);
    const double start = angle_about(x_axis_, leg_[0], normal_);
    build_arc(shape_, centre, arc_radius_, start, sweep_, o.extend_beyond_dim_lines, o.offset_from_dim_line, c);
    shape_.measured = sweep_ * degrees_per_radian;
    shape_.text = display::format_value(shape_.measured, true);
}

// Needs s.t and s.u in place, as the arrow axis runs from t to u, or along x_axis_ for a zero
// radius, where the two coincide. The barbs at u run back by c and out by h; those at t are their
// negatives and run forward. With c = 4 and h = 1 a barb is about 4.12 long.
void vm_qvl_reference_dimension_display_object::set_radial_arrows(double c, bool both)
{
    DimensionShape& s = shape_;
    const double h = arrow_half_width(c);
    const vm_vec3 a = radius_ != 0 ? unit_or(s.u - s.t, x_axis_) : x_axis_;
    const vm_vec3 side = rotate_about(a, normal_, pi / 2);
    s.arrow_axis[1] = a;
    s.barb_direction[2] = unit_or(-a * c + side * h, -a);
    s.barb_direction[3] = unit_or(-a * c - side * h, -a);
    s.arrow_axis[0] = both ? -a : a;
    s.barb_direction[0] = -s.barb_direction[3];
    s.barb_direction[1] = -s.barb_direction[2];
    s.barb_length = std::sqrt(c * c + h * h);
    s.outside[0] = s.outside[1] = 0;
}

void vm_qvl_reference_dimension_display_object::build_radius()
{
    const display::DrawOptions o = display::current_options();
    const double c = o.reference_text_size / 4;
    DimensionShape& s = shape_;
    const vm_vec3 d = rotate_about(x_axis_, normal_, placement_angle_);
    points_ = {centre_, centre_, centre_ + d * radius_, centre_ + d * radius_};
    s.t = project_to_plane(centre_, plane_point_, normal_);
    s.u = project_to_plane(points_[2], plane_point_, normal_);
    // The axis must be taken while the line still starts at the centre: the shift below can move
    // s.t onto s.u, and the axis would then fall back to x_axis_.
    set_radial_arrows(c, false);
    const vm_vec3 a = s.arrow_axis[1];
    const vm_vec3 side = rotate_about(a, normal_, pi / 2);
    // Measured from the centre, before the shift, because Draw adds the leader length itself and
    // it would otherwise count twice.
    s.text_position = s.t + side * o.offset_from_dim_line;
    if (options_ & reference_radius_from_leader) {
        // Limited to the radius so the line does not start past the arc: radius 10 and leader 4
        // leave a line from 4 to 10, while leader 15 shrinks it to a point on the arc.
        const double shift = std::min(radius_, leader_length_);
        points_[0] += a * shift;
        points_[1] += a * shift;
        s.t += a * shift;
    }
    s.g = s.extension_end[0] = s.t;
    s.l = s.extension_end[1] = s.u;
    s.measured = radius_;
    s.text = "R" + display::format_value(radius_, false);
}

void vm_qvl_reference_dimension_display_object::build_diameter()
{
    const display::DrawOptions o = display::current_options();
    const double c = o.reference_text_size / 4;
    DimensionShape& s = shape_;
    // The outside line runs at right angles to the placement direction and is pushed out along it
    // by the leader length. With radius 5 and leader 8, its ends lie 5 to either side of the point
    // 8 out from the centre.
    const bool outside = options_ & reference_diameter_outside;
    const vm_vec3 placement = rotate_about(x_axis_, normal_, placement_angle_);
    const vm_vec3 d = outside ? rotate_about(placement, normal_, pi / 2) : placement;
    points_ = {centre_ - d * radius_, centre_ - d * radius_, centre_ + d * radius_, centre_ + d * radius_};
    s.g = project_to_plane(points_[0], plane_point_, normal_);
    s.l = project_to_plane(points_[2], plane_point_, normal_);
    s.t = s.g;
    s.u = s.l;
    if (outside) {
        s.t += placement * leader_length_;
        s.u += placement * leader_length_;
    }
    s.extension_end[0] = s.t;
    s.extension_end[1] = s.u;
    set_radial_arrows(c, true);
    const vm_vec3 a = s.arrow_axis[1];
    const vm_vec3 side = rotate_about(a, normal_, pi / 2);
    s.text_position = project_to_plane(centre_, plane_point_, normal_) + side * o.offset_from_dim_line;
    // One radius along the axis from t is the middle of the outside line.
    if (outside)
        s.text_position = s.t + a * radius_ + side * o.offset_from_dim_line;
    s.measured = 2 * radius_;
    s.text = "O" + display::format_value(2 * radius_, false);
    s.overlay = " /";
}

// Adds the camera-dependent parts to the shape that rebuild made. The three pushes are matched by
// three pops in reverse order at the end, so a return added in between would leave this object's
// line settings and colour on the context.
void vm_qvl_reference_dimension_display_object::Draw(IVMDraw3D* d, IVMDraw2D*, IVMDrawContext* context,
                                                     IVMDisplayObjectFilter* filter, IVMDisplayObjectHost*)
{
    if (!d || !context || !get_Visible() || suppressed_ || get_HiddenByUser())
        return;
    const int view_kind = view_kind_of(filter);
    if (view_kind != display_kind_none && view_kind != get_DisplayKind())
        return;
    const display::DrawOptions o = display::current_options();
    const bool highlighted = get_Highlighted();
    auto props = display::make_drawing_props(0, o.reference_line_width + (highlighted ? 1 : 0));
    vm_font font = props ? props->get_Font() : vm_font{};
    font.point_size = o.reference_text_size;
    if (props)
        props->set_Font(font);
    auto line = display::make_material(highlighted ? o.highlight : o.reference_line);
    context->PushDrawingProps(props.get());
    context->PushMaterialProps(line.get());

    DimensionShape& s = shape_;
    if (!same_point(s.g, s.extension_end[0]))
        d->Line(s.g, s.extension_end[0]);
    if (!same_point(s.l, s.extension_end[1]))
        d->Line(s.l, s.extension_end[1]);

    const double c = o.reference_text_size / 4;
    // Grows with the camera extent, so arrows keep their share of the view at any zoom: c = 2 and
    // an extent of 100 give about 0.52.
    const double size = camera_extent(context) * (c / cos_15_degrees) * 0.0025;
    const double span = length(s.u - s.t);
    const double leader = leader_length_;
    const bool both = kind_ == dimension_linear || kind_ == dimension_angular ||
                      (kind_ == dimension_diameter && leader <= radius_ && leader != 0);
    vm_vec3 text_at = s.text_position;
    bool flipped = false;
    if (both) {
        // Two arrows need more room than one, so they turn outwards sooner: at size 0.52, below a
        // span of 1.3, against 0.65 for a single arrow. A flipped arrow gets a stub of twice its
        // size.
        flipped = 0.4 * span < size;
        s.outside[0] = s.outside[1] = flipped ? 2 * size : 0.0;
    } else {
        flipped = 0.8 * span < size;
        s.outside[0] = 0;
        s.outside[1] = flipped ? 2 * size : 0.0;
    }
    const bool leader_placed =
        kind_ == dimension_radius || (kind_ == dimension_diameter && !(options_ & reference_diameter_outside));
    if (leader_placed && !both) {
        // The text sits along the leader; beyond the arc the arrow turns and
        // the line runs out to the text.
        s.outside[0] = 0;
        s.outside[1] = 0;
        text_at = s.text_position + s.arrow_axis[1] * leader;
        flipped = leader > radius_;
        if (flipped) {
            s.outside[1] = leader - radius_;
            if (kind_ == dimension_diameter)
                s.outside[0] = 2 * size;
            if (leader < 2 * size + radius_) {
                s.outside[1] = 2 * size;
                text_at = s.text_position + s.arrow_axis[1] * (2 * size + radius_);
            }
        }
    }
    if (both)
        draw_arrow(d, s, 0, size, flipped);
    draw_arrow(d, s, 1, size, flipped);
    draw_dimension_line(d, s);

    // Points off the dimension plane are joined to their projections. An angular dimension has
    // four separate points; the other kinds store theirs in equal pairs, so slots 0 and 2 are
    // enough.
    if (kind_ == dimension_angular) {
        std::array<vm_vec3, 4> q;
        for (int i = 0; i < 4; ++i) {
            q[i] = project_to_plane(points_[i], plane_point_, normal_);
            if (!same_point(points_[i], q[i]))
                d->Line(points_[i], q[i]);
        }
        d->Line(q[0], q[1]);
        d->Line(q[2], q[3]);
    } else {
        for (int i : {0, 2}) {
            const vm_vec3 q = project_to_plane(points_[i], plane_point_, normal_);
            if (!same_point(points_[i], q))
                d->Line(points_[i], q);
        }
    }
    if (kind_ == dimension_radius && (options_ & reference_radius_centre_cross) &&
        !(options_ & reference_radius_from_leader)) {
        const vm_vec3 y = unit_or(cross(normal_, x_axis_), {0, 1, 0});
        const vm_vec3 cross_lines[4] = {centre_ - x_axis_ * c, centre_ + x_axis_ * c, centre_ - y * c, centre_ + y * c};
        d->Lines(cross_lines, 4);
    }

    auto text = display::make_material(highlighted ? o.highlight : o.reference_text);
    context->PushMaterialProps(text.get());
    draw_dimension_text(d, s, text_at, font);
    context->PopMaterialProps();
    context->PopMaterialProps();
    context->PopDrawingProps();
}

bool vm_qvl_reference_dimension_display_object::can_be_hit(int view_kind)
{
    if (!passes_hit_gates(view_kind) || suppressed_ || get_Locked())
        return false;
    // While the reference dimension tool picks, the model under the
    // dimensions is what it wants.
    const display::ToolState tool = display::tool_states().current();
    return !(tool.active_tool == display::tool_reference_dimension && tool.busy);
}

bool vm_qvl_reference_dimension_display_object::HitTest(IVMInputPosition* position, InterfacePtr<IVMView>,
                                                        int view_kind, double tolerance, double& distance)
{
    if (!can_be_hit(view_kind))
        return false;
    distance = dimension_hit_distance(shape_, position, tolerance);
    return distance < tolerance && display::viewed_parts().is_entity_viewed(position, get_Entity());
}

bool vm_qvl_reference_dimension_display_object::HitTestText(IVMInputPosition* position, int view_kind,
                                                            double tolerance)
{
    return can_be_hit(view_kind) && is_over_drawn_text(shape_, position, tolerance) &&
           display::viewed_parts().is_entity_viewed(position, get_Entity());
}

// Remembers the pointer's start and the placement at that moment. OnDrag works out a linear offset
// from these two, not from the last step, so rounding does not pile up.
bool vm_qvl_reference_dimension_display_object::OnBeginDrag(IVMInputPosition* position)
{
    if (vm_qvl_display_object::OnBeginDrag(position))
        return true;
    if (!pick_point_on_plane(position, plane_point_, normal_, drag_start_point_))
        return false;
    saved_placement_ = kind_ == dimension_linear    ? offset_
                       : kind_ == dimension_angular ? arc_radius_
                                                    : placement_angle_;
    if (entity_qvl* owner = owner_entity())
        start_value_ = applied_value_ = owner->get_DoubleParameter(reference_parameter_id);
    return true;
}

bool vm_qvl_reference_dimension_display_object::OnDrag(IVMInputPosition* position)
{
    if (vm_qvl_display_object::OnDrag(position))
        return true;
    vm_vec3 p;
    if (!pick_point_on_plane(position, plane_point_, normal_, p))
        return false;
    const int keys = position ? position->get_Modifiers() : 0;
    const vm_vec3 towards = p - centre_;
    switch (kind_) {
    case dimension_linear:
        // offset_direction is the reverse of the direction given to SetLinear, hence the minus:
        // from a saved offset of 5, moving 3 along the given direction makes 8. Shift holds the
        // current offset.
        if (!(keys & vm_modifier_shift))
            offset_ = saved_placement_ - dot(p - drag_start_point_, shape_.offset_direction);
        break;
    case dimension_angular:
        if (!(keys & vm_modifier_control)) {
            double b = angle_about(leg_[0], unit_or(towards, leg_[0]), normal_);
            if (b < display_tolerance)
                b = 0;
            // Without this snap, rounding could put a pointer that is right on the second leg just
            // past sweep_, and it would be refused below.
            if (near_angle(b, sweep_))
                b = sweep_;
            const bool full = sweep_ < display_tolerance || near_angle(sweep_, 2 * pi);
            // The radius follows the pointer only between the legs: at a sweep of 60 degrees a
            // pointer at 45 sets it and one at 90 does not. A zero or full sweep has no such
            // wedge, so the half plane on the first leg's side counts instead.
            const bool inside = full ? (b <= pi / 2 || b >= 3 * pi / 2) : b <= sweep_;
            if (inside)
                arc_radius_ = length(towards);
        }
        break;
    case dimension_radius:
    case dimension_diameter: {
        // The leader follows the pointer: a radius stays over its arc, the
        // keys freeze the angle or the length as the dimension geometry says.
        const vm_vec3 v = cross(normal_, x_axis_);
        const SPAposition centre(centre_.x, centre_.y, centre_.z);
        const SPAunit_vector major(x_axis_.x, x_axis_.y, x_axis_.z);
        const SPAunit_vector minor(v.x, v.y, v.z);
        SPAposition pointer(p.x, p.y, p.z);
        dimensions::DimensionDragKeys drag_keys;
        drag_keys.control = (keys & vm_modifier_control) != 0;
        drag_keys.shift = (keys & vm_modifier_shift) != 0;
        if (kind_ == dimension_radius)
            dimensions::place_radius_dimension(centre, major, minor, start_angle_, end_angle_, pointer,
                                               placement_angle_, leader_length_, true, drag_keys);
        else
            dimensions::place_diameter_dimension(centre, major, minor, pointer, placement_angle_, leader_length_,
                                                 true, drag_keys);
        break;
    }
    default:
        break;
    }
    rebuild();
    if (entity_qvl* owner = owner_entity())
        owner->update_display();
    return true;
}

bool vm_qvl_reference_dimension_display_object::AppendContextMenu(IVMInputPosition*, context_menu* menu)
{
    if (entity_qvl* owner = owner_entity())
        owner->append_context_menu(self(), menu, 0);
    return true;
}

bool vm_qvl_reference_dimension_display_object::OnDoubleClick(IVMInputPosition* position)
{
    if (vm_qvl_display_object::OnDoubleClick(position))
        return false;
    return OnContextMenuCommand(position, command_edit_dimension);
}

int vm_qvl_reference_dimension_display_object::GetCursor() { return services::ids::IDC_DIMENSION; }
