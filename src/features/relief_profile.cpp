/*
 * Fits a relief's sizes to the edge it stands on, turns them into ten outline points, and answers
 * questions about the region that outline encloses. compute comes first: it settles the depth from
 * the align and the following bend, fits distances and width, then places the points, writing the
 * fitted values back into the caller's sizes. The region queries need those points together with
 * the same fitted sizes, because the flush flags decide which points belong to the loop. Nothing
 * is kept between calls.
 */
#include "features/relief_profile.h"

#include "geometry/vector/polygon_tests.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace relief_profile {

namespace {

constexpr double relief_zero_tolerance = 1e-6;  // the kernel's absolute tolerance
constexpr double relief_min_size = 0.0001;
constexpr double relief_min_gap = 0.001;

// The depth the align asks for beside the following bend.
double depth_of_align(const Sizes& sizes, const std::optional<FollowingBend>& bend, double thickness)
{
    // The align decides whether the depth the user typed survives: only "distance", or a missing
    // bend, keeps it, since compute stores this result over sizes.depth.
    if (sizes.align == zero)
        return relief_min_size;
    if (!bend || (sizes.align != outside && sizes.align != inside))
        return sizes.depth;
    const double radius = sizes.align == outside ? bend->inner_radius + thickness : bend->inner_radius;
    const double half_pi = std::numbers::pi / 2.0;
    // Below a right angle the depth is the radius times the tangent of half the angle: inner
    // radius 2, thickness 1 and 60 degrees give 3 * tan(30) = 1.73 for the outside align. At 90
    // degrees the tangent is 1, so the plain radius used from there on joins without a jump.
    if (bend->angle_radians < half_pi && std::abs(bend->angle_radians - half_pi) > 1e-12)
        return radius * std::tan(bend->angle_radians / 2.0);
    return radius;
}

// A flush side's distance: the bottom corner on the line of the side edge.
double flush_distance(const std::optional<SideEdge>& side, double depth)
{
    const double half_pi = std::numbers::pi / 2.0;
    double a = side ? side->angle : half_pi;
    // A concave corner or a straight continuation has no side edge for the cut to follow, so the
    // end is made square.
    if (a >= std::numbers::pi)
        a = half_pi;
    // The division gives the length needed along the side edge to get this deep. If the edge is
    // shorter, the corner would land past its end, so the end is made square as well.
    if (side && std::abs(std::cos(a - half_pi)) > 0.0 && depth / std::cos(a - half_pi) > side->length)
        a = half_pi;
    // Positive moves the bottom corner inwards, negative outwards. At depth 5 a 60 degree side
    // gives 2.89, a 120 degree side -2.89, and a square one 0.
    return -std::tan(a - half_pi) * depth;
}

}  // namespace

int checked_align(int align) { return align >= outside && align <= zero ? align : inside; }
int checked_mode(int mode) { return mode >= distance_and_width && mode <= two_distances ? mode : distance_and_width; }

bool set_size(Sizes& sizes, int id, double value)
{
    // This must come before the bounds below: std::max(value, bound) hands a NaN straight through,
    // because the comparison with it is false.
    if (std::isnan(value))
        return false;
    switch (id) {
    case distance1_id:
        sizes.distance1 = std::max(value, 0.0);
        return true;
    case distance2_id:
        sizes.distance2 = std::max(value, 0.0);
        return true;
    case width_id:
        sizes.width = std::max(value, relief_min_size);
        return true;
    case gap_id:
        sizes.gap = std::max(value, relief_min_size);
        return true;
    case depth_id:
        sizes.depth = std::max(value, relief_min_size);
        return true;
    case extra_depth_id:
        sizes.extra_depth = std::max(value, relief_min_size);
        return true;
    default:
        return false;
    }
}

double get_size(const Sizes& sizes, int id)
{
    switch (id) {
    case distance1_id:
        return sizes.distance1;
    case distance2_id:
        return sizes.distance2;
    case width_id:
        return sizes.width;
    case gap_id:
        return sizes.gap;
    case depth_id:
        return sizes.depth;
    case extra_depth_id:
        return sizes.extra_depth;
    default:
        return 0.0;
    }
}

Profile compute(const SPAposition& p1, const SPAposition& p2, Sizes& s, bool creation_pass,
                const std::optional<FollowingBend>& bend, double thickness, const std::optional<SideEdge>& start_side,
                const std::optional<SideEdge>& end_side)
{
    Profile out;
    // Settled before anything else, as the flush distances and the points below are all measured
    // with this depth.
    s.depth = depth_of_align(s, bend, thickness);
    const SPAvector span = p2 - p1;
    const double length = span.len();
    // An edge without length takes the x axis, which avoids dividing by zero.
    out.along = length > 0.0 ? span / length : SPAvector(1.0, 0.0, 0.0);
    out.across = out.along * SPAvector(0.0, 0.0, 1.0);
    const double g = s.gap;

    if (!creation_pass) {
        s.width = std::min(s.width, length);
        if (s.width <= 0.0)
            s.width = 0.0;
        // Each mode treats its own sizes as given and derives the rest. The order of the lines
        // sets the priority: the size limited first keeps its value, and later ones get what is
        // left.
        switch (s.mode) {
        case width_only:
            // The width is centred: 10 on an edge of 20 leaves 5 at each end.
            s.distance1 = s.distance2 = (length - s.width) / 2.0;
            break;
        case two_distances:
            s.distance1 = std::min(s.distance1, length - g);
            s.distance2 = std::min(s.distance2, length - s.distance1 - g);
            break;
        case width_and_distance:
            s.distance2 = std::min(s.distance2, length - g);
            s.width = std::min(s.width, length - s.distance2);
            s.distance1 = length - s.width - s.distance2;
            break;
        default:
            // On an edge of 20, distance 15 and width 10 become distance 15, width 5 and a second
            // distance of 0.
            s.distance1 = std::min(s.distance1, length - g);
            s.width = std::min(s.width, length - s.distance1);
            s.distance2 = length - s.width - s.distance1;
            break;
        }
    } else {
        // Read before the lower bounds further down, which would lift a zero to 0.0001 and hide
        // that a flush end was asked for. Only distances the mode takes as input can set a flag,
        // and a flag already set stays set.
        const bool zero1 = std::abs(s.distance1) <= relief_zero_tolerance;
        const bool zero2 = std::abs(s.distance2) <= relief_zero_tolerance;
        if (s.mode == two_distances) {
            s.start_flush = s.start_flush || zero1;
            s.end_flush = s.end_flush || zero2;
        } else if (s.mode == distance_and_width) {
            s.start_flush = s.start_flush || zero1;
        } else if (s.mode == width_and_distance) {
            s.end_flush = s.end_flush || zero2;
        }
        s.width = std::min(s.width, length - relief_min_gap);
        s.distance1 = std::max(s.distance1, relief_min_size);
        s.distance2 = std::max(s.distance2, relief_min_size);
        // Comes after the lower bounds so that a flush side ends at exactly 0, and before the
        // width limits that subtract the distances.
        if (s.start_flush)
            s.distance1 = 0.0;
        if (s.end_flush)
            s.distance2 = 0.0;
        if (s.mode == distance_and_width)
            s.width = std::min(s.width, length - s.distance1 - relief_min_gap);
        if (s.mode == width_and_distance)
            s.width = std::min(s.width, length - s.distance2 - relief_min_gap);
    }

    // A flush side follows the neighbouring edge.
    double d1 = s.distance1;
    double d2 = s.distance2;
    if (s.start_flush)
        d1 = flush_distance(start_side, s.depth);
    if (s.end_flush)
        d2 = flush_distance(end_side, s.depth);

    const SPAvector& u = out.along;
    const SPAvector& n = out.across;
    auto& q = out.q;
    const double e = s.extra_depth;
    const double dd = s.depth;
    // n points out of the plate, so subtracting it goes deeper. With P1 at the origin, length 20
    // along x, distances 5, gap 2, depth 5 and extra depth 2: Q0 (3,0), Q7 (3,7), Q6 (5,7), Q5
    // (5,5), and mirrored Q4 (15,5), Q3 (15,7), Q2 (17,7), Q1 (17,0). The slots thus lie outside
    // the width.
    q[0] = p1 + (d1 - g) * u;
    q[7] = q[0] - (e + dd) * n;
    q[6] = q[7] + g * u;
    q[5] = q[6] + e * n;
    q[1] = p2 - (d2 - g) * u;
    q[2] = q[1] - (e + dd) * n;
    q[3] = q[2] - g * u;
    q[4] = q[3] + e * n;
    // Q8 and Q9 are the middles of the slot ends, used as centres when the ends are round.
    q[8] = q[2] - (g / 2.0) * u;
    q[9] = q[7] + (g / 2.0) * u;
    // Without a slot the outline starts at the edge's own end. Q6, Q7 and Q9 keep their values but
    // no longer belong to the loop.
    if (s.start_flush) {
        s.distance1 = 0.0;
        q[0] = p1;
        // The bottom corner lies on the side edge's line.
        q[5] = p1 + d1 * u - dd * n;
    }
    if (s.end_flush) {
        s.distance2 = 0.0;
        q[1] = p2;
        q[4] = p2 - d2 * u - dd * n;
    }
    // The depth is only 0.0001 here, so the two points on the edge move 0.01 out of the plate to
    // give the outline some height there.
    if (s.align == zero) {
        q[0] = q[0] + 0.01 * n;
        q[1] = q[1] + 0.01 * n;
    }
    return out;
}

std::array<int, 8> loop_points(const Sizes& sizes, int& count)
{
    // Entries from count onwards stay 0, which is also a valid index, so callers must stop at
    // count. With both sides flush the loop is 0, 1, 4, 5.
    std::array<int, 8> order{};
    count = 0;
    order[count++] = 0;
    order[count++] = 1;
    if (!sizes.end_flush) {
        order[count++] = 2;
        order[count++] = 3;
    }
    order[count++] = 4;
    order[count++] = 5;
    if (!sizes.start_flush) {
        order[count++] = 6;
        order[count++] = 7;
    }
    return order;
}

double taken_along(const std::array<SPAposition, 10>& q, const Sizes& sizes, const SPAposition& corner,
                   const SPAvector& direction, double tolerance)
{
    // Where the line from the corner meets the outline or a round slot
    // end; between two such points it lies wholly in the cut or wholly out
    // of it, which its middle tells.
    const auto cross = [](const SPAvector& a, const SPAvector& b) { return a.x() * b.y() - a.y() * b.x(); };
    std::vector<double> meets;
    int count = 0;
    const std::array<int, 8> order = loop_points(sizes, count);
    for (int i = 0; i < count; ++i) {
        const SPAposition& a = q[order[i]];
        const SPAvector side = q[order[(i + 1) % count]] - a;
        const SPAvector to_a = a - corner;
        const double turn = cross(direction, side);
        if (std::abs(turn) > 1e-12 * side.len()) {
            // t is the place along the side, 0 to 1. The value pushed below is the distance from
            // the corner, which holds as a length only because direction is a unit vector.
            const double t = cross(to_a, direction) / turn;
            if (t >= -1e-12 && t <= 1.0 + 1e-12)
                meets.push_back(cross(to_a, side) / turn);
        } else if (std::abs(cross(to_a, direction)) <= tolerance) {
            // Along a side of the outline: both its ends.
            meets.push_back(to_a % direction);
            meets.push_back((to_a + side) % direction);
        }
    }
    // The whole circle is met, not just its outer half; surplus meeting points only divide the
    // line further.
    if (sizes.shape == 0) {
        const double radius = sizes.gap / 2.0;
        const bool slots[2] = {!sizes.end_flush, !sizes.start_flush};
        const SPAposition middles[2] = {q[8], q[9]};
        for (int i = 0; i < 2; ++i) {
            if (!slots[i])
                continue;
            const SPAvector from_middle = corner - middles[i];
            const double half_b = direction % from_middle;
            const double c = from_middle % from_middle - radius * radius;
            const double discriminant = half_b * half_b - c;
            if (discriminant < 0.0)
                continue;
            meets.push_back(-half_b - std::sqrt(discriminant));
            meets.push_back(-half_b + std::sqrt(discriminant));
        }
    }
    std::sort(meets.begin(), meets.end());
    double taken = 0.0;
    // Meeting points behind the corner and repeated ones are skipped, and the first stretch
    // outside the cut ends the walk, so a later re-entry does not count. With distance 1, gap 2,
    // depth 5 and extra depth 2, a square side edge meets the outline at 0 and 7; the middle at
    // 3.5 is cut, so 7 is taken.
    for (const double s : meets) {
        if (s <= taken + 1e-12)
            continue;
        if (!cuts_out(q, sizes, corner + ((taken + s) / 2.0) * direction, tolerance))
            break;
        taken = s;
    }
    return taken;
}

bool cuts_out(const std::array<SPAposition, 10>& q, const Sizes& sizes, const SPAposition& point, double tolerance)
{
    int count = 0;
    const std::array<int, 8> order = loop_points(sizes, count);
    // On the outline (within the tolerance) or inside it.
    std::vector<SPAposition> outline;
    for (int i = 0; i < count; ++i) {
        const SPAposition& a = q[order[i]];
        const SPAposition& b = q[order[(i + 1) % count]];
        const SPAvector ab = b - a;
        const double length2 = ab % ab;
        // The nearest point of the side, held between its ends; a side without length counts as
        // its first point.
        const double t = length2 > 0.0 ? std::clamp(((point - a) % ab) / length2, 0.0, 1.0) : 0.0;
        if (((a + t * ab) - point).len() <= tolerance)
            return true;
        outline.push_back(a);
    }
    // Reached only when no side was within the tolerance, so the outline list is complete by now.
    if (is_point_in_polygon(outline, point))
        return true;
    // A round slot end adds the half disc beyond its straight chord.
    if (sizes.shape != 0)
        return false;
    const double radius = sizes.gap / 2.0;
    const bool slots[2] = {!sizes.end_flush, !sizes.start_flush};
    const SPAposition middles[2] = {q[8], q[9]};
    for (int i = 0; i < 2; ++i)
        if (slots[i] && (point - middles[i]).len() <= radius + tolerance)
            return true;
    return false;
}

}  // namespace relief_profile
