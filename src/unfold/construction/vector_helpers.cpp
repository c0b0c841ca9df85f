/*
 * Supplies the vector, line and plane measures of the unfolding code, and tests on point lists
 * built from them. Most of the geometry goes through make_unit_vector and
 * get_angle_between_vectors, which answer a zero vector and angle 0 for degenerate input instead
 * of dividing by zero. Callers inherit those answers, so a degenerate direction often looks like a
 * parallel one. Angles come back snapped to 0, pi/2 and pi, which lets later code branch on them
 * exactly.
 */
#include "unfold/construction/vector_helpers.h"

#include <algorithm>
#include <cmath>

#include "unfold/construction/angle_snapping.h"
#include "unfold/geometry/ge_constants.h"

namespace {

GePoint4 as_point(const GeVector3& v) { return GePoint4(v.x, v.y, v.z); }

// acos of a cosine snapped to 1, -1 and 0 within 1e-8 and kept in range.
double snapped_acos(double c)
{
    // The cosine is flat near 1, so a difference of 1e-8 already corresponds to an angle of about
    // 1.4e-4; smaller angles come back as exactly 0. The same holds near pi.
    if (std::fabs(c - 1.0) < ge::zero_length)
        return 0.0;
    if (std::fabs(c + 1.0) < ge::zero_length)
        return ge::pi;
    if (std::fabs(c) < ge::zero_length)
        return ge::half_pi;
    return std::acos(std::clamp(c, -1.0, 1.0));
}

// The unsigned angle with the equality shortcuts at 1e-7 that the angle
// about a normal uses for both of its comparisons.
double angle_with_equality(const GeVector3& a, const GeVector3& b)
{
    // The opposite test comes first, so two zero vectors give pi here, not 0.
    if (b.IsEqual(a.Negated(), ge::point_tol))
        return ge::pi;
    if (b.IsEqual(a, ge::point_tol))
        return 0.0;
    const double la = a.Length();
    const double lb = b.Length();
    if (la < ge::zero_length || lb < ge::zero_length)
        return 0.0;
    return snapped_acos(a.Dot(b) / (la * lb));
}

}  // namespace

GeVector3 make_unit_vector(const GeVector3& v)
{
    // Returning zero for a tiny vector avoids the division by its length; callers must expect a
    // result that is not of unit length.
    if (v.IsEqual(GeVector3(), ge::point_tol))
        return GeVector3();
    return v.Scaled(1.0 / v.Length());
}

double get_angle_between_vectors(const GeVector3& a, const GeVector3& b, double tol)
{
    const double la = a.Length();
    const double lb = b.Length();
    // A zero-length vector reports 0, the same answer as for parallel vectors.
    if (la < ge::zero_length || lb < ge::zero_length)
        return 0.0;
    if (a.IsEqual(b, tol))
        return 0.0;
    if (a.IsEqual(b.Negated(), tol))
        return ge::pi;
    // These last snaps make the three special angles exact, which intersect_line_with_plane relies
    // on when it compares with ge::half_pi by equality.
    const double angle = snapped_acos(a.Dot(b) / (la * lb));
    if (std::fabs(angle) < tol)
        return 0.0;
    if (std::fabs(angle - ge::half_pi) < tol)
        return ge::half_pi;
    if (std::fabs(angle - ge::pi) < tol)
        return ge::pi;
    return angle;
}

// The angle is turned from a towards n x a. For a = (1, 0, 0), n = (0, 0, 1) and b = (0, -1, 0),
// theta starts at pi/2 and phi is pi, so theta becomes 3pi/2 before the final snap.
double get_angle_about_normal(const GeVector3& a, const GeVector3& n, const GeVector3& b, double tol)
{
    double theta = angle_with_equality(a, b);
    double phi = angle_with_equality(n.Cross(a), b);
    // When b points along a, phi is a quarter turn; rounding just above it would otherwise reflect
    // theta from 0 to 2pi.
    if (std::fabs(phi - ge::half_pi) < tol)
        phi = ge::half_pi;
    // b lies on the far side of n x a: the angle is the reflex one.
    if (phi > ge::half_pi && (phi < ge::pi || std::fabs(phi - ge::pi) < tol))
        theta = ge::two_pi - theta;
    return snap_turn_angle(theta, tol);
}

double get_projection_length(const GePoint4& A, const GeVector3& v, const GePoint4& P)
{
    const GeVector3 ap = P.Subtract(A);
    const double lv = v.Length();
    // With no direction to project on, the whole distance from A to P is returned.
    if (lv < ge::zero_length)
        return ap.Length();
    return std::fabs(v.Dot(ap)) / lv;
}

double get_distance_to_line(const GePoint4& A, const GeVector3& v, const GePoint4& P)
{
    const GeVector3 ap = P.Subtract(A);
    if (ap.Length() < ge::zero_length)
        return 0.0;
    const double lv = v.Length();
    if (lv < ge::zero_length)
        return ap.Length();
    // Dividing by the length of v lets v have any non-zero length: v = (2, 0, 0) and ap = (3, 4,
    // 0) give 8 / 2 = 4.
    return v.Cross(ap).Length() / lv;
}

double get_signed_distance_to_plane(const GePoint4& P0, const GePoint4& P1, const GePoint4& P2, const GePoint4& P3,
                                    double tol)
{
    // The order of the points sets the sign: the result is positive on the side n points to. For
    // P0 = (0, 0, 0), P1 = (1, 0, 0), P2 = (0, 1, 0), n is (0, 0, -1) and P3 = (0, 0, 3) gives -3.
    // Collinear points make n zero, both distances below equal and, for a positive tol, the result
    // 0.
    const GeVector3 n = make_unit_vector(make_unit_vector(P2.Subtract(P0)).Cross(make_unit_vector(P1.Subtract(P0))));
    const double g = get_projection_length(P0, n, P3);
    if (g < tol)
        return 0.0;
    // Which side: compare the distances to two points ten units either way
    // along the normal.
    const double d_plus = P3.Subtract(P0.AddVector(n.Scaled(10.0))).Length();
    const double d_minus = P3.Subtract(P0.AddVector(n.Scaled(-10.0))).Length();
    if (std::fabs(d_plus - d_minus) < tol)
        return 0.0;
    return d_minus < d_plus ? -g : g;
}

// B only gives the direction, so the foot may lie outside A-B. For A = (0, 0, 0), B = (2, 0, 0)
// and P = (-3, 4, 0), l is 5 and the cosine -0.6, so the foot is (-3, 0, 0). Coinciding A and B
// give A.
GePoint4 project_point_on_line(const GePoint4& A, const GePoint4& B, const GePoint4& P)
{
    const GeVector3 ap = P.Subtract(A);
    const double l = ap.Length();
    const GeVector3 u = make_unit_vector(B.Subtract(A));
    const GePoint4 a(A.x, A.y, A.z);
    if (l < ge::zero_length || u.Length() < ge::zero_length)
        return a;
    const double angle = get_angle_between_vectors(u, ap, ge::zero_length);
    return a.AddVector(u.Scaled(l * std::cos(angle)));
}

GePoint4 project_point_on_plane(const GePoint4& A, const GeVector3& v, const GePoint4& P)
{
    const GeVector3 ap = P.Subtract(A);
    const double l = ap.Length();
    const GePoint4 p(P.x, P.y, P.z);
    if (l < ge::zero_length)
        return p;
    const double angle = get_angle_between_vectors(v, ap, ge::zero_length);
    if (std::fabs(angle - ge::half_pi) < ge::zero_length)
        return p;
    if (std::fabs(angle) < ge::zero_length || std::fabs(angle - ge::pi) < ge::zero_length)
        return GePoint4(A.x, A.y, A.z);
    // The step is not divided by the length of v, so v must be a unit vector.
    return p.SubtractVector(v.Scaled(l * std::cos(angle)));
}

// Both n and d must be unit vectors. For Q = (0, 0, 0), n = (0, 0, 1), L0 = (0, 0, 2) and d =
// (0.6, 0, -0.8), e is 2 and the cosine of psi 0.8, so the step is 2.5 and out is (1.5, 0, 0).
bool intersect_line_with_plane(const GePoint4& Q, const GeVector3& n, const GePoint4& L0, const GeVector3& d,
                               GePoint4& out)
{
    // A line parallel to the plane is refused even when it lies in it, and out is left untouched.
    if (std::fabs(get_angle_between_vectors(n, d, ge::zero_length) - ge::half_pi) < ge::zero_length)
        return false;
    const GePoint4 foot = project_point_on_plane(Q, n, L0);
    const double e = L0.Subtract(foot).Length();
    const GePoint4 start(L0.x, L0.y, L0.z);
    if (e < ge::zero_length) {
        out = start;
        return true;
    }
    const GeVector3 w = make_unit_vector(foot.Subtract(L0));
    const double psi = get_angle_between_vectors(d, w, ge::zero_length);
    if (psi == ge::half_pi)
        return false;
    // When d leads away from the plane the step goes backwards, so the line counts as endless both
    // ways.
    if (psi < ge::half_pi)
        out = start.AddVector(d.Scaled(e / std::cos(psi)));
    else
        out = start.SubtractVector(d.Scaled(e / std::cos(ge::pi - psi)));
    return true;
}

bool is_point_on_line(bool infinite, const GePoint4& A, const GePoint4& B, const GePoint4& P, double tol)
{
    const GeVector3 ab = B.Subtract(A);
    if (ab.Length() < ge::zero_length)
        return false;
    if (P.Subtract(A).Length() < tol || P.Subtract(B).Length() < tol)
        return true;
    const GeVector3 u = ab.Normalized();
    const GeVector3 ap = P.Subtract(A);
    if (infinite) {
        const double l = ap.Length();
        if (l <= ge::zero_length)
            return false;
        return std::fabs(std::sin(u.GetAngle(ap.Normalized(), 1e-12))) * l < tol;
    }
    const double at_start = u.GetAngle(ap.Normalized(), 1e-12);
    const double at_end = u.GetAngle(P.Subtract(B).Normalized(), 1e-12);
    // P lies between the ends when A sees it straight ahead and B sees it straight behind. Away
    // from the ends this is an angular test at 1e-8, and tol plays no part.
    return at_start < ge::zero_length && std::fabs(at_end - ge::pi) < ge::zero_length;
}

bool is_point_on_line_fixed_tolerance(bool infinite, const GePoint4& A, const GePoint4& B, const GePoint4& P)
{
    // This tolerance applies to the end points and the endless line; the segment case again
    // compares angles.
    constexpr double tol = 1e-5;
    const GeVector3 ab = B.Subtract(A);
    if (ab.Length() < ge::zero_length)
        return false;
    if (P.Subtract(A).Length() < tol || P.Subtract(B).Length() < tol)
        return true;
    const GeVector3 u = make_unit_vector(ab);
    const GeVector3 ap = P.Subtract(A);
    const double at_start = get_angle_between_vectors(u, make_unit_vector(ap), ge::zero_length);
    if (infinite)
        return std::fabs(std::sin(at_start) * ap.Length()) < tol;
    const double at_end = get_angle_between_vectors(u, make_unit_vector(P.Subtract(B)), ge::zero_length);
    return at_start < ge::zero_length && std::fabs(at_end - ge::pi) < ge::zero_length;
}

bool are_points_on_line(const GePointArray& points, double tol)
{
    const int n = points.GetSize();
    if (n < 2)
        return false;
    if (n == 2)
        return true;
    const GePoint4& first = points[0];
    // If the first and last points coincide, direction is zero and get_distance_to_line returns
    // the distance from first, so the points between must all lie within tol of it.
    const GeVector3 direction = make_unit_vector(points[n - 1].Subtract(first));
    for (int i = 1; i < n - 1; ++i)
        if (get_distance_to_line(first, direction, points[i]) > tol)
            return false;
    return true;
}

// Points are taken in pairs (0, 1), (2, 3) and so on, and an odd last point is ignored. Only
// directions are compared: parallel segments side by side pass, while opposite ones differ by pi
// and fail. A zero-length segment has angle 0 and passes for a positive tol.
bool are_segments_aligned(const GePointArray& points, double tol)
{
    const int n = points.GetSize();
    if (n < 2)
        return false;
    const GeVector3 first = make_unit_vector(points[1].Subtract(points[0]));
    for (int i = 2; i + 1 < n; i += 2) {
        const GeVector3 d = make_unit_vector(points[i + 1].Subtract(points[i]));
        if (!(get_angle_between_vectors(first, d, tol) < tol))
            return false;
    }
    return true;
}

bool are_paired_segments_aligned(const GePointArray& points)
{
    // An odd count is refused here because are_segments_aligned would silently skip the last
    // point.
    if (points.GetSize() < 2 || points.GetSize() % 2 != 0)
        return false;
    return are_segments_aligned(points, ge::zero_length);
}

int count_equal_points(const GePointArray& points, const GePoint4& P)
{
    const GeVector3 p = P.AsVector();
    return static_cast<int>(std::count_if(points.Points().begin(), points.Points().end(),
                                          [&](const GePoint4& q) { return q.AsVector().IsEqual(p, ge::point_tol); }));
}

// This match is tighter than count_equal_points, 1e-8 against 1e-7.
bool has_matching_point(const GePointArray& points, const GePoint4& P)
{
    return std::any_of(points.Points().begin(), points.Points().end(),
                       [&](const GePoint4& q) { return q.AsVector().IsEqual(P, ge::zero_length); });
}

// Each point counts itself, so A, B, A, C leaves B, C, while a point present three times is kept
// three times.
GePointArray keep_unpaired_points(const GePointArray& points)
{
    GePointArray kept;
    for (const GePoint4& p : points.Points())
        if (count_equal_points(points, p) % 2 == 1)
            kept.Add(p);
    return kept;
}

GePointArray reverse_point_array(const GePointArray& points)
{
    GePointArray reversed;
    reversed.AppendReversed(points);
    return reversed;
}

// Only the first four points are used, and point and normal stay untouched when there are fewer.
// True does not promise a usable normal, since collinear points give a zero one.
bool get_quad_plane_normal(const GePointArray& points, GePoint4& point, GeVector3& normal)
{
    if (points.GetSize() < 4)
        return false;
    const GePoint4& p0 = points[0];
    const GePoint4& p1 = points[1];
    const GePoint4& p2 = points[2];
    const GePoint4& p3 = points[3];
    const auto same = [](const GePoint4& a, const GePoint4& b) { return a.AsVector().IsEqual(b, ge::point_tol); };
    const auto unit = [](const GePoint4& to, const GePoint4& from) { return make_unit_vector(to.Subtract(from)); };
    GeVector3 n;
    // The branches avoid differences of coinciding points, which would make the cross product
    // zero. For the unit square (0, 0), (1, 0), (1, 1), (0, 1) the general case gives (1, 1, 0) x
    // (1, 0, 0), so the normal is (0, 0, -1).
    if (same(p2, p3))
        n = unit(p2, p0).Cross(unit(p1, p0));
    else if (same(p0, p1))
        n = unit(p2, p0).Cross(unit(p3, p1));
    else if (!same(p0, p2) && !same(p1, p3))
        n = unit(p2, p0).Cross(unit(p1, p0));
    else if (same(p0, p2))
        n = unit(p3, p1).Cross(unit(p1, p0));
    else
        n = unit(p2, p0).Cross(unit(p1, p0));
    point = as_point(p0.AsVector());
    normal = make_unit_vector(n);
    return true;
}
