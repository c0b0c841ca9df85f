/*
 * Builds a four-walled duct between two rectangles as one thickened pipe body. The entered values
 * are turned into the sizes of the inside surface, and both sets are checked before anything is
 * made. The walls are laid out as flat sheets, sewn into runs, rounded at the corners and only
 * then thickened. In the split flags entry 2k belongs to corner k and entry 2k + 1 to the wall
 * from corner k to the next.
 */
#include "model/neighbours/dimensions_neighbour.h"
#include "pipes/builder_frame.h"
#include "pipes/pipe_entities.h"
#include "pipes/rectangular_transition_builders.h"
#include "pipes/sheet_operations.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/tolerances.h"
#include "platform/kernel/modeling/body_repair.h"
#include "platform/kernel/topology/edge.h"

#include <algorithm>
#include <cmath>

namespace pipes {

namespace {

// The half gap left between the two halves of a split wall.
constexpr double split_wall_half_gap = 1e-5;

struct RectangleDuctValues {
    double lb, wb, radius, lt, wt, dx, dy, height, t;
    int measure;
};

// The sizes the walls are built with: the measure choice moves the
// entered outline to the sheet's surface, which is the inside one, and
// shifts the split points by the difference of opposite walls' slopes.
struct RectangleDuctSizes {
    double lb, wb, lt, wt, radius;
    double shift_x = 0.0;
    double shift_y = 0.0;
};

RectangleDuctSizes rectangle_duct_sizes(const RectangleDuctValues& v)
{
    RectangleDuctSizes s{v.lb, v.wb, v.lt, v.wt, v.radius};
    // The last argument is how far a wall leans inward from bottom to top, s1 and s2 at low and
    // high x, s3 and s4 at low and high y. With lb 200, lt 100 and dx 20 the low wall runs from
    // -100 to -30, a lean of 70, and the high one from 100 to 70, a lean of 30.
    const double s1 = wall_thickness_across(v.t, v.height, v.lb / 2.0 + v.dx - v.lt / 2.0);
    const double s2 = wall_thickness_across(v.t, v.height, v.lb / 2.0 - v.dx - v.lt / 2.0);
    const double s3 = wall_thickness_across(v.t, v.height, v.wb / 2.0 + v.dy - v.wt / 2.0);
    const double s4 = wall_thickness_across(v.t, v.height, v.wb / 2.0 - v.dy - v.wt / 2.0);
    // The share of the wall's thickness that lies inside the entered outline. A choice outside
    // 0..2 also gets 0 here and is refused later.
    const double f = v.measure == 0 ? 1.0 : v.measure == 1 ? 0.5 : 0.0;
    s.lb -= f * (s1 + s2);
    s.lt -= f * (s1 + s2);
    s.wb -= f * (s3 + s4);
    s.wt -= f * (s3 + s4);
    s.radius -= f * v.t;
    // The sheet is built around the nominal centre, so the entered outline sits off it when
    // opposite walls differ. With s1 = 3, s2 = 2 and f = 1 the outline reaches 3 past the sheet at
    // low x and 2 at high x, which puts its middle at -0.5.
    s.shift_x = f * (s2 - s1) / 2.0;
    s.shift_y = f * (s4 - s3) / 2.0;
    return s;
}

bool any_corner_rounded(const TransitionSplitFlags& splits)
{
    return !splits[0] || !splits[2] || !splits[4] || !splits[6];
}

bool rectangle_duct_values_usable(const RectangleDuctValues& v, const RectangleDuctSizes& s,
                                  const TransitionSplitFlags& splits)
{
    if (!finite_values({v.dx, v.dy, v.radius, v.t}) || !sizes_at_least_smallest({v.lb, v.wb, v.lt, v.wt, v.height}) ||
        v.t < 0.0 || v.measure < 0 || v.measure > 2)
        return false;
    // Taking the thickness off can use up a size that passed as entered.
    if (!sizes_at_least_smallest({s.lb, s.wb, s.lt, s.wt}))
        return false;
    if (!any_corner_rounded(splits))
        return true;
    const double narrowest = std::min({v.lb, v.wb, v.lt, v.wt});
    // An entered radius of 2 with t 2 and measure 0 leaves 0 inside and is refused; with measure 2
    // it stays 2.
    return v.radius <= narrowest / 2.0 && s.radius >= 1e-8;
}

// The split points of wall k (from corner k to corner k + 1): on the top
// edge at the top centre's position along the wall (shifted), and straight
// below it while that lies within the bottom edge, else at the bottom
// edge's shifted middle.
void wall_split_points(int k, const std::array<SPAposition, 4>& bottom, const std::array<SPAposition, 4>& top,
                       const RectangleDuctValues& v, const RectangleDuctSizes& s, SPAposition& top_point,
                       SPAposition& bottom_point)
{
    const std::size_t a = static_cast<std::size_t>(k);
    const bool along_y = k % 2 == 0;
    if (along_y) {
        top_point = SPAposition(top[a].x(), v.dy + s.shift_y, v.height);
        // With s.wb 100 and no shift, a dy of 30 puts the bottom point at 30, right below the top
        // one, while a dy of 60 falls back to 0. A point exactly at the edge's end counts as
        // outside, since one half would have no width there.
        const bool inside = -s.wb / 2.0 < top_point.y() && top_point.y() < s.wb / 2.0;
        bottom_point = SPAposition(bottom[a].x(), inside ? top_point.y() : s.shift_y, 0.0);
    } else {
        top_point = SPAposition(v.dx + s.shift_x, top[a].y(), v.height);
        const bool inside = -s.lb / 2.0 < top_point.x() && top_point.x() < s.lb / 2.0;
        bottom_point = SPAposition(inside ? top_point.x() : s.shift_x, bottom[a].y(), 0.0);
    }
}

void add_rectangle_duct_dimensions(const RectangleDuctValues& v, const RectangleDuctSizes& s)
{
    const SPAvector x(1, 0, 0);
    const SPAvector y(0, 1, 0);
    const SPAvector z(0, 0, 1);
    const SPAposition o(0, 0, 0);
    const SPAposition c(v.dx, v.dy, v.height);
    PipeDimensions dims(s.lb);
    const double off = dims.offset();
    // The line stands clear of the rectangle that reaches further in x: with s.lb 200 and s.lt
    // 100, a dx of 20 gives 70 <= 100 and the bottom decides, a dx of 80 gives 130 and the top
    // does.
    const SPAposition height_line =
        s.lt / 2.0 + v.dx <= s.lb / 2.0 ? o + x * (s.lb / 2.0 + off) : c + x * (s.lt / 2.0 + off);
    dims.distance_in_plane(c, o, height_line, 1, {c, c + x, c + z});
    // The measured points lie the entered sizes apart; the built sizes only place the dimension
    // lines.
    dims.distance(SPAposition(-v.lb / 2.0, 0, 0), SPAposition(v.lb / 2.0, 0, 0), o - y * (s.wb / 2.0 + off), 0, 0);
    dims.distance(SPAposition(0, -v.wb / 2.0, 0), SPAposition(0, v.wb / 2.0, 0), o - x * (s.lb / 2.0 + off), 1, 0);
    const DimensionPlanePoints top_plane{c, c + x, c + y};
    dims.distance_in_plane(c - x * (v.lt / 2.0), c + x * (v.lt / 2.0), c - y * (s.wt / 2.0 + off), 0, top_plane);
    dims.distance_in_plane(c - y * (v.wt / 2.0), c + y * (v.wt / 2.0), c - x * (s.lt / 2.0 + off), 1, top_plane);
    // Without an offset both points share the same x and there is nothing to measure.
    if (std::abs(v.dx) > SPAresabs)
        dims.distance(c, o, SPAposition(0, -(s.wb + off) / 2.0, 0), 0, 0);
    if (std::abs(v.dy) > SPAresabs)
        dims.distance(c, o, SPAposition(-(s.lb + off) / 2.0, 0, 0), 1, 0);
    dims.distance(SPAposition(s.lb / 2.0, 0, 0), SPAposition(s.lb / 2.0 + v.t, 0, 0), SPAposition(0, 0, -off / 2.0), 0,
                  2);
    dims.finish();
}

}  // namespace

outcome build_pipe_object_09(double lb, double wb, double radius, double lt, double wt, double dx, double dy,
                             double height, double t, const TransitionSplitFlags& splits, int measure)
{
    const RectangleDuctValues v{lb, wb, radius, lt, wt, dx, dy, height, t, measure};
    const RectangleDuctSizes s = rectangle_duct_sizes(v);
    if (!rectangle_duct_values_usable(v, s, splits))
        return make_failure(KERN_BAD_ARGUMENT, "the duct's sizes cannot be built");
    const std::array<SPAposition, 4> bottom = rectangle_corner_points(s.lb, s.wb, SPAposition(0, 0, 0));
    const std::array<SPAposition, 4> top = rectangle_corner_points(s.lt, s.wt, SPAposition(dx, dy, height));
    return run_transition_build(
        [&]() -> pipe* {
            TransitionPieces walls(t, thicken_sides::along_normal);
            for (int k = 0; k < 4; ++k) {
                const std::size_t a = static_cast<std::size_t>(k);
                const std::size_t b = (a + 1) % 4;
                if (!splits[2 * a + 1]) {
                    walls.add_side(bottom[a], bottom[b], top[b], top[a], false, top[a], bottom[a]);
                    continue;
                }
                SPAposition top_point;
                SPAposition bottom_point;
                wall_split_points(k, bottom, top, v, s, top_point, bottom_point);
                // The halves stay apart by a hair, so that each unfolds as
                // a plate of its own.
                const SPAvector along = normalise(bottom[b] - bottom[a]) * split_wall_half_gap;
                walls.add_side(bottom[a], bottom_point - along, top_point - along, top[a], false, top[a], bottom[a]);
                // The second half and the walls after it go into another run, so sewing does not
                // close the gap.
                walls.start_new_run();
                walls.add_side(bottom_point + along, bottom[b], top[b], top_point + along, false, top[a], bottom[a]);
            }
            walls.sew();
            // Each sewn run rounds its own corners: a blend works on the
            // edges of one body.
            std::array<bool, 4> corner_found{};
            for (BODY* sheet : walls.sheets()) {
                ENTITY_LIST corners;
                for (std::size_t k = 0; k < 4; ++k) {
                    if (splits[2 * k])
                        continue;
                    // A corner may lie in any of the sheets, so a miss here means nothing until
                    // all of them have been searched.
                    if (EDGE* edge = find_edge_between_points(sheet, bottom[k], top[k])) {
                        corners.add(edge);
                        corner_found[k] = true;
                    }
                }
                if (corners.count() == 0)
                    continue;
                const outcome rounded = api_blend_edges(corners, s.radius);
                if (!rounded.ok())
                    pass_on_kernel_failure(rounded);
            }
            for (std::size_t k = 0; k < 4; ++k)
                if (!splits[2 * k] && !corner_found[k])
                    fail_pipe_build("a corner edge of the duct was not found");
            // The corners are rounded on the thin sheet first, and the outer radius follows from
            // thickening: an entered outside radius of 10 with t 2 is blended at 8 and grows
            // outwards to 10.
            return wrap_transition_body(walls.thicken(), t, thicken_sides::along_normal);
        },
        [&]() { add_rectangle_duct_dimensions(v, s); });
}

bool CreatePipeObject09(double lb, double wb, double radius, double lt, double wt, double dx, double dy, double height,
                        double t, const TransitionSplitFlags& splits, int measure)
{
    // The caller learns only success or failure; build_pipe_object_09 hands back the reason
    // itself.
    const outcome built = build_pipe_object_09(lb, wb, radius, lt, wt, dx, dy, height, t, splits, measure);
    show_kernel_failure(built);
    return built.ok();
}

}  // namespace pipes
