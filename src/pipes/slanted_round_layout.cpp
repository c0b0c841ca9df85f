/*
 * Works out, in plain coordinates, the surface joining a rounded rectangle in z = 0 to a tilted
 * circle above it. The circle's frame comes first; the layout step then derives tangent points,
 * side planes, cone apexes and a cut distance, each from the results before it. Growing the sizes
 * for a wall reads a finished layout of the entered sizes, so that layout must have succeeded. The
 * clearance check lays out and grows by itself and needs only the frame and the sizes.
 */
#include "pipes/slanted_round_layout.h"

#include "geometry/vector/vector_geometry.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/math/tolerances.h"

#include <cmath>

namespace pipes {

namespace {

constexpr double slanted_round_radians = 0.017453292519943295;

// The first cone distance tried is the apex depth over 0.8, and each step
// raises the divisor by 0.05; the search ends here rather than looping on
// a layout whose cones can never reach below the base.
constexpr int most_cone_scale_steps = 100000;

// The direction in the circle's plane that leads furthest along `d`.
SPAunit_vector furthest_in_plane(const SPAunit_vector& n, const SPAvector& d)
{
    // Removes the part of d along n. Nothing would be left to normalise if d ran along n, so the
    // caller first refuses a normal with no z part before asking for x or y.
    return normalise(d - (d % n) * n);
}

// Adding 3 instead of subtracting 1 keeps the unsigned index from wrapping below zero: side 0
// follows side 3.
std::size_t side_before(std::size_t k) { return (k + 3) % 4; }

bool all_cones_end_below_base(const SlantedRoundTop& top, const SlantedRoundLayout& layout, double radius,
                              double distance)
{
    for (const SPAposition& apex : layout.apexes) {
        const SPAvector to_top = top.centre - apex;
        const SPAposition near_centre = apex + normalise(to_top) * std::abs(distance);
        // The section here is the top circle shrunk in proportion to its distance from the apex.
        // Its tilt can be ignored, since a centre deeper than the section's own radius keeps the
        // whole section below z = 0.
        const double near_radius = radius * std::abs(distance) / to_top.len();
        if (!(near_centre.z() < 0.0 && std::abs(near_centre.z()) > near_radius))
            return false;
    }
    return true;
}

}  // namespace

bool find_circle_plan_extremes(const SPAposition& centre, const SPAvector& normal, double radius,
                               SPAposition& minus_x, SPAposition& plus_x, SPAposition& minus_y, SPAposition& plus_y)
{
    // The negated comparison also refuses a NaN radius; a negative one counts by its size.
    if (!(std::abs(radius) >= SPAresabs) || is_zero(normal))
        return false;
    const SPAunit_vector n = normalise(normal);
    if (std::abs(n.z()) < SPAresnor)
        return false;
    // A normal of (0.5, 0, 0.866) gives along_x = (0.866, 0, -0.5), so with radius 100 plus_x is
    // the centre plus (86.6, 0, -50).
    const SPAunit_vector along_x = furthest_in_plane(n, SPAvector(1, 0, 0));
    const SPAunit_vector along_y = furthest_in_plane(n, SPAvector(0, 1, 0));
    const double r = std::abs(radius);
    plus_x = centre + along_x * r;
    minus_x = centre - along_x * r;
    plus_y = centre + along_y * r;
    minus_y = centre - along_y * r;
    return true;
}

SlantedRoundTop place_slanted_round_top(double dx, double dy, double height, double rotation_degrees,
                                        double slope_degrees)
{
    SlantedRoundTop top;
    const double rotation = rotation_degrees * slanted_round_radians;
    const double slope = slope_degrees * slanted_round_radians;
    const SPAunit_vector z(0, 0, 1);
    top.centre = SPAposition(dx, dy, height);
    top.turned_x = normalise(SPAvector(std::cos(rotation), -std::sin(rotation), 0.0));
    top.turned_y = normalise(SPAvector(std::sin(rotation), std::cos(rotation), 0.0));
    // A positive slope leans the normal towards turned_x, so the top_x end of the circle dips and
    // the opposite end rises.
    top.normal = normalise(std::cos(slope) * z + std::sin(slope) * top.turned_x);
    top.top_x = normalise(std::cos(slope) * top.turned_x - std::sin(slope) * z);
    return top;
}

// The layout is filled while the checks run, so after false it may be half written and must not be
// read.
bool lay_out_slanted_round(const SlantedRoundTop& top, const SlantedRoundSizes& sizes, SlantedRoundLayout& layout)
{
    const double l = sizes.length / 2.0;
    const double w = sizes.width / 2.0;
    const double r = sizes.top_radius;
    layout.corners = {SPAposition(l, -w, 0), SPAposition(l, w, 0), SPAposition(-l, w, 0), SPAposition(-l, -w, 0)};
    SPAposition minus_x, plus_x, minus_y, plus_y;
    if (!find_circle_plan_extremes(top.centre, top.normal, r, minus_x, plus_x, minus_y, plus_y))
        return false;
    layout.tangent_points = {plus_x, plus_y, minus_x, minus_y};
    for (std::size_t i = 0; i < 4; ++i) {
        // The corners run counter-clockwise, so with the tangent point above the base this cross
        // product points outward. It vanishes when the side has no length or the tangent point
        // lies on the side's line.
        const SPAvector n = (layout.corners[(i + 1) % 4] - layout.corners[i]) *
                            (layout.tangent_points[i] - layout.corners[i]);
        if (is_zero(n))
            return false;
        layout.side_normals[i] = normalise(n);
    }
    // The apexes sit where the cones through the top circle narrow to the
    // corner radius at the base: H·R/(r − R) below it. A corner radius not
    // below the top radius puts them at infinity or above the base.
    if (!(sizes.corner_radius < r))
        return false;
    const double height = top.centre.z();
    // With height 300, corner radius 50 and top radius 100 the depth is 300 · 50 / 50 = 300:
    // halfway from apex to top, at the base, the cone has half the top radius. A zero corner
    // radius gives depth 0 and is refused below.
    layout.apex_depth = height * sizes.corner_radius / (r - sizes.corner_radius);
    if (!std::isfinite(layout.apex_depth) || !(layout.apex_depth > 0.0))
        return false;
    for (std::size_t k = 0; k < 4; ++k) {
        const SPAunit_vector& n1 = layout.side_normals[side_before(k)];
        const SPAunit_vector& n2 = layout.side_normals[k];
        const SPAvector along = n1 * n2;
        // Parallel planes share no line, and a level line never comes down to the apex plane;
        // either would mean dividing by almost nothing further on.
        if (along.len() < SPAresnor || std::abs(along.z()) < SPAresnor)
            return false;
        // The point of both planes nearest the origin, then down the line.
        const double d1 = n1 % (layout.tangent_points[side_before(k)] - SPAposition(0, 0, 0));
        const double d2 = n2 % (layout.tangent_points[k] - SPAposition(0, 0, 0));
        const SPAvector on_both = (d1 * (n2 * along) + d2 * (along * n1)) / (along % along);
        const SPAposition x = SPAposition(0, 0, 0) + on_both;
        layout.apexes[k] = x + ((-layout.apex_depth - x.z()) / along.z()) * along;
    }
    // The distances tried shrink, so the first that passes cuts the cones off closest to the base.
    // A depth of 300 is tried at 375, then at about 353, and so on.
    double scale = 0.8;
    for (int step = 0; step < most_cone_scale_steps; ++step, scale += 0.05) {
        const double distance = layout.apex_depth / scale;
        if (all_cones_end_below_base(top, layout, r, distance)) {
            layout.cone_distance = distance;
            return true;
        }
    }
    return false;
}

SPAunit_vector outward_normal_at_top_point(const SlantedRoundTop& top, const SlantedRoundLayout& layout,
                                           const SPAposition& point)
{
    const SPAunit_vector& n = top.normal;
    const SPAunit_vector radial = normalise(point - top.centre);
    for (std::size_t k = 0; k < 4; ++k) {
        const SPAunit_vector from = normalise(layout.tangent_points[side_before(k)] - top.centre);
        const SPAunit_vector to = normalise(layout.tangent_points[k] - top.centre);
        // Not on this corner's arc: seen from the arc's start, the point lies beyond its end. The
        // tolerance keeps a point at the very end on this arc.
        if (compute_unit_vector_angle(from, radial, &n) > compute_unit_vector_angle(from, to, &n) + SPAresnor)
            continue;
        const SPAvector ruling = point - layout.apexes[k];
        // The ruling and the circle's tangent both touch the cone at this point, so their cross
        // product is its normal. The sign is settled below by pointing it away from the centre.
        const SPAvector normal = ruling * (n * radial);
        if (is_zero(normal))
            break;
        const SPAunit_vector unit = normalise(normal);
        return unit % radial < 0.0 ? normalise(-unit) : unit;
    }
    return radial;
}

SlantedRoundSizes grow_slanted_round_sizes(const SlantedRoundTop& top, const SlantedRoundSizes& entered,
                                           const SlantedRoundLayout& entered_layout, double t, int measure)
{
    if (measure != 1 && measure != 2)
        return entered;
    const double share = measure == 2 ? t : t / 2.0;
    const double l = entered.length / 2.0;
    const double w = entered.width / 2.0;
    const std::array<SPAposition, 4>& e = entered_layout.tangent_points;
    // Each side's slope: the line from its base to its tangent point.
    const double right = share * e[0].z() / std::hypot(e[0].z(), l - e[0].x());
    const double upper = share * std::abs(e[1].z()) / std::hypot(e[1].z(), w - std::abs(e[1].y()));
    const double left = share * e[2].z() / std::hypot(e[2].z(), l - std::abs(e[2].x()));
    const double lower = share * std::abs(e[3].z()) / std::hypot(e[3].z(), w - std::abs(e[3].y()));
    // A negative slope swaps highest and lowest, which does no harm because only the distance
    // between the moved points is used.
    const SPAposition highest = top.centre - entered.top_radius * top.top_x;
    const SPAposition lowest = top.centre + entered.top_radius * top.top_x;
    const SPAposition high_out = highest + share * outward_normal_at_top_point(top, entered_layout, highest);
    const SPAposition low_out = lowest + share * outward_normal_at_top_point(top, entered_layout, lowest);
    SlantedRoundSizes grown;
    grown.length = entered.length + right + left;
    grown.width = entered.width + upper + lower;
    grown.corner_radius = entered.corner_radius + share;
    grown.top_radius = (high_out - low_out).len() / 2.0;
    return grown;
}

double slanted_round_top_clearance(const SlantedRoundTop& top, const SlantedRoundSizes& entered, double t,
                                   int measure)
{
    SlantedRoundLayout layout;
    if (!lay_out_slanted_round(top, entered, layout))
        return std::nan("");
    const double radius =
        measure == 1 || measure == 2 ? grow_slanted_round_sizes(top, entered, layout, t, measure).top_radius
                                     : entered.top_radius;
    // top_x carries the slope's tilt: its height is minus the slope's sine.
    return top.centre.z() - radius * std::abs(top.top_x.z());
}

bool slanted_round_top_above_base(const SlantedRoundTop& top, const SlantedRoundSizes& entered, double t,
                                  int measure)
{
    // A NaN clearance compares false, so sizes that cannot be laid out are refused here as well.
    return slanted_round_top_clearance(top, entered, t, measure) > SPAresabs;
}

}  // namespace pipes
