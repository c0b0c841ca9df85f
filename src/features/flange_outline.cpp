/*
 * Turns the flange's values and one edge of the sheet into the corners and lines of its three
 * bodies, in pure arithmetic that keeps no state between calls. The edge frame has to be computed
 * first, because the outline takes its directions, faces and flat-pattern edge from it. The
 * outline then works outward from the edge: each body starts on the last line of the one before,
 * and a body not in use shrinks to a line so that the chain still holds. The same values are run
 * through twice, once bent in model space and once unrolled in the flat pattern.
 */
#include "features/flange_outline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace flange_outline {

namespace {

constexpr double length_eps = 1e-8;

// A vector shorter than the tolerance has no usable direction, so the fallback is returned instead
// of dividing by almost zero. Fallbacks must be unit vectors themselves, since callers multiply
// lengths by the result.
SPAvector unit_or(const SPAvector& v, const SPAvector& fallback)
{
    return v.len() < length_eps ? fallback : v / v.len();
}

// The edge must be a unit vector for the extensions to count as lengths. Positive values lengthen
// the line at both ends and negative ones shorten it: -5 and -5 turn a line of 100 into one of 90.
Line extended(const Line& l, const SPAvector& edge, double start_extension, double end_extension)
{
    return {l.start - start_extension * edge, l.end + end_extension * edge};
}

Line moved(const Line& l, const SPAvector& by) { return {l.start + by, l.end + by}; }

// A far side: the near side moved across by the width, its ends moved
// along the edge by the side offsets.
Line far_side(const Line& near, const SPAvector& across, double width, const SPAvector& edge, double start_offset,
              double end_offset)
{
    return {near.start + width * across - start_offset * edge, near.end + width * across + end_offset * edge};
}

}  // namespace

bool bend_sides_are_angles(const Values& v) { return v.bend_side_mode != 0; }

bool flat2_sides_are_angles(const Values& v)
{
    // Mode 3 must be tested first: it is not zero either, so the test below would take the bend's
    // distances for angles.
    if (v.flat2_side_mode == flat2_follows_bend)
        return bend_sides_are_angles(v);
    return v.flat2_side_mode != 0;
}

double rule_flat1_width(double stored, double value)
{
    // The stored sign decides, not the new value's: with 4 stored, 2.5 gives 3 and -7 gives 1;
    // with -4 stored, -2.5 gives -3 and 7 gives -1. A stored zero counts as negative.
    if (stored > 0.0)
        return std::max(std::floor(value + 0.5), 1.0);
    return std::min(std::ceil(value - 0.5), -1.0);
}

double rule_flat2_length(double stored, double value)
{
    if (stored > 0.0)
        return std::max(value, 1.0);
    return std::min(value, -1.0);
}

double rule_angle(double value) { return std::clamp(value, min_angle, max_angle); }

void limit_read_values(Values& v)
{
    // There is no stored sign to keep here, so the value's own sign decides: 0.3 becomes 1, -0.3
    // and 0 become -1. Nothing is rounded, so a width of 2.5 stays 2.5.
    const auto at_least_one = [](double& x) {
        if (x > 0.0 && x < 1.0)
            x = 1.0;
        else if (x <= 0.0 && x > -1.0)
            x = -1.0;
    };
    at_least_one(v.flat1_width);
    at_least_one(v.flat2_length);
    v.angle = rule_angle(v.angle);
}

double side_offset(double side, bool angle, double width)
{
    if (!angle)
        return side;
    // The angle is in radians, so the limit is converted before clamping. The width's sign carries
    // into the result: 45 degrees gives 20 across a width of 20, but -4 across a width of -4.
    const double limit = max_side_angle_degrees * radians_per_degree;
    return std::tan(std::clamp(side, -limit, limit)) * width;
}

std::array<SPAposition, 4> object_corners(double edge_length, double start_extension, double end_extension,
                                          double width, double start_side, double end_side, bool angles)
{
    const double a = side_offset(start_side, angles, width);
    const double b = side_offset(end_side, angles, width);
    // With an edge of 100, both extensions -5, width -4 and no side values, the corners are (0,
    // 5), (-4, 5), (-4, 95) and (0, 95).
    return {SPAposition(0.0, -start_extension, 0.0), SPAposition(width, -start_extension - a, 0.0),
            SPAposition(width, edge_length + end_extension + b, 0.0),
            SPAposition(0.0, edge_length + end_extension, 0.0)};
}

SPAtransf edge_local_frame(const SPAposition& start, const SPAposition& end)
{
    const SPAvector along = end - start;
    const SPAvector across = along * SPAvector(0.0, 0.0, 1.0);
    return coordinate_transf(start, normalise(across), normalise(along));
}

bool edge_frame(const SPAposition& p0, const SPAposition& p1, double thickness, const SPAtransf& to_model,
                bool flipped, EdgeFrame& frame)
{
    // On failure the caller's frame is left untouched, because the result is built in a local and
    // assigned only at the end.
    if ((p1 - p0).len() < length_eps)
        return false;
    const SPAvector down(0.0, 0.0, -thickness);
    const SPAposition p0_below = p0 + down;
    const SPAposition p1_below = p1 + down;
    EdgeFrame f;
    f.flipped = flipped;
    // Points 0 and 1 lie on the face away from the bend axis: the bottom face normally, the top
    // face when flipped.
    if (!flipped)
        f.points = {p0_below * to_model, p1_below * to_model, p1 * to_model, p0 * to_model};
    else
        f.points = {p0 * to_model, p1 * to_model, p1_below * to_model, p0_below * to_model};
    // The faces' order decides nothing but which is inner: the edge runs
    // from start to end and the thickness from the bottom face to the top
    // one either way. A sheet without thickness still has its normal.
    const SPAvector up = unit_or(SPAvector(0.0, 0.0, 1.0) * to_model, SPAvector(0.0, 0.0, 1.0));
    f.edge = unit_or(p1 * to_model - p0 * to_model, SPAvector(1.0, 0.0, 0.0));
    f.thickness = unit_or(p1 * to_model - p1_below * to_model, up);
    f.across = unit_or(f.edge * f.thickness, SPAvector(0.0, 1.0, 0.0));
    // Either index picks the edge's start on the bottom face, so the origin does not jump when the
    // bend is flipped.
    f.origin = flipped ? f.points[3] : f.points[0];
    // The flat pattern does not turn with the bend: its edge runs from
    // start to end and the flange lies across it, outside the plate.
    f.start2d = p0;
    f.end2d = p1;
    f.edge2d = unit_or(p1 - p0, SPAvector(1.0, 0.0, 0.0));
    f.across2d = unit_or(f.edge2d * SPAvector(0.0, 0.0, 1.0), SPAvector(0.0, 1.0, 0.0));
    frame = f;
    return true;
}

Outline outline(const Values& v, const EdgeFrame& frame, double thickness, double radius, double allowance)
{
    Outline o;
    const SPAvector& e = frame.edge;
    const SPAvector& x = frame.across;
    const Line edge_a{frame.points[0], frame.points[1]};
    // The four points run round the edge's face, so face B is taken as 3 then 2 to make both lines
    // run from start to end.
    const Line edge_b{frame.points[3], frame.points[2]};

    // First flat.
    if (v.flat1) {
        o.flat1_near_a = extended(edge_a, e, v.flat1_start_extension, v.flat1_end_extension);
        o.flat1_near_b = extended(edge_b, e, v.flat1_start_extension, v.flat1_end_extension);
        o.flat1_far_a = moved(o.flat1_near_a, v.flat1_width * x);
        o.flat1_far_b = moved(o.flat1_near_b, v.flat1_width * x);
    } else {
        o.flat1_near_a = o.flat1_far_a = edge_a;
        o.flat1_near_b = o.flat1_far_b = edge_b;
    }

    // Bend zone: its first line continues the first flat's far side; face
    // B is the inner face, R inside it lies the axis.
    o.bend_start_a = extended(o.flat1_far_a, e, v.bend_start_extension, v.bend_end_extension);
    o.bend_start_b = extended(o.flat1_far_b, e, v.bend_start_extension, v.bend_end_extension);
    // Points from face A to face B, the side the axis lies on. Flipping reverses it, and with it
    // the axis direction, so the same positive angle bends the other way.
    const SPAvector to_inner = frame.flipped ? -frame.thickness : frame.thickness;
    o.bend_axis_direction = unit_or(x * to_inner, e);
    if (v.bend) {
        const SPAtransf turn = rotate_transf(v.angle * radians_per_degree, o.bend_axis_direction);
        // With radius 2, thickness 1 and 90 degrees, the axis lies 2 above face B; the inner line
        // ends 2 across from the axis and the outer one 3 across.
        const Line axis = moved(o.bend_start_b, radius * to_inner);
        o.bend_end_direction = (-to_inner) * turn;
        o.bend_end_inner = moved(axis, radius * o.bend_end_direction);
        o.bend_end_outer = moved(axis, (radius + thickness) * o.bend_end_direction);
        const bool angles = bend_sides_are_angles(v);
        // Side angles are measured over the allowance, not the radius, so the bent ends shift
        // along the edge by as much as those in the flat pattern.
        const double a = side_offset(v.bend_start_side, angles, allowance);
        const double b = side_offset(v.bend_end_side, angles, allowance);
        o.bend_end_inner = extended(o.bend_end_inner, e, a, b);
        o.bend_end_outer = extended(o.bend_end_outer, e, a, b);
        // A further quarter turn about the axis gives the tangent at the bend's end, so the second
        // flat leaves the bend without a kink.
        o.flat2_direction = o.bend_end_direction * rotate_transf(std::numbers::pi / 2.0, o.bend_axis_direction);
    } else {
        // Without a bend the sheet runs straight on, and the second flat starts directly on the
        // lines where the bend would have begun.
        o.bend_end_direction = x;
        o.bend_end_inner = o.bend_start_b;
        o.bend_end_outer = o.bend_start_a;
        o.flat2_direction = x;
    }

    // Second flat.
    if (v.flat2) {
        const bool angles = flat2_sides_are_angles(v);
        const double a = side_offset(v.flat2_start_side, angles, v.flat2_length);
        const double b = side_offset(v.flat2_end_side, angles, v.flat2_length);
        o.flat2_near_a = extended(o.bend_end_outer, e, v.flat2_start_extension, v.flat2_end_extension);
        o.flat2_near_b = extended(o.bend_end_inner, e, v.flat2_start_extension, v.flat2_end_extension);
        o.flat2_far_a = far_side(o.flat2_near_a, o.flat2_direction, v.flat2_length, e, a, b);
        o.flat2_far_b = far_side(o.flat2_near_b, o.flat2_direction, v.flat2_length, e, a, b);
    } else {
        o.flat2_near_a = o.flat2_far_a = o.bend_end_outer;
        o.flat2_near_b = o.flat2_far_b = o.bend_end_inner;
    }

    // The flat pattern: each body's corners near start, far start, far
    // end, near end.
    const SPAvector& e2 = frame.edge2d;
    const SPAvector& x2 = frame.across2d;
    const auto quad = [](const Line& near, const Line& far) {
        return std::array<SPAposition, 4>{near.start, far.start, far.end, near.end};
    };
    // Neither the angle nor the flip enters here. With only bend and second flat in use, an
    // allowance of 4 and a length of 20, the bend covers 0 to 4 across the edge and the second
    // flat 4 to 24.
    Line near1{frame.start2d, frame.end2d};
    Line far1 = near1;
    if (v.flat1) {
        near1 = extended(near1, e2, v.flat1_start_extension, v.flat1_end_extension);
        far1 = moved(near1, v.flat1_width * x2);
    }
    o.flat1_2d = quad(near1, far1);
    const Line near_bend = extended(far1, e2, v.bend_start_extension, v.bend_end_extension);
    Line far_bend = near_bend;
    if (v.bend) {
        const bool angles = bend_sides_are_angles(v);
        far_bend = far_side(near_bend, x2, allowance, e2, side_offset(v.bend_start_side, angles, allowance),
                            side_offset(v.bend_end_side, angles, allowance));
    }
    o.bend_2d = quad(near_bend, far_bend);
    Line near2 = far_bend;
    Line far2 = far_bend;
    if (v.flat2) {
        const bool angles = flat2_sides_are_angles(v);
        near2 = extended(far_bend, e2, v.flat2_start_extension, v.flat2_end_extension);
        far2 = far_side(near2, x2, v.flat2_length, e2, side_offset(v.flat2_start_side, angles, v.flat2_length),
                        side_offset(v.flat2_end_side, angles, v.flat2_length));
    }
    o.flat2_2d = quad(near2, far2);
    return o;
}

}  // namespace flange_outline
