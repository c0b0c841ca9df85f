/*
 * Builds a transition pipe from a rounded rectangle, centred on the origin at height 0, up to a
 * circle that may be shifted sideways. The entered values are first converted to outer-surface
 * sizes, and both sets are checked before any geometry is made. The skin is then laid out in four
 * turns, a curved band over a corner followed by a flat triangle over the next side, and thickened
 * as a whole. A separate step draws the dimensions, using the entered values for the main sizes
 * and the outer sizes mostly for placing the lines.
 */
#include "model/neighbours/dimensions_neighbour.h"
#include "pipes/builder_frame.h"
#include "pipes/pipe_entities.h"
#include "pipes/rectangular_transition_builders.h"
#include "platform/kernel/math/tolerances.h"

#include <cmath>
#include <numbers>

namespace pipes {

namespace {

struct RoundOnRectangleValues {
    double length, width, radius, diameter, dx, dy, height, t;
    int measure;
};

// The sizes the pieces are built with: the measure choice moves the
// entered outline and circle to the outer surface.
struct RoundOnRectangleSizes {
    double length, width, radius, diameter;
};

RoundOnRectangleSizes round_on_rectangle_sizes(const RoundOnRectangleValues& v)
{
    // Each run passed below is the level distance from a rectangle side to the circle's nearest
    // point on that side, in the order -x, +x, -y, +y. For length 400, diameter 200 and dx 50 the
    // x runs are 200 + 50 - 100 = 150 and 200 - 50 - 100 = 50.
    RoundOnRectangleSizes s{v.length, v.width, v.radius, v.diameter};
    const double r = v.diameter / 2.0;
    const double s1 = wall_thickness_across(v.t, v.height, v.length / 2.0 + v.dx - r);
    const double s2 = wall_thickness_across(v.t, v.height, v.length / 2.0 - v.dx - r);
    const double s3 = wall_thickness_across(v.t, v.height, v.width / 2.0 + v.dy - r);
    const double s4 = wall_thickness_across(v.t, v.height, v.width / 2.0 - v.dy - r);
    // The share of the wall lying outside the entered outline: none for measure 0, half for 1, the
    // whole for 2. A measure out of range counts as 0 here and is refused by
    // round_on_rectangle_usable.
    const double f = v.measure == 2 ? 1.0 : v.measure == 1 ? 0.5 : 0.0;
    s.length += f * (s1 + s2);
    s.width += f * (s3 + s4);
    s.radius += f * v.t;
    s.diameter += f * (s1 + s2);
    return s;
}

// The wall grows inward from the outer surface: it must find room inside
// each corner arc and inside the circle.
bool round_on_rectangle_usable(const RoundOnRectangleValues& v, const RoundOnRectangleSizes& s)
{
    // The offsets need only be finite, as they may be zero or negative. The corner radius is held
    // against the entered half sides, the wall against the outer sizes: with radius 5 and t 5,
    // measure 0 fails (5 > 5) but measure 2 passes that test (10 > 5).
    return finite_values({v.dx, v.dy}) &&
           sizes_at_least_smallest({v.length, v.width, v.radius, v.diameter, v.height, v.t}) && v.measure >= 0 &&
           v.measure <= 2 && v.radius <= v.length / 2.0 && v.radius <= v.width / 2.0 && s.radius > v.t &&
           s.diameter / 2.0 > v.t;
}

void add_round_on_rectangle_dimensions(const RoundOnRectangleValues& v, const RoundOnRectangleSizes& s)
{
    const SPAvector x(1, 0, 0);
    const SPAvector y(0, 1, 0);
    const SPAvector z(0, 0, 1);
    const SPAposition o(0, 0, 0);
    const SPAposition c(v.dx, v.dy, v.height);
    PipeDimensions dims(s.length);
    const double off = dims.offset();
    // Puts the height line beyond whichever reaches further in +x. With outer length 400 and outer
    // diameter 200, dx 50 gives 150 < 200 and the line clears the rectangle; dx 150 gives 250 and
    // it clears the circle.
    const SPAposition height_line =
        v.dx + s.diameter / 2.0 < s.length / 2.0 ? o + x * (s.length / 2.0 + off) : c + x * (v.diameter / 2.0 + off);
    const DimensionPlanePoints upright{c, c + x, c + z};
    dims.distance_in_plane(c, o, height_line, 1, upright);
    dims.distance(SPAposition(-v.length / 2.0, 0, 0), SPAposition(v.length / 2.0, 0, 0), o - y * (v.width / 2.0 + off),
                  0, 0);
    dims.distance(SPAposition(0, -v.width / 2.0, 0), SPAposition(0, v.width / 2.0, 0), o - x * (v.length / 2.0 + off),
                  1, 0);
    dims.distance_in_plane(c + x * (v.diameter / 2.0), c - x * (v.diameter / 2.0), c + z * off, 0, upright);
    // A shift within the tolerance gets no dimension, since its two ends would coincide.
    if (std::abs(v.dx) > SPAresabs)
        dims.distance(c, o, SPAposition(0, -(s.width + off) / 2.0, 0), 0, 0);
    if (std::abs(v.dy) > SPAresabs)
        dims.distance(c, o, SPAposition(-(s.length + off) / 2.0, 0, 0), 1, 0);
    // Measured inward from the outer edge, so it shows t itself whatever the measure choice.
    dims.distance(SPAposition(s.length / 2.0, 0, 0), SPAposition(s.length / 2.0 - v.t, 0, 0),
                  SPAposition(0, 0, -off / 2.0), 0, 2);
    dims.finish();
}

}  // namespace

bool CreatePipeObject08(double length, double width, double radius, double diameter, double dx, double dy,
                        double height, double t, const TransitionSplitFlags& splits, int measure)
{
    const RoundOnRectangleValues v{length, width, radius, diameter, dx, dy, height, t, measure};
    const RoundOnRectangleSizes s = round_on_rectangle_sizes(v);
    if (!round_on_rectangle_usable(v, s))
        return false;
    std::array<RoundedCorner, 4> bottom;
    if (!round_rectangle_corners(s.length, s.width, s.radius, SPAposition(0, 0, 0), bottom))
        return false;
    const SPAposition centre(dx, dy, height);
    const double quarter = std::numbers::pi / 2.0;
    // Quarter k of the circle runs from 90k - 90 to 90k degrees, over
    // corner k of the rectangle.
    auto quarter_arc = [&](std::size_t k) {
        // k is unsigned, so it is converted before 1 is taken off; otherwise k = 0 would wrap
        // round instead of giving -90 degrees.
        const double a = quarter * (static_cast<double>(k) - 1.0);
        return OutlineArc{centre, centre + SPAvector(std::cos(a), std::sin(a), 0.0) * (s.diameter / 2.0), quarter};
    };
    const outcome built = run_transition_build(
        [&]() -> pipe* {
            TransitionPieces pieces(t, thicken_sides::against_normal);
            for (std::size_t k = 0; k < 4; ++k) {
                const OutlineArc top = quarter_arc(k);
                // The split flags alternate round the outline: even ones belong to corner bands,
                // odd ones to side triangles, so k = 3 uses flags 6 and 7.
                pieces.add_arc_band(arc_of_corner(bottom[k]), top, splits[2 * k]);
                // The flat triangle from the straight part of side k up to
                // the circle's point between quarters k and k + 1.
                const SPAposition& b0 = bottom[k].end;
                // The remainder leads the last side back to corner 0 and closes the skin.
                const SPAposition& b1 = bottom[(k + 1) % 4].start;
                const SPAposition apex = top.at(1.0);
                // The apex is given for both upper ends, which narrows the side to a triangle. If
                // the side is split, the foot is worked out from the apex and the middle of the
                // straight part.
                pieces.add_side(b0, b1, apex, apex, splits[2 * k + 1], apex,
                                side_split_foot(static_cast<int>(k), apex, interpolate(0.5, b0, b1), s.length, s.width,
                                                s.radius));
            }
            return wrap_transition_body(pieces.thicken(), t, thicken_sides::against_normal);
        },
        [&]() { add_round_on_rectangle_dimensions(v, s); });
    return built.ok();
}

}  // namespace pipes
