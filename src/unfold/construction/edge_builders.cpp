/*
 * Makes single kernel edges from positions, with the circle and all arcs going through one
 * three-point kernel call. The two centre-based arc builders measure the sweep from start to end
 * with angle_about, then turn the start direction by half of it to get the middle point. That
 * point decides which of the two arcs between the same ends is made. A failed kernel call gives
 * null.
 */
#include "unfold/construction/edge_builders.h"

#include <cmath>

#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/edge.h"
#include "unfold/geometry/ge_constants.h"

namespace {

EDGE* arc_through(const SPAposition& first, const SPAposition& middle, const SPAposition& last, bool full)
{
    EDGE* edge = nullptr;
    if (!api_curve_arc_3pt(first, middle, last, full, edge).ok())
        return nullptr;
    return edge;
}

// Counter-clockwise angle in [0, 2pi) from a to b about the unit axis n (a
// and b perpendicular to n).
double angle_about(const SPAvector& a, const SPAvector& b, const SPAvector& n)
{
    // In the kernel's vector classes * is the cross product and % the dot product, so this is
    // atan2 of sine and cosine. From +x to -y about +z it gives -pi/2, which becomes 3pi/2.
    double angle = std::atan2((a * b) % n, a % b);
    if (angle < 0.0)
        angle += ge::two_pi;
    return angle;
}

}  // namespace

EDGE* make_line_edge(const SPAposition& start, const SPAposition& end)
{
    EDGE* edge = nullptr;
    if (!api_mk_ed_line(start, end, edge).ok())
        return nullptr;
    return edge;
}

EDGE* make_circle_edge(const SPAposition& centre, double radius)
{
    const SPAvector x(radius, 0.0, 0.0);
    const SPAvector y(0.0, radius, 0.0);
    // The points at 0, 90 and 180 degrees fix the counter-clockwise sense, and the flag asks for
    // the closed circle instead of the half.
    return arc_through(centre + x, centre + y, centre - x, true);
}

EDGE* make_xy_arc_edge(const SPAposition& centre, double radius, double start_degrees, double end_degrees)
{
    const double a = start_degrees * ge::one_degree;
    const double b = end_degrees * ge::one_degree;
    const SPAvector d1(std::cos(a), std::sin(a), 0.0);
    const SPAvector d2(std::cos(b), std::sin(b), 0.0);
    const SPAvector z(0.0, 0.0, 1.0);
    const double sweep = angle_about(d1, d2, z);
    if (sweep < ge::zero_length)
        return nullptr;  // equal angles: no arc
    // For 350 to 10 degrees the sweep is 20, so the middle point lies at 0.
    const SPAvector dm = d1 * rotate_transf(sweep / 2.0, z);
    return arc_through(centre + radius * d1, centre + radius * dm, centre + radius * d2, false);
}

EDGE* make_arc_edge(const SPAposition& centre, const SPAposition& start, const SPAposition& end,
                    const SPAunit_vector& normal)
{
    if (is_equal(start, end))
        return nullptr;
    const double r1 = (start - centre).len();
    const double r2 = (end - centre).len();
    if (r1 < ge::zero_length || r2 < ge::zero_length || std::fabs(r1 - r2) >= ge::zero_length)
        return nullptr;
    const SPAunit_vector d1 = normalise(start - centre);
    const SPAunit_vector d2 = normalise(end - centre);
    // Opposite directions have a zero cross product that cannot be normalised, so for a half
    // circle the caller's normal alone sets the plane and must be perpendicular to the diameter.
    if (!is_equal(d1, -d2)) {
        const SPAunit_vector across = normalise(d1 * d2);
        // Both signs are accepted because a sweep above pi turns the cross product round: from +x
        // to -y about +z is 270 degrees, yet the product is -z.
        if (!is_equal(across, normal) && !is_equal(across, -normal))
            return nullptr;
    }
    const SPAvector dm = d1 * rotate_transf(angle_about(d1, d2, normal) / 2.0, normal);
    return arc_through(start, centre + r1 * dm, end, false);
}

EDGE* make_arc_edge_3pt(const SPAposition& first, const SPAposition& middle, const SPAposition& last)
{
    if (is_equal(first, last))
        return nullptr;
    return arc_through(first, middle, last, false);
}
