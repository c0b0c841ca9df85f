/*
 * Builds a thickened transition duct between two rounded rectangles, or two obrounds, in parallel
 * planes and adds its reference dimensions. Both builders pack their arguments into one value set
 * and share one path: the values are checked, converted to outside sizes and laid out as four
 * corners per outline, then matching corners are joined by arc bands and the gaps between them by
 * side pieces. The sheet is the outer surface whatever the measure, because the wall grows inward
 * from it, so the conversion must come before the layout. Neither builder tests which of the two
 * shapes the values describe; the caller picks.
 */
#include "model/neighbours/dimensions_neighbour.h"
#include "pipes/arc_strip_sheets.h"
#include "pipes/builder_frame.h"
#include "pipes/pipe_entities.h"
#include "pipes/rectangular_transition_builders.h"
#include "platform/kernel/math/tolerances.h"

#include <cmath>
#include <numbers>

namespace pipes {

namespace {

constexpr double half_turn = std::numbers::pi;

// Filled by position from the builders' argument lists, so the field order must match them: a
// swapped pair of lengths would still compile. The values stay as given; the converted ones are
// kept in RoundedDuctSizes.
struct DuctValues {
    double lb, wb, rb, lt, wt, rt, dx, dy, height, t;
    int measure;
};

// The radii only have to be finite and fit half of both sides here. A zero or negative radius of
// an ordinary duct is refused later, when make_duct_outlines compares the working radius with the
// wall.
bool duct_values_usable(const DuctValues& v)
{
    return finite_values({v.rb, v.rt, v.dx, v.dy}) && sizes_at_least_smallest({v.lb, v.wb, v.lt, v.wt, v.height, v.t}) &&
           v.measure >= 0 && v.measure <= 2 && v.rb <= v.lb / 2.0 && v.rb <= v.wb / 2.0 && v.rt <= v.lt / 2.0 &&
           v.rt <= v.wt / 2.0;
}

// Corner k at the bottom is joined to corner k at the top purely by index, so both arrays must run
// round the duct in the same order.
struct DuctOutlines {
    RoundedDuctSizes sizes;
    SPAposition top_centre;
    std::array<RoundedCorner, 4> bottom;
    std::array<RoundedCorner, 4> top;
};

// False when a working radius leaves no arc (below 1e-8), no longer fits
// its sides, or leaves no room for the wall grown inward from it.
bool make_duct_outlines(const DuctValues& v, bool full_round, DuctOutlines& out)
{
    out.sizes = rounded_duct_working_sizes(v.lb, v.wb, v.rb, v.lt, v.wt, v.rt, v.dx, v.dy, v.height, v.t, v.measure,
                                           full_round);
    out.top_centre = SPAposition(v.dx, v.dy, v.height);
    const RoundedDuctSizes& s = out.sizes;
    // The inner surface keeps the working radius less t, so the radius must exceed the wall. In an
    // ordinary duct with t = 2, a bottom radius of 2 is refused for measure 0, while for measure 2
    // a radius of 1 becomes 3 and passes.
    if (s.rb <= v.t || s.rt <= v.t)
        return false;
    return round_rectangle_corners(s.lb, s.wb, s.rb, SPAposition(0, 0, 0), out.bottom) &&
           round_rectangle_corners(s.lt, s.wt, s.rt, out.top_centre, out.top);
}

// Side k of the outline, from the end of corner `from` to the start of
// corner `to`.
void add_duct_side(TransitionPieces& pieces, const DuctOutlines& o, int k, std::size_t from, std::size_t to,
                   bool split)
{
    const SPAposition& b0 = o.bottom[from].end;
    const SPAposition& b1 = o.bottom[to].start;
    const SPAposition& t1 = o.top[to].start;
    const SPAposition& t0 = o.top[from].end;
    // A split starts at the middle of the top edge; its foot is chosen by side_split_foot, which
    // also gets the bottom edge's middle and the bottom sizes.
    const SPAposition top_middle = interpolate(0.5, t0, t1);
    pieces.add_side(b0, b1, t1, t0, split, top_middle,
                    side_split_foot(k, top_middle, interpolate(0.5, b0, b1), o.sizes.lb, o.sizes.wb, o.sizes.rb));
}

// Lengths and widths are drawn at the given values, even where the sheet is larger. The working
// sizes serve only the spacing, the choice of side for the height line and the wall thickness.
void add_rounded_duct_dimensions(const DuctValues& v, const RoundedDuctSizes& s)
{
    const SPAvector x(1, 0, 0);
    const SPAvector y(0, 1, 0);
    const SPAvector z(0, 0, 1);
    const SPAposition o(0, 0, 0);
    const SPAposition pt(v.dx, v.dy, v.height);
    PipeDimensions dims(s.lb);
    const double off = dims.offset();
    // The height line stands beyond whichever outline reaches further towards +x. For measure 0
    // with lb = 400 and lt = 300, dx = 20 gives 170 against 200 and the bottom decides; dx = 60
    // gives 210 and the top does.
    const SPAposition height_line =
        s.lt / 2.0 + v.dx >= s.lb / 2.0 ? pt + x * (v.lt / 2.0 + off) : o + x * (v.lb / 2.0 + off);
    dims.distance_in_plane(pt, o, height_line, 1, {pt, pt + x, pt + z});
    dims.distance(SPAposition(-v.lb / 2.0, 0, 0), SPAposition(v.lb / 2.0, 0, 0), SPAposition(0, -(v.wb / 2.0 + off), 0),
                  0, 0);
    dims.distance(SPAposition(0, -v.wb / 2.0, 0), SPAposition(0, v.wb / 2.0, 0), SPAposition(-(v.lb / 2.0 + off), 0, 0),
                  1, 0);
    const DimensionPlanePoints top_plane{pt, pt + x, pt + y};
    dims.distance_in_plane(pt + x * (v.lt / 2.0), pt - x * (v.lt / 2.0), pt - y * (v.wt / 2.0 + off), 0, top_plane);
    dims.distance_in_plane(pt + y * (v.wt / 2.0), pt - y * (v.wt / 2.0), pt - x * (v.lt / 2.0 + off), 1, top_plane);
    // A centred top has no offset to show. Otherwise the line lies half an offset outside the
    // bottom edge, between the edge and the length dimension.
    if (std::abs(v.dx) > SPAresabs)
        dims.distance(pt, o, SPAposition(0, -(v.wb + off) / 2.0, 0), 0, 0);
    if (std::abs(v.dy) > SPAresabs)
        dims.distance(pt, o, SPAposition(-(v.lb + off) / 2.0, 0, 0), 1, 0);
    // Measured inward from the working edge, which is the outer surface for each measure, so both
    // ends lie on the metal's faces.
    dims.distance(SPAposition(s.lb / 2.0, 0, 0), SPAposition(s.lb / 2.0 - v.t, 0, 0), SPAposition(0, 0, -off / 2.0), 0,
                  2);
    dims.finish();
}

bool build_rounded_duct(const DuctValues& v, const TransitionSplitFlags& splits, bool full_round)
{
    if (!duct_values_usable(v))
        return false;
    DuctOutlines o;
    if (!make_duct_outlines(v, full_round, o))
        return false;
    const outcome built = run_transition_build(
        [&]() -> pipe* {
            TransitionPieces pieces(v.t, thicken_sides::against_normal);
            if (full_round) {
                // In an obround, corners 2j and 2j + 1 share one centre and the side between them
                // has no length, so a single half-turn band replaces both corners. It takes that
                // vanished side's split flag (1 or 5); the remaining sides 1 and 3 keep their
                // usual flags 3 and 7.
                for (std::size_t j = 0; j < 2; ++j) {
                    const OutlineArc bottom_end{o.bottom[2 * j].centre, o.bottom[2 * j].start, half_turn};
                    const OutlineArc top_end{o.top[2 * j].centre, o.top[2 * j].start, half_turn};
                    pieces.add_arc_band(bottom_end, top_end, splits[4 * j + 1]);
                    add_duct_side(pieces, o, static_cast<int>(2 * j + 1), 2 * j + 1, (2 * j + 2) % 4,
                                  splits[4 * j + 3]);
                }
            } else {
                // Flags alternate round the duct: 2k splits corner k and 2k + 1 the side after it.
                // The modulo closes the ring from corner 3 to corner 0.
                for (std::size_t k = 0; k < 4; ++k) {
                    pieces.add_arc_band(arc_of_corner(o.bottom[k]), arc_of_corner(o.top[k]), splits[2 * k]);
                    add_duct_side(pieces, o, static_cast<int>(k), k, (k + 1) % 4, splits[2 * k + 1]);
                }
            }
            return wrap_transition_body(pieces.thicken(), v.t, thicken_sides::against_normal);
        },
        [&]() { add_rounded_duct_dimensions(v, o.sizes); });
    return built.ok();
}

}  // namespace

RoundedDuctSizes rounded_duct_working_sizes(double lb, double wb, double rb, double lt, double wt, double rt,
                                            double dx, double dy, double height, double t, int measure,
                                            bool full_round)
{
    RoundedDuctSizes s{lb, wb, rb, lt, wt, rt};
    // The share of the wall to add on each side to reach the outside size: none for outside
    // values, half for middle ones, the whole wall for inside ones.
    const double f = measure == 2 ? 1.0 : measure == 1 ? 0.5 : 0.0;
    if (f != 0.0) {
        // The third argument is how far a wall leans outward from bottom to top, first for the -x
        // wall, then for the +x one. With lb = 400, lt = 300 and dx = 20 these are -70 and -30, so
        // the walls may differ in width and their sum is added to the length.
        const double x_walls = wall_thickness_across(t, height, lt / 2.0 - lb / 2.0 - dx) +
                               wall_thickness_across(t, height, lt / 2.0 - lb / 2.0 + dx);
        const double y_walls = wall_thickness_across(t, height, wt / 2.0 - wb / 2.0 - dy) +
                               wall_thickness_across(t, height, wt / 2.0 - wb / 2.0 + dy);
        s.lb += f * x_walls;
        s.lt += f * x_walls;
        s.wb += f * y_walls;
        s.wt += f * y_walls;
        s.rt += f * x_walls / 2.0;
        s.rb += full_round ? f * x_walls / 2.0 : f * t;
    }
    // The ends of an obround stay half circles whatever the walls' slopes
    // added to its width.
    if (full_round) {
        s.rb = s.wb / 2.0;
        s.rt = s.wt / 2.0;
    }
    return s;
}

// The comparison is exact, and the lengths must be strictly greater so that straight sides remain:
// 400 x 200 with radius 100 qualifies at an end, 200 x 200 with radius 100 is a circle and does
// not.
bool is_full_round_duct(double lb, double wb, double rb, double lt, double wt, double rt)
{
    return wb == 2.0 * rb && wt == 2.0 * rt && lb > 2.0 * rb && lt > 2.0 * rt;
}

bool CreatePipeObjectRecRec(double lb, double wb, double rb, double lt, double wt, double rt, double dx, double dy,
                            double height, double t, const TransitionSplitFlags& splits, int measure)
{
    return build_rounded_duct({lb, wb, rb, lt, wt, rt, dx, dy, height, t, measure}, splits, false);
}

// The given radii must still pass the value check, but the outline then uses half the working
// widths instead.
bool CreatePipeObjectRecRecFullRound(double lb, double wb, double rb, double lt, double wt, double rt, double dx,
                                     double dy, double height, double t, const TransitionSplitFlags& splits,
                                     int measure)
{
    return build_rounded_duct({lb, wb, rb, lt, wt, rt, dx, dy, height, t, measure}, splits, true);
}

}  // namespace pipes
