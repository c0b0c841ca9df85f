/*
 * Looks points up by tolerance in plain lists and keeps their flat images under the same index in
 * a parallel list. assign_point_if_unassigned writes an image only while its slot still holds the
 * marker, so a result list must be filled with markers before the first assignment. The other
 * helpers move listed points, place the ends of a seam piece and order points by distance.
 */
#include "unfold/spline/spline_point_lists.h"

#include <cmath>
#include <vector>

#include "unfold/spline/spline_tolerances.h"
#include "unfold/geometry/ge_spline_surface.h"

namespace {

// Counts the pairs of the list (read as segments 2j, 2j + 1 from origin)
// that cover the stretch [c, d]; c and d snap onto the pair ends they lie
// within 1e-8 of, and keep the snapped values for the caller.
int count_covering_pairs(const GePointArray& pairs, const GePoint4& origin, double& c, double& d)
{
    const int n = pairs.GetSize();
    if (n == 0 || n % 2 != 0)
        return 0;
    int covering = 0;
    for (int j = 0; j + 1 < n; j += 2) {
        const double g = pairs[j].DistanceTo(origin), f = pairs[j + 1].DistanceTo(origin);
        for (double* x : {&c, &d}) {
            // Without the snap a rounding error would lose a pair: with g = 5 and c = 4.999999995
            // the test g <= c fails until c becomes 5. The snapped value also serves the later
            // pairs.
            if (std::fabs(*x - g) < spline_snap_tolerance)
                *x = g;
            if (std::fabs(*x - f) < spline_snap_tolerance)
                *x = f;
        }
        // The nearer end must come first in a pair: distances 2, 8 cover [3, 7], while 8, 2 do
        // not.
        if (g <= c && d <= f)
            ++covering;
    }
    return covering;
}

}  // namespace

GePoint4 unassigned_point_marker()
{
    const double m = GeSplineSurface::kSeparator;
    return {m, m, m, 0.0};
}

// Near 1e41 neighbouring doubles lie far more than 1e-7 apart, so the tolerance comparison only
// matches an exact copy of the marker coordinates.
bool is_unassigned_point_marker(const GePoint4& p) { return same_spline_point(p, unassigned_point_marker()); }

bool locate_point_in_list(const GePointArray& list, const GePoint4& p, int& index)
{
    for (int i = 0; i < list.GetSize(); ++i)
        if (same_spline_point(list[i], p)) {
            index = i;
            return true;
        }
    return false;
}

bool is_point_assigned(const GePointArray& list, int index)
{
    return index >= 0 && index < list.GetSize() && !is_unassigned_point_marker(list[index]);
}

void assign_point_if_unassigned(const GePointArray& sources, GePointArray& result, const GePoint4& source_point,
                                const GePoint4& result_point)
{
    int k = -1;
    // The size test must stay: is_point_assigned also answers false for an index past the end,
    // which would let the write through.
    if (locate_point_in_list(sources, source_point, k) && k < result.GetSize() && !is_point_assigned(result, k))
        result.SetAt(result_point, k);
}

void transform_points_in_set(GePointArray& list, const PointSetTransform& set)
{
    GePointArray moved;
    moved.Reserve(list.GetSize());
    int unused = 0;
    for (const GePoint4& p : list.Points())
        moved.Add(locate_point_in_list(set.points, p, unused) ? p.Transform(set.first).Transform(set.second) : p);
    if (moved.GetSize() == list.GetSize())
        list = moved;
}

bool find_point_pair_indices(const GePointArray& list, const GePoint4& a, int& index_a, const GePoint4& b, int& index_b)
{
    int count_a = 0, count_b = 0, last_a = -1, last_b = -1;
    for (int i = 0; i < list.GetSize(); ++i) {
        if (same_spline_point(list[i], a)) {
            ++count_a;
            last_a = i;
        }
        if (same_spline_point(list[i], b)) {
            ++count_b;
            last_b = i;
        }
    }
    // When a and b are the same point, a single entry counts for both and the two indices come out
    // equal.
    if (count_a != 1 || count_b != 1)
        return false;
    index_a = last_a;
    index_b = last_b;
    return true;
}

void set_segment_ends_on_line(double c, double d, int k1, int k2, const GePoint4& P, const GeVector3& dP,
                              const GePoint4& Q, const GeVector3& dQ, const GePointArray& pairs_a,
                              const GePointArray& pairs_b, GePointArray& result)
{
    // The first call may snap c and d, and the second call and the ends written below use the
    // snapped values.
    const int on_a = count_covering_pairs(pairs_a, P, c, d);
    const int on_b = count_covering_pairs(pairs_b, Q, c, d);
    if (on_a == 1 && on_b == 0) {
        result.SetAt(P.AddVector(dP.Scaled(c)), k1);
        result.SetAt(P.AddVector(dP.Scaled(d)), k2);
    } else if (on_b == 1 && on_a == 0) {
        result.SetAt(Q.AddVector(dQ.Scaled(c)), k1);
        result.SetAt(Q.AddVector(dQ.Scaled(d)), k2);
    }
}

GePointArray order_points_from_base(const GePointArray& points, const GePoint4& base)
{
    constexpr double tie = 1e-8;
    const int n = points.GetSize();
    std::vector<double> distance(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        distance[static_cast<std::size_t>(i)] = points[i].DistanceTo(base);
    GePointArray ordered = points;
    for (int i = 0; i < n; ++i) {
        const double di = distance[static_cast<std::size_t>(i)];
        int rank = 0, ties = 0;
        for (int j = 0; j < n; ++j) {
            if (j == i)
                continue;
            const double dj = distance[static_cast<std::size_t>(j)];
            if (std::fabs(dj - di) < tie)
                ++ties;
            else if (dj < di)
                ++rank;
        }
        if (ties > 1)
            continue;
        ordered.SetAt(points[i], rank);
        // With one tie at most n - 2 points are nearer, so rank + 1 stays inside the list.
        // Distances 1, 4, 4, 6 give ranks 0, 1, 1, 3, and the tied points write places 1 and 2.
        if (ties == 1)
            ordered.SetAt(points[i], rank + 1);
    }
    return ordered;
}
