/*
 * Lays out, draws and hit-tests one linear or angular dimension, with a DimensionShape carrying
 * the results between the steps. The caller first fills in kind and the frame (normal,
 * line_direction, offset_direction); a build function then derives the line ends, extension lines,
 * text position and arrow barbs. A flip test has to come after the build, because building resets
 * the outside lengths to zero. Drawing the text records its anchor and extent in the shape, and
 * the hit tests work from that record, so they follow the last drawing.
 */
#include "display/dimension_shape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "display/display_geometry.h"
#include "platform/vm/draw/draw_interfaces.h"
#include "platform/vm/input/input_event.h"
#include "platform/vm/view/view_interface.h"

namespace {
constexpr double tan_15_degrees = 0.2679491924311227;
}

// Each side of the arrow leaves its axis at 15 degrees: length 10 gives a half width of about
// 2.68.
double arrow_half_width(double arrow_length) { return tan_15_degrees * arrow_length; }

// Needs t and u in place, so build_linear calls it last. The axis points from u out through t; if
// the ends coincide, fallback_axis gives the direction, then line_direction. The barbs at u are
// those at t negated.
void set_straight_arrows(DimensionShape& s, double c, const vm_vec3& fallback_axis)
{
    const double h = arrow_half_width(c);
    const vm_vec3 axis = unit_or(s.t - s.u, unit_or(fallback_axis, s.line_direction));
    const vm_vec3& o = s.offset_direction;
    const vm_vec3 b1 = s.t - axis * c + o * h;
    const vm_vec3 b2 = s.t - axis * c - o * h;
    s.barb_direction[0] = unit_or(b1 - s.t, -axis);
    s.barb_direction[1] = unit_or(b2 - s.t, -axis);
    s.barb_direction[2] = -s.barb_direction[0];
    s.barb_direction[3] = -s.barb_direction[1];
    s.barb_length = length(b1 - s.t);
    s.arrow_axis[0] = axis;
    s.arrow_axis[1] = -axis;
}

void build_linear(DimensionShape& s, const vm_vec3& a, const vm_vec3& b, const vm_vec3& plane_point, double offset,
                  double extend, double text_offset, double arrow_length, const vm_vec3& drag_direction)
{
    const vm_vec3& n = s.normal;
    const vm_vec3& o = s.offset_direction;
    const vm_vec3& L = s.line_direction;
    s.g = project_to_plane(a, plane_point, n);
    s.l = project_to_plane(b, plane_point, n);
    vm_vec3 m = s.g - o * offset;
    vm_vec3 k = s.l - o * offset;
    // Both ends on one line parallel to L, through the end farther against o.
    const vm_vec3 foot_of_k = project_point_to_line(k, m, L);
    // With L = (1,0), o = (0,-1), offset 5, g = (0,0) and l = (10,4), m is (0,5) and k is (10,9).
    // The foot of k lies towards o from k, so m moves to (0,9) and measured becomes 10, not the
    // slanted distance.
    const vm_vec3 foot_of_m = project_point_to_line(m, k, L);
    if (same_point(unit_or(foot_of_k - k, {}), o, 1e-9))
        m = foot_of_m;
    else
        k = foot_of_k;
    s.t = m;
    s.u = k;
    s.outside[0] = s.outside[1] = 0;
    s.extension_end[0] = s.t + unit_or(s.t - s.g, -o) * extend;
    s.extension_end[1] = s.u + unit_or(s.u - s.l, -o) * extend;
    s.text_position = s.t + (s.u - s.t) / 2 + o * text_offset;
    s.measured = length(s.t - s.u);
    set_straight_arrows(s, arrow_length, drag_direction);
}

// Besides the frame, g and l must already be set, since the extension lines run from them through
// the arc's ends. Unlike build_linear, this leaves measured alone.
void build_arc(DimensionShape& s, const vm_vec3& centre, double radius, double start, double sweep, double extend,
               double text_offset, double c)
{
    const vm_vec3& n = s.normal;
    const vm_vec3& L = s.line_direction;
    const vm_vec3& o = s.offset_direction;
    for (int i = 0; i < dimension_arc_points; ++i) {
        // Angles are in radians from L towards o. Dividing by one less than the point count puts
        // the last sample exactly at start + sweep.
        const double angle = start + i * sweep / (dimension_arc_points - 1);
        s.arc[i] = centre + L * (radius * std::cos(angle)) + o * (radius * std::sin(angle));
    }
    const vm_vec3& first = s.arc.front();
    const vm_vec3& last = s.arc.back();
    s.text_position = centre + unit_or(s.arc[12] - centre, L) * (text_offset + radius);
    s.extension_end[0] = first + unit_or(first - s.g, {}) * extend;
    s.extension_end[1] = last + unit_or(last - s.l, {}) * extend;
    s.t = first;
    s.u = last;
    s.outside[0] = s.outside[1] = 0;
    const double h = arrow_half_width(c);
    // Tangents along the arc; an arc of no sweep falls back to the frame.
    const vm_vec3 r0 = unit_or(s.arc[0] - s.arc[1], -o);
    const vm_vec3 u0 = unit_or(cross(r0, n), L);
    const vm_vec3 r1 = unit_or(s.arc[22] - s.arc[23], -o);
    const vm_vec3 u1 = unit_or(cross(r1, n), L);
    // r0 points out of the arc at t, but r1 points back into it at u. Hence the opposite signs of
    // c here and the negated r1 in arrow_axis, which must point outwards at both ends.
    const vm_vec3 tb1 = s.t - r0 * c + u0 * h, tb2 = s.t - r0 * c - u0 * h;
    const vm_vec3 ub1 = s.u + r1 * c + u1 * h, ub2 = s.u + r1 * c - u1 * h;
    s.barb_direction[0] = unit_or(tb1 - s.t, -r0);
    s.barb_direction[1] = unit_or(tb2 - s.t, -r0);
    s.barb_direction[2] = unit_or(ub1 - s.u, r1);
    s.barb_direction[3] = unit_or(ub2 - s.u, r1);
    s.arrow_axis[0] = r0;
    s.arrow_axis[1] = -r1;
    s.barb_length = length(tb1 - s.t);
}

// For size 10 the arrows flip when the ends are less than 25 apart, and each end gets a tail of
// 20. The result must be passed to draw_arrow as flipped, which does not look at outside.
bool flip_both_arrows(DimensionShape& s, double size)
{
    const bool flip = 0.4 * length(s.u - s.t) < size;
    s.outside[0] = s.outside[1] = flip ? 2 * size : 0.0;
    return flip;
}

bool flip_single_arrow(DimensionShape& s, double size)
{
    // One arrow needs half the room: size 10 flips below 12.5. Only the end at t gets a tail.
    const bool flip = 0.8 * length(s.u - s.t) < size;
    s.outside[0] = flip ? 2 * size : 0.0;
    s.outside[1] = 0;
    return flip;
}

// The barb directions are unit vectors, so size is the length of the arrow's sides, not of its
// axis. Flipping mirrors the body through the tip, which stays on the line's end.
void draw_arrow(IVMDraw3D* d, const DimensionShape& s, int end, double size, bool flipped)
{
    if (!d || !std::isfinite(size))
        return;
    const vm_vec3 tip = end == 0 ? s.t : s.u;
    const double f = flipped ? -1.0 : 1.0;
    const vm_vec3 b1 = tip + s.barb_direction[2 * end] * (f * size);
    const vm_vec3 b2 = tip + s.barb_direction[2 * end + 1] * (f * size);
    // Two triangles just off the plane, each facing away from it, so that
    // the arrow shows from either side.
    const vm_vec3 lift = s.normal * (0.05 * size);
    const bool faces_normal = dot(cross(b1 - tip, b2 - tip), s.normal) >= 0;
    const vm_vec3 front[3] = {tip + lift, (faces_normal ? b1 : b2) + lift, (faces_normal ? b2 : b1) + lift};
    const vm_vec3 back[3] = {tip - lift, (faces_normal ? b2 : b1) - lift, (faces_normal ? b1 : b2) - lift};
    const vm_vec3 triangles[6] = {front[0], front[1], front[2], back[0], back[1], back[2]};
    d->Triangles(triangles, nullptr, 6);
    const vm_vec3 outline[6] = {tip, b1, tip, b2, b1, b2};
    d->Lines(outline, 6);
}

void draw_dimension_line(IVMDraw3D* d, const DimensionShape& s)
{
    if (!d)
        return;
    if (s.kind == dimension_angular)
        d->Polyline(s.arc.data(), s.arc.size());
    else if (!same_point(s.t, s.u))
        d->Line(s.t, s.u);
    if (s.outside[0] > 0)
        d->Line(s.t, s.t + s.arrow_axis[0] * s.outside[0]);
    if (s.outside[1] > 0)
        d->Line(s.u, s.u + s.arrow_axis[1] * s.outside[1]);
}

// The font is only used for measuring, so it must match the one d draws with, or the hit box will
// not fit the text. The overlay shares the anchor but does not count towards the extent.
void draw_dimension_text(IVMDraw3D* d, DimensionShape& s, const vm_vec3& anchor, const vm_font& font)
{
    if (!d)
        return;
    d->Text(anchor, s.text);
    if (!s.overlay.empty())
        d->Text(anchor, s.overlay);
    s.text_anchor = anchor;
    s.text_extent = vm_measure_text(font, s.text);
}

namespace {

// The anchor of the text as the last draw placed it (before any draw, where
// the build puts it), on the screen of the position's view.
bool text_anchor_on_screen(const DimensionShape& s, IVMInputPosition* position, vm_view_point& anchor)
{
    if (!position)
        return false;
    InterfacePtr<IVMView> view = position->get_View();
    return project_to_view(view.get(), s.text_extent.width > 0 ? s.text_anchor : s.text_position, anchor);
}

}  // namespace

// Returns infinity if the text anchor cannot be projected. The distance to the anchor is returned
// even beyond the tolerance, so the caller must compare it. With tolerance 5, a pointer 30 from
// the anchor and 2 from the line gives 2; at 8 from the line it gives 30.
double dimension_hit_distance(const DimensionShape& s, IVMInputPosition* position, double tolerance)
{
    constexpr double none = std::numeric_limits<double>::infinity();
    vm_view_point text;
    if (!text_anchor_on_screen(s, position, text))
        return none;
    InterfacePtr<IVMView> view = position->get_View();
    const double px = position->get_X(), py = position->get_Y();
    double distance = std::hypot(px - text.x, py - text.y);
    vm_view_point a, b;
    if (!project_to_view(view.get(), s.t + s.arrow_axis[0] * s.outside[0], a) ||
        !project_to_view(view.get(), s.u + s.arrow_axis[1] * s.outside[1], b))
        return distance;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    if (len2 <= 0)
        return distance;
    const double along = ((px - a.x) * dx + (py - a.y) * dy) / len2;
    if (along < 0 || along > 1)
        return distance;
    const double to_line = std::hypot(px - (a.x + along * dx), py - (a.y + along * dy));
    if (to_line < tolerance && to_line < distance)
        distance = to_line;
    return distance;
}

bool is_over_drawn_text(const DimensionShape& s, IVMInputPosition* position, double tolerance)
{
    vm_view_point text;
    if (s.text_extent.width <= 0 || !text_anchor_on_screen(s, position, text))
        return false;
    // The text runs right of its anchor, over and under its base line (view
    // y grows downwards).
    const double px = position->get_X(), py = position->get_Y();
    // Zero between the text's left and right edges, otherwise the gap to the nearer one: for an
    // anchor at 100 and width 40, a pointer at 145 gives 5.
    const double dx = std::max({text.x - px, 0.0, px - (text.x + s.text_extent.width)});
    const double dy = std::max({(text.y - s.text_extent.ascent) - py, 0.0, py - (text.y + s.text_extent.descent)});
    return std::hypot(dx, dy) < tolerance;
}
