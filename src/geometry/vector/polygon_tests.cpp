/*
 * Answers whether segments cross, whether a point lies in a polygon, and which way round a polygon
 * runs. The last builds on the other two: it places a probe to the left of the first edge, tests
 * whether it is inside, and corrects the answer by counting the edges in between. Polygons are
 * lists of corners whose last point joins the first.
 */
#include "geometry/vector/polygon_tests.h"

#include "geometry/vector/vector_geometry.h"
#include "platform/kernel/math/tolerances.h"

#include <cmath>
#include <cstddef>

namespace {

// The probe's first distance from the first edge; odd on purpose, so that it
// seldom lands on another edge of a drawn outline.
constexpr double probe_distance = 1.12345678;
constexpr double probe_shrink = 0.8;

bool directions_parallel(const SPAvector& a, const SPAvector& b)
{
    const double la = a.len();
    const double lb = b.len();
    if (la < SPAresabs || lb < SPAresabs)
        return true;
    return (a * b).len() <= SPAresnor * la * lb;
}

bool on_segment(const SPAposition& q, const SPAposition& a, const SPAposition& b)
{
    // For a segment from 0 to 10, a point at 4 gives 4 + 6 - 10 = 0, while one at 12 gives 12 + 2
    // - 10 = 4.
    return std::fabs(distance_to_point(q, a) + distance_to_point(q, b) - distance_to_point(a, b)) < SPAresabs;
}

}  // namespace

bool test_segments_intersect(const SPAposition& a1, const SPAposition& a2, const SPAposition& b1, const SPAposition& b2)
{
    const SPAvector u = a2 - a1;
    const SPAvector v = b2 - b1;
    if (directions_parallel(u, v))
        return false;
    double t = 0.0;
    double s = 0.0;
    if (solve_line_line_parameters(a1, u, b1, v, t, s) == 0)
        return false;
    // Both ends count, so segments that merely touch do intersect; parallel ones were refused
    // above, even when they overlap.
    return t >= 0.0 && t <= 1.0 && s >= 0.0 && s <= 1.0;
}

bool is_point_in_polygon(const std::vector<SPAposition>& polygon, const SPAposition& point)
{
    const double x = point.x();
    const double y = point.y();
    bool inside = false;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const double xi = polygon[i].x(), yi = polygon[i].y();
        const double xj = polygon[j].x(), yj = polygon[j].y();
        // Counts edges crossed on the way towards +x. Each height range includes its lower end
        // only, so a corner passed at its own height is not counted twice and horizontal edges
        // never count.
        if ((yi <= y && y < yj && (xj - xi) * (y - yi) > (x - xi) * (yj - yi)) ||
            (yj <= y && y < yi && (xj - xi) * (y - yi) < (x - xi) * (yj - yi)))
            inside = !inside;
    }
    return inside;
}

bool is_polygon_counterclockwise(const std::vector<SPAposition>& polygon)
{
    const std::size_t n = polygon.size();
    if (n < 3)
        return false;
    const SPAposition& p0 = polygon[0];
    const SPAposition& p1 = polygon[1];
    const SPAposition m = p0 + (p1 - p0) / 2.0;
    const SPAvector half = (p1 - p0) / 2.0;
    SPAvector d = SPAvector(normalise(SPAvector(-half.y(), half.x(), 0.0))) * probe_distance;
    SPAposition q = m + d;
    // A probe on an edge cannot be classified: move it closer and start over.
    std::size_t shrinks = 0;
    for (std::size_t j = 1; j < n; ++j) {
        if (!on_segment(q, polygon[j], polygon[(j + 1) % n]))
            continue;
        if (++shrinks > 10 * n)
            return true;
        d = d * probe_shrink;
        q = m + d;
        // The loop's increment makes this 1, so every edge is tested against the moved probe.
        j = 0;
    }
    const bool inside = is_point_in_polygon(polygon, q);
    std::size_t crossings = 0;
    for (std::size_t j = 1; j < n; ++j)
        if (test_segments_intersect(m, q, polygon[j], polygon[(j + 1) % n]))
            ++crossings;
    // In a counter-clockwise strip 1 high the probe lands at 1.12, outside, having crossed the far
    // edge once; the odd count turns the answer back to true.
    return crossings % 2 == 0 ? inside : !inside;
}
