#include "geometry/vector/vector_geometry.h"
#include "model/neighbours/dimensions_neighbour.h"
#include "pipes/arc_strip_sheets.h"
#include "pipes/builder_frame.h"
#include "pipes/pipe_entities.h"
#include "pipes/sheet_imprint_tools.h"
#include "pipes/sheet_operations.h"
#include "pipes/transition_builders.h"
#include "pipes/transition_pieces.h"
#include "pipes/transition_sheet_pieces.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/tolerances.h"
#include "platform/kernel/modeling/body_repair.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace pipes {

bool ComputeSaddleMinAngle(double main_diameter, double top_diameter, double height, double* touch_height,
                           double* smallest_angle)
{
    if (touch_height == nullptr || smallest_angle == nullptr ||
        !finite_values({main_diameter, top_diameter, height}))
        return false;
    const double h = std::abs(height);
    const double r = main_diameter / 2.0;
    if (!(h > r) || is_equal(h, r))
        return false;
    if (is_equal(top_diameter, main_diameter)) {
        *touch_height = h;
        *smallest_angle = 0.0;
        return true;
    }
    // In the section across the main pipe through the saddle's axis: the
    // line from the top opening's rim G that touches the pipe's circle.
    const SPAvector g(top_diameter / 2.0, h, 0.0);
    const double l = g.len();
    const double beta = std::asin(r / l);
    const SPAunit_vector down_from_rim = normalise(-g);
    const SPAunit_vector u = down_from_rim * rotate_transf(beta, SPAunit_vector(0, 0, 1));
    const SPAvector touch = g + u * (l * std::cos(beta));
    const SPAunit_vector down(0, -1, 0);
    double angle = 0.0;
    if (!parallel(u, SPAunit_vector(0, 1, 0)) && !antiparallel(u, SPAunit_vector(0, 1, 0)))
        angle = compute_unit_vector_angle(down, u);
    const SPAvector from_top = touch - SPAvector(0, h, 0);
    const double hc = from_top.len() * std::cos(compute_unit_vector_angle(normalise(from_top), down));
    // A touching point below the main axis: the saddle narrows downward.
    if (hc > h && !is_equal(hc, h))
        angle = -angle;
    *touch_height = hc;
    *smallest_angle = angle;
    return true;
}

namespace {

struct SaddleShape {
    double main_radius = 0.0;   // R
    double left = 0.0;          // Ll
    double right = 0.0;         // Lr
    double top_diameter = 0.0;  // d
    double height = 0.0;        // H
    double angle = 0.0;         // α, radians
    double touch_level = 0.0;   // zt
    double bottom_width = 0.0;  // Dbot
    double widening = 0.0;      // w
    double half_span = 0.0;     // yt
    SPAposition profile[4];     // r0..r3
};

// Where the side line through `bottom` and `top` crosses the main pipe's
// top line z = R.
SPAposition crossing_at_pipe_top(const SPAposition& bottom, const SPAposition& top, double r)
{
    double t = 0.0;
    double s = 0.0;
    solve_line_line_parameters(bottom, top - bottom, SPAposition(0, 0, r), SPAvector(1, 0, 0), t, s);
    return bottom + t * (top - bottom);
}

bool lay_out_saddle(double main_diameter, double length, double top_diameter, double height, double left,
                    double angle_degrees, SaddleShape& s)
{
    double hc = 0.0;
    double smallest = 0.0;
    if (!ComputeSaddleMinAngle(main_diameter, top_diameter, height, &hc, &smallest))
        return false;
    s.main_radius = main_diameter / 2.0;
    s.left = left;
    s.right = length - left;
    s.top_diameter = top_diameter;
    s.height = height;
    s.angle = angle_degrees * degrees_to_radians;
    if (std::abs(smallest - s.angle) < 1e-8)
        smallest = s.angle;
    if (s.angle < smallest)
        return false;
    s.touch_level = height - hc;
    s.bottom_width = top_diameter + 2.0 * hc * std::tan(s.angle);
    const double narrowest = top_diameter + 2.0 * hc * std::tan(smallest);
    if (std::abs(s.bottom_width - narrowest) < 1e-8)
        s.bottom_width = narrowest;
    s.widening = (s.bottom_width - narrowest) / 2.0;
    s.half_span = narrowest / 2.0;
    const double zt = s.touch_level;
    const double r = s.main_radius;
    s.profile[0] = crossing_at_pipe_top(SPAposition(-s.bottom_width / 2.0, 0, zt),
                                        SPAposition(-top_diameter / 2.0, 0, height), r);
    s.profile[1] = SPAposition(-s.widening, 0, zt);
    s.profile[2] = SPAposition(s.widening, 0, zt);
    s.profile[3] = crossing_at_pipe_top(SPAposition(s.bottom_width / 2.0, 0, zt),
                                        SPAposition(top_diameter / 2.0, 0, height), r);
    // The saddle must stand wholly on the pipe, clear of both ends.
    const auto inside_left = [&](const SPAposition& p) { return p.x() > -left && !is_equal(p.x(), -left); };
    const auto inside_right = [&](const SPAposition& p) { return p.x() < s.right && !is_equal(p.x(), s.right); };
    return inside_left(s.profile[0]) && inside_left(s.profile[1]) && inside_right(s.profile[2]) &&
           inside_right(s.profile[3]);
}

// Splits the piece along the line from `from` to `to`, both ends first
// moved a hundredth of its length towards each other.
void split_inset_or_fail(BODY* piece, const SPAposition& from, const SPAposition& to)
{
    const SPAvector inset = 0.01 * (to - from);
    if (!split_face_through_points(piece, from + inset, to - inset))
        fail_pipe_build("a marked split of the saddle could not be made");
}

void imprint_and_keep_or_fail(BODY*& sheet, BODY* tool, const SPAposition& point)
{
    if (!imprint_and_keep_face(sheet, tool, point))
        fail_pipe_build("the saddle's footprint could not be cut");
}

// The opened main pipe's sheet. `whole` tells that it kept one face: it is
// then split along its bottom line all the same, to be thickened whole and
// cleaned of that line again; a sheet of several faces is thickened face by
// face.
struct MainPipeSheet {
    BODY* sheet = nullptr;
    bool whole = false;
};

int face_count_or_fail(BODY* sheet)
{
    ENTITY_LIST faces;
    if (!api_get_faces(sheet, faces).ok())
        fail_pipe_build("the main pipe's faces could not be listed");
    return faces.count();
}

MainPipeSheet make_main_pipe_sheet(const SaddleShape& s, BODY* tool, const RoundSplitFlags& splits)
{
    const SPAunit_vector y(0, 1, 0);
    const SPAunit_vector z(0, 0, 1);
    const double d = 2.0 * s.main_radius;
    // Local x along the model y axis and local y up: the seam at π/2 runs
    // along the pipe's top line, where the saddle opens it.
    BODY* sheet = skin_between_circles(coordinate_transf(SPAposition(-s.left, 0, 0), y, z),
                                       coordinate_transf(SPAposition(s.right, 0, 0), y, z), d, d,
                                       std::numbers::pi / 2.0, false);
    if (sheet == nullptr)
        fail_pipe_build("the main pipe could not be skinned");
    imprint_and_keep_or_fail(sheet, tool, SPAposition(0, 0, -s.main_radius));
    const SPAposition bottom_left(-s.left, 0, -s.main_radius);
    const SPAposition bottom_right(s.right, 0, -s.main_radius);
    if (splits[1] && splits[3])
        split_inset_or_fail(sheet, bottom_left, bottom_right);
    const bool whole = face_count_or_fail(sheet) == 1;
    // The one face runs all the way round the pipe and meets itself along
    // the top line beside the opening; split in two, the wall thickens
    // without a face touching itself.
    if (whole)
        split_inset_or_fail(sheet, bottom_left, bottom_right);
    return {sheet, whole};
}

// Thickens the main pipe's sheet and wraps it into its pipe. A whole sheet
// is thickened as one and its bottom split merged away, so the wall is one
// piece of metal again.
pipe* wrap_main_pipe(const MainPipeSheet& main, double t, int side)
{
    if (!main.whole || t < 1e-8)
        return wrap_sheet_into_pipe(main.sheet, t, side, true);
    if (!thicken_sheet(main.sheet, t, side))
        fail_pipe_build("the main pipe could not be thickened");
    // A wall left with its split line is still sound metal: a failed
    // clean only keeps the line.
    (void)api_clean_body(main.sheet);
    return wrap_transition_body(main.sheet, t, side);
}

// The saddle's four pieces with their faces turned away from its axis,
// gathered left half, -y triangle, right half, +y triangle.
BODY* make_saddle_sheet(const SaddleShape& s, BODY* tool, const RoundSplitFlags& splits)
{
    const double h = s.height;
    const double zt = s.touch_level;
    const double w = s.widening;
    const double yt = s.half_span;
    const double half_d = s.top_diameter / 2.0;
    const SPAposition plus_y(0, half_d, h);
    const SPAposition minus_x(-half_d, 0, h);
    const SPAposition minus_y(0, -half_d, h);
    const SPAposition plus_x(half_d, 0, h);
    const bool widened = w > 0.0;
    BODY* gathered = nullptr;
    bool normal_to_centre = false;

    BODY* left = make_arc_strip_sheet_3pt(SPAposition(-w, yt, zt), SPAposition(-w - yt, 0, zt),
                                          SPAposition(-w, -yt, zt), plus_y, minus_x, minus_y, normal_to_centre);
    if (left == nullptr)
        fail_pipe_build("the saddle's left half could not be made");
    imprint_and_keep_or_fail(left, tool, minus_x);
    turn_sheet_faces_along(left, minus_x, SPAvector(-1, 0, 0));
    if (splits[3])
        split_inset_or_fail(left, minus_x, SPAposition(-s.bottom_width / 2.0, 0, zt));
    gather_sheet_piece(gathered, left);

    if (widened) {
        SPAunit_vector normal;
        BODY* front = make_quad_sheet(SPAposition(-w, -yt, zt), SPAposition(w, -yt, zt), minus_y, minus_y, normal);
        if (front == nullptr)
            fail_pipe_build("the saddle's -y triangle could not be made");
        turn_sheet_faces_along(front, minus_y, SPAvector(0, -1, 0));
        if (splits[0])
            split_inset_or_fail(front, minus_y, SPAposition(0, -yt, zt));
        gather_sheet_piece(gathered, front);
    }

    BODY* right = make_arc_strip_sheet_3pt(SPAposition(w, -yt, zt), SPAposition(w + yt, 0, zt),
                                           SPAposition(w, yt, zt), minus_y, plus_x, plus_y, normal_to_centre);
    if (right == nullptr)
        fail_pipe_build("the saddle's right half could not be made");
    imprint_and_keep_or_fail(right, tool, plus_x);
    turn_sheet_faces_along(right, plus_x, SPAvector(1, 0, 0));
    if (splits[1])
        split_inset_or_fail(right, plus_x, SPAposition(s.bottom_width / 2.0, 0, zt));
    gather_sheet_piece(gathered, right);

    if (widened) {
        SPAunit_vector normal;
        BODY* back = make_quad_sheet(SPAposition(w, yt, zt), SPAposition(-w, yt, zt), plus_y, plus_y, normal);
        if (back == nullptr)
            fail_pipe_build("the saddle's +y triangle could not be made");
        turn_sheet_faces_along(back, plus_y, SPAvector(0, 1, 0));
        if (splits[2])
            split_inset_or_fail(back, plus_y, SPAposition(0, yt, zt));
        gather_sheet_piece(gathered, back);
    }
    return gathered;
}

// Measure 0 puts the metal inside the given surfaces, 2 outside, 1 across.
int saddle_thicken_side(BODY* sheet, int measure, const SPAposition& axis_a, const SPAposition& axis_b)
{
    return thicken_side_for_measure(sheet, measure, axis_a, axis_b);
}

// A negative height hangs the saddle under the main pipe: the saddle built
// above it, turned half a turn about the main axis.
void turn_under_main_axis(BODY* body)
{
    const outcome turned = api_apply_transf(body, rotate_transf(std::numbers::pi, SPAvector(1, 0, 0)));
    if (!turned.ok() || !api_remove_transf(body).ok())
        fail_pipe_build("the hanging saddle could not be turned under the main pipe");
}

// The dimensions of a hanging saddle are those of the upright one mirrored
// in the main pipe's horizontal plane, so they stay in the XZ plane.
void add_saddle_dimensions(const SaddleShape& s, double t, int measure, bool hanging)
{
    const double r = s.main_radius;
    const double ll = s.left;
    const double lr = s.right;
    const double h = s.height;
    PipeDimensions dims(2.0 * r);
    const auto at = [hanging](const SPAposition& p) { return hanging ? SPAposition(p.x(), p.y(), -p.z()) : p; };
    const double g = dims.offset();
    const SPAposition left_end(-ll, 0, 0);
    dims.distance(left_end, at(SPAposition(0, 0, h)), at(SPAposition(0, 0, -r - g)), 0, 2);
    dims.distance(left_end, SPAposition(lr, 0, 0), at(SPAposition(0, 0, -r - 2.0 * g)), 0, 2);
    dims.distance(left_end, at(SPAposition(0, 0, h)), SPAposition(-ll - g, 0, 0), 1, 2);
    // The wall at the bottom of the right end: inside the pipe's diameter
    // for measure 0, across it for 1, outside it for 2.
    const double e = measure == 0 ? 0.0 : (measure == 1 ? t / 2.0 : t);
    dims.distance(at(SPAposition(lr, 0, -r - e)), at(SPAposition(lr, 0, -r - e + t)), SPAposition(lr + g, 0, 0), 1,
                  2);
    dims.distance(at(SPAposition(lr, 0, -r)), at(SPAposition(lr, 0, r)), SPAposition(lr + 2.0 * g, 0, 0), 1, 2);
    const double half_d = s.top_diameter / 2.0;
    dims.distance(at(SPAposition(-half_d, 0, h)), at(SPAposition(half_d, 0, h)), at(SPAposition(0, 0, h + g)), 0, 2);
    if (!is_equal(s.angle, 0.0)) {
        // The right side line leans from the vertical by α; the angle is
        // shown where it would cross the right end.
        const SPAvector side(-std::sin(s.angle), 0.0, std::cos(s.angle));
        const SPAposition top(half_d, 0, h);
        const SPAposition v = top + side * ((lr - half_d) / side.x());
        const SPAposition& r3 = s.profile[3];
        const SPAposition n = top + 0.5 * (r3 - top);
        const SPAposition end_top(lr, 0, r);
        const SPAposition k = v + (n - v).len() * normalise(end_top - v);
        if (s.angle > 0.0)
            dims.angle({at(end_top), at(k)}, {at(r3), at(n)}, at(k), 2);
        else
            dims.angle({at(top), at(n)}, {at(k), at(end_top)}, at(k), 2);
    }
    dims.finish();
}

}  // namespace

bool CreatePipeObject12(double main_diameter, double length, double top_diameter, double height, double left,
                        double angle, double t, const RoundSplitFlags& splits, int measure)
{
    if (!sizes_at_least_smallest({main_diameter, length, top_diameter}) || !finite_values({height, left, t}) ||
        !usable_slope_degrees(angle) || t < 0.0 || measure < 0 || measure > 2 || height == 0.0 ||
        !wall_fits_inside(std::min(main_diameter, top_diameter) / 2.0, t, measure))
        return false;
    SaddleShape s;
    if (!lay_out_saddle(main_diameter, length, top_diameter, std::abs(height), left, angle, s))
        return false;
    // Turned under the main pipe, the upright saddle's -y triangle comes to
    // lie on +y: it takes the +y triangle's split, and the other way round.
    const bool hanging = height < 0.0;
    RoundSplitFlags upright_splits = splits;
    if (hanging)
        std::swap(upright_splits[0], upright_splits[2]);

    return run_pipe_build(
        [&](std::vector<pipe*>& pipes) {
            BODY* tool = make_polyline_strip_tool({s.profile[0], s.profile[1], s.profile[2], s.profile[3]},
                                                  SPAunit_vector(0, 1, 0), 1.1 * main_diameter);
            if (tool == nullptr)
                fail_pipe_build("the saddle's footprint tool could not be made");
            const MainPipeSheet main = make_main_pipe_sheet(s, tool, upright_splits);
            BODY* saddle = make_saddle_sheet(s, tool, upright_splits);
            (void)api_del_entity(tool);
            if (hanging) {
                turn_under_main_axis(main.sheet);
                turn_under_main_axis(saddle);
            }
            // Both sheets' normals point away from their axes once the
            // saddle's pieces are turned; the main pipe's are checked.
            const int main_side =
                saddle_thicken_side(main.sheet, measure, SPAposition(-s.left, 0, 0), SPAposition(s.right, 0, 0));
            const int saddle_side = measure == 1 ? thicken_sides::both_sides
                                    : measure == 0 ? thicken_sides::against_normal
                                                   : thicken_sides::along_normal;
            pipes.push_back(wrap_main_pipe(main, t, main_side));
            pipes.push_back(wrap_sheet_into_pipe(saddle, t, saddle_side, true));
        },
        [&](const std::vector<pipe*>&) { add_saddle_dimensions(s, t, measure, hanging); });
}

}  // namespace pipes
