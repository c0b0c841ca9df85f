/*
 * Turns a list of 3D rulings, stored as consecutive end pairs, into a flat strip, and provides two
 * helpers for such strips and their side polylines. Development goes cell by cell: each new ruling
 * is placed from the flat position of the previous one, using 3D edge lengths and angles, so an
 * error in one ruling carries into those after it. Splitting separates the pairs into two side
 * polylines. The fold test projects a polyline onto a plane and looks at the corners between its
 * distinct points.
 */
#include "unfold/spline/ruling_strip.h"

#include <cmath>

#include "unfold/spline/spline_point_lists.h"
#include "unfold/spline/spline_tolerances.h"
#include "unfold/construction/vector_helpers.h"
#include "unfold/geometry/ge_constants.h"

namespace {

// e turned counter-clockwise by a about +z (the strip's side lies to the
// left of the ruling before it).
GeVector3 turn_left(const GeVector3& e, double a)
{
    const double c = std::cos(a), s = std::sin(a);
    return {e.x * c - e.y * s, e.x * s + e.y * c, 0.0};
}

// The developed end that lies length along the side edge whose angle to the
// previous ruling is the 3D angle between d_prev and side.
GePoint4 lay_side_edge(const GePoint4& from, const GeVector3& e, const GeVector3& d_prev, const GeVector3& side)
{
    // The angle is measured in 3D against the previous ruling and applied in the flat to that
    // ruling's image e. With d_prev along x, a side of (0, 3, 0) gives 90 degrees, so for e = (1,
    // 0) the new end lies 3 above the old one.
    const double a = get_angle_between_vectors(d_prev, make_unit_vector(side), spline_snap_tolerance);
    const GeVector3 step = make_unit_vector(turn_left(e, a)).Scaled(side.Length());
    return {from.x + step.x, from.y + step.y, 0.0, 0.0};
}

}  // namespace

// The flag zero_length_inside is raised here but never cleared, so the caller has to set it to
// false beforehand. Fewer than two points give an empty result, and an unpaired last point is
// ignored.
GePointArray develop_rulings_into_plane(const GePointArray& pairs, bool& zero_length_inside)
{
    GePointArray developed;
    const int n = pairs.GetSize();
    if (n < 2)
        return developed;
    GePoint4 P_prev = unassigned_point_marker(), Q_prev = unassigned_point_marker();
    GeVector3 d_prev;
    for (int k = 0; k < n - 1; k += 2) {
        const GePoint4 P = pairs[k], Q = pairs[k + 1];
        GePoint4 p, q;
        if (developed.IsEmpty()) {
            // The first ruling fixes the flat frame: its second end goes on the x axis at the
            // ruling's 3D length, so one of length 50 ends at (50, 0).
            q = GePoint4(Q.Subtract(P).Length(), 0.0, 0.0);
        } else {
            const GePoint4 D = developed[developed.GetSize() - 2], E = developed[developed.GetSize() - 1];
            GeVector3 e = make_unit_vector(E.Subtract(D));
            // Coinciding ends give e no direction. If the first ruling is an apex, the x axis
            // stands in, and d_prev already holds the second ruling's direction, so the second
            // ruling comes out parallel to x.
            if (same_spline_point(D, E)) {
                if (k == 2)
                    e = GeVector3(1.0, 0.0, 0.0);
                else if (k != n - 2)
                    zero_length_inside = true;
            }
            // Sharing is decided on the 3D ends, because a shared end must reuse its flat point
            // exactly for the cells of a fan to meet in one place.
            const bool shared_first = same_spline_point(P, P_prev), shared_second = same_spline_point(Q, Q_prev);
            if (shared_first && shared_second) {
                // A repeated ruling is still written out, which keeps the indices of the flat list
                // in step with pairs.
                p = D;
                q = E;
            } else if (shared_first) {  // a fan cell about the first end
                // The previous ruling, the side edge and the angle between them fix the triangle,
                // so the new ruling gets its true length without being measured.
                p = D;
                q = lay_side_edge(E, e, d_prev, Q.Subtract(Q_prev));
            } else if (shared_second) {
                q = E;
                p = lay_side_edge(D, e, d_prev, P.Subtract(P_prev));
            } else {
                // Both ends are laid independently from their own side edges. The length of the
                // new ruling follows from them and is exact when the cell is planar.
                p = lay_side_edge(D, e, d_prev, P.Subtract(P_prev));
                q = lay_side_edge(E, e, d_prev, Q.Subtract(Q_prev));
            }
        }
        developed.Add(p);
        developed.Add(q);
        P_prev = P;
        Q_prev = Q;
        d_prev = make_unit_vector(Q.Subtract(P));
        // A ruling without length leaves no direction to measure the next cell's angles from. At
        // the end of the strip this does no harm, as no cell follows.
        if (same_spline_point(P, Q)) {
            // An apex as the first ruling borrows the direction of the second.
            if (k == 0 && n >= 4)
                d_prev = make_unit_vector(pairs[3].Subtract(pairs[2]));
            else if (k != 0 && k != n - 2)
                zero_length_inside = true;
        }
    }
    return developed;
}

// Both outputs are cleared before pairs is read, so neither may be the same list as pairs. An
// empty or odd list returns false and leaves them empty.
bool split_ruling_pairs(const GePointArray& pairs, GePointArray& first_ends, GePointArray& second_ends)
{
    first_ends.RemoveAll();
    second_ends.RemoveAll();
    const int n = pairs.GetSize();
    if (n < 2 || n % 2 != 0)
        return false;
    GePointArray firsts, seconds;
    for (int i = 0; i + 1 < n; i += 2) {
        firsts.Add(pairs[i]);
        seconds.Add(pairs[i + 1]);
    }
    const int m = firsts.GetSize();
    if (seconds.GetSize() != m || !same_spline_point(firsts[0], pairs[0]) ||
        !same_spline_point(firsts[m - 1], pairs[n - 2]) || !same_spline_point(seconds[0], pairs[1]) ||
        !same_spline_point(seconds[m - 1], pairs[n - 1]))
        return false;
    first_ends = firsts;
    second_ends = seconds;
    return true;
}

bool is_projected_polyline_fold_free(const GePointArray& polyline, const GePoint4& plane_point,
                                     const GeVector3& plane_normal, double angle_tolerance)
{
    GePointArray flat;
    for (const GePoint4& x : polyline.Points()) {
        const GeVector3 offset = x.Subtract(plane_point);
        // A point at the plane point has no direction to take an angle from, and it already lies
        // in the plane.
        if (offset.Length() < spline_snap_tolerance) {
            flat.Add(x);
            continue;
        }
        // The angle to the normal sorts the points: square to it means already in the plane, along
        // it means straight above or below plane_point. Otherwise the normal part is removed,
        // which needs a unit normal: an offset of (3, 0, 4) with normal (0, 0, 1) becomes (3, 0,
        // 0).
        const double a = get_angle_between_vectors(offset, plane_normal, spline_snap_tolerance);
        if (std::fabs(a - ge::pi / 2.0) < spline_snap_tolerance)
            flat.Add(x);
        else if (std::fabs(a) < spline_snap_tolerance || std::fabs(a - ge::pi) < spline_snap_tolerance)
            flat.Add(plane_point);
        else
            flat.Add(x.SubtractVector(plane_normal.Scaled(offset.Dot(plane_normal))));
    }
    const int count = flat.GetSize();
    for (int l = 0; l < count - 2; ++l) {
        const GePoint4& A = flat[l];
        int b = l + 1;
        // Points that coincide after projection are skipped here and for c below, since a segment
        // without length has no angle.
        while (b < count - 1 && same_spline_point(flat[b], A))
            ++b;
        if (b >= count - 1)
            continue;
        int c = b + 1;
        while (c < count && same_spline_point(flat[c], flat[b]))
            ++c;
        if (c >= count)
            continue;
        const GePoint4& B = flat[b];
        // The corner at B is 180 degrees when the line runs straight on and near 0 when it doubles
        // back. For A (0, 0), B (10, 0) and C (2, 1) it is about 7 degrees, a fold under a limit
        // of 45.
        if (A.Subtract(B).GetAngle(flat[c].Subtract(B), spline_snap_tolerance) <= angle_tolerance)
            return false;
    }
    // Reached as well when fewer than three distinct points remain, since they form no corner.
    return true;
}
