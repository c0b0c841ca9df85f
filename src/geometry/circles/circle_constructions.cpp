#include "geometry/circles/circle_constructions.h"

#include <cmath>
#include <numbers>

#include "platform/kernel/math/spa_transf.h"

namespace {

// The tolerances these constructions are written in: below zero_length a
// length or angle counts as zero; crossing lines must meet within point_tol.
constexpr double circle_zero_length = 1e-8;
constexpr double point_tol = 1e-7;
constexpr double half_pi = 1.5707963267948966;

// Plain coordinates, so the line crossing and the corner angle below run the
// very arithmetic of the unfold geometry's line and vector types (same order
// of operations), which these constructions have always relied on: their
// results stay bit for bit what they were.
struct Coords {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

Coords coords(const SPAposition& p) { return {p.x(), p.y(), p.z()}; }
Coords coords(const SPAvector& v) { return {v.x(), v.y(), v.z()}; }
Coords minus(const Coords& a, const Coords& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double dot(const Coords& a, const Coords& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double length(const Coords& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// The unit vector; a vector shorter than zero_length stays as it is.
Coords normalized(const Coords& v)
{
    const double len = length(v);
    if (len < circle_zero_length)
        return v;
    return {v.x / len, v.y / len, v.z / len};
}

bool same(const Coords& a, const Coords& b, double tol)
{
    return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol && std::fabs(a.z - b.z) < tol;
}

// The right-handed quarter turn about n.
SPAvector quarter_turn(const SPAvector& v, const SPAvector& n) { return v * rotate_transf(half_pi, n); }

// Where the line through a along da crosses the line through b along db:
// the nearest points of the two lines, which must meet within point_tol
// (skew lines have no crossing). False for a zero direction or parallel lines.
bool cross_lines(const SPAposition& a, const SPAvector& da, const SPAposition& b, const SPAvector& db,
                 SPAposition& crossing)
{
    const Coords start1 = coords(a);
    const Coords end1 = coords(a + da);
    const Coords start2 = coords(b);
    const Coords end2 = coords(b + db);
    if (length(minus(end1, start1)) < circle_zero_length || length(minus(end2, start2)) < circle_zero_length)
        return false;
    const Coords d1 = normalized(minus(start1, end1));
    const Coords d2 = normalized(minus(start2, end2));
    if (same(d1, d2, point_tol) || same(d1, {-d2.x, -d2.y, -d2.z}, point_tol))
        return false;
    const Coords w0 = minus(start1, start2);
    const double cosine = dot(d1, d2);
    const double denominator = 1.0 - cosine * cosine;
    if (std::fabs(denominator) < 1e-18)
        return false;
    const double d = dot(d1, w0);
    const double e = dot(d2, w0);
    const double t = (cosine * e - d) / denominator;
    const double s = (e - cosine * d) / denominator;
    const Coords on_first{start1.x + d1.x * t, start1.y + d1.y * t, start1.z + d1.z * t};
    const Coords on_second{start2.x + d2.x * s, start2.y + d2.y * s, start2.z + d2.z * s};
    if (length(minus(on_first, on_second)) >= point_tol)
        return false;
    crossing = SPAposition(on_first.x, on_first.y, on_first.z);
    return true;
}

// The angle between two vectors in [0, pi], snapped to 0, a quarter and a
// half turn within zero_length of their cosines; 0 for a zero vector.
double angle_between(const SPAvector& u, const SPAvector& v)
{
    const Coords a = coords(u);
    const Coords b = coords(v);
    const double la = length(a);
    const double lb = length(b);
    if (la < circle_zero_length || lb < circle_zero_length)
        return 0.0;
    const double c = dot(a, b) / la / lb;
    if (std::fabs(c - 1.0) < circle_zero_length)
        return 0.0;
    if (std::fabs(c) < circle_zero_length)
        return half_pi;
    if (std::fabs(c + 1.0) < circle_zero_length)
        return std::numbers::pi;
    return std::acos(c > 1.0 ? 1.0 : (c < -1.0 ? -1.0 : c));
}

double distance(const SPAposition& a, const SPAposition& b) { return (a - b).len(); }

}  // namespace

bool get_three_point_plane_normal(const SPAposition& P0, const SPAposition& P1, const SPAposition& P2,
                                  SPAunit_vector& normal)
{
    const SPAvector a = P1 - P0;
    const SPAvector b = P2 - P0;
    if (is_zero(a) || is_zero(b))
        return false;
    const SPAunit_vector n = normalise(a * b);
    if (is_zero(n))
        return false;
    normal = n;
    return true;
}

bool find_circle_through_points(const SPAposition& P0, const SPAposition& P1, const SPAposition& P2,
                                SPAposition& centre, SPAunit_vector& normal, double& radius)
{
    if (is_equal(P0, P1) || is_equal(P1, P2) || is_equal(P0, P2))
        return false;
    const SPAvector a = P1 - P0;
    const SPAvector b = P2 - P0;
    if (is_equal(a, b))
        return false;
    const SPAunit_vector n = normalise(a * b);
    if (is_zero(n))
        return false;  // collinear: the two perpendiculars never cross
    // The perpendiculars at P1 to a and at P2 to b meet at the point X
    // diametrically opposite P0 (Thales).
    SPAposition X;
    if (!cross_lines(P1, normalise(quarter_turn(a, n)), P2, normalise(quarter_turn(b, n)), X))
        return false;
    radius = distance(X, P0) / 2.0;
    centre = P0 + normalise(X - P0) * radius;

    const SPAunit_vector g0 = normalise(P0 - centre);
    const SPAunit_vector g1 = normalise(P1 - centre);
    const SPAunit_vector g2 = normalise(P2 - centre);
    if (!is_equal(g0, g1))
        normal = normalise(g0 * g1);
    else if (!is_equal(g0, g2))
        normal = normalise(g0 * g2);
    else if (!is_equal(g1, g2))
        normal = normalise(g1 * g2);
    else
        return false;
    return true;
}

bool find_arc_centre_for_chord(const SPAposition& P0, const SPAposition& P1, double r, const SPAunit_vector& n,
                               SPAposition& centre, SPAposition& mid)
{
    const SPAposition end = P1 - ((P1 - P0) % n) * n;  // P1 onto the plane through P0
    if (is_equal(P0, end) || is_equal(r, 0.0) || is_zero(n))
        return false;
    const SPAvector v = end - P0;
    const double h = v.len() / 2.0;
    if (h > r && !is_equal(h, r))
        return false;
    const SPAunit_vector u = normalise(quarter_turn(normalise(v), n));
    const double d = is_equal(r, h) ? 0.0 : std::sqrt(r * r - h * h);
    centre = P0 + v / 2.0 + u * d;
    mid = centre - u * r;
    return true;
}

bool find_fillet_between_lines(const SPAposition& P0, const SPAposition& P1, const SPAposition& P2,
                               const SPAposition& P3, double r, SPAposition& centre, SPAposition& tangent1,
                               SPAposition& tangent2, SPAunit_vector& normal)
{
    if (is_equal(P0, P1) || is_equal(P2, P3) || std::fabs(r) < circle_zero_length)
        return false;
    const SPAunit_vector d1 = normalise(P1 - P0);
    const SPAunit_vector d2 = normalise(P3 - P2);
    if (is_equal(d1, d2) || is_equal(d1, -d2))
        return false;
    normal = normalise(d1 * d2);
    const SPAvector p1 = quarter_turn(d1, normal);
    const SPAvector p2 = quarter_turn(d2, normal);

    SPAposition X;
    if (!cross_lines(P0, P1 - P0, P2, P3 - P2, X))
        return false;
    // The bisector: the normals raised one unit back along line 1 and one
    // unit on along line 2 meet on it.
    SPAposition Y;
    if (!cross_lines(X - d1, p1, X + d2, p2, Y))
        return false;
    const SPAunit_vector s = normalise(Y - X);

    const double V = angle_between(-d1, d2);
    if (std::fabs(V) < circle_zero_length || std::fabs(V - std::numbers::pi) < circle_zero_length)
        return false;
    const double b = r / std::tan(V / 2.0);  // tangent length from the corner
    centre = X + s * std::sqrt(b * b + r * r);
    tangent1 = X - d1 * b;
    tangent2 = X + d2 * b;
    return true;
}

bool find_circle_through_segment_pair(const SPAposition& P0, const SPAposition& P1, const SPAposition& P2,
                                      const SPAposition& P3, SPAposition& centre, SPAposition& mid1, SPAposition& mid2,
                                      SPAunit_vector& normal)
{
    if (!is_equal(P1, P2) || is_equal(P0, P1) || is_equal(P2, P3))
        return false;
    const SPAunit_vector d1 = normalise(P1 - P0);
    const SPAunit_vector d2 = normalise(P3 - P2);
    if (is_equal(d1, d2) || is_equal(d1, -d2))
        return false;
    const SPAposition M1 = P0 + d1 * (distance(P1, P0) / 2.0);
    const SPAposition M2 = P2 + d2 * (distance(P3, P2) / 2.0);
    const SPAunit_vector n = normalise(d1 * d2);
    SPAposition C;
    if (!cross_lines(M1, quarter_turn(d1, n), M2, quarter_turn(d2, n), C))
        return false;
    const double radius = distance(P1, C);
    const SPAunit_vector u1 = normalise(M1 - C);
    const SPAunit_vector u2 = normalise(M2 - C);
    centre = C;
    mid1 = C + u1 * radius;
    mid2 = C + u2 * radius;
    normal = normalise(u1 * u2);
    return true;
}

bool find_tangent_arc_through_point(const SPAposition& P0, const SPAposition& P1, const SPAvector& T,
                                    SPAposition& centre, SPAunit_vector& normal, double& radius,
                                    SPAunit_vector& end_direction)
{
    if (T.len() < circle_zero_length || is_equal(P0, P1))
        return false;
    const SPAunit_vector u = normalise(P1 - P0);
    const double c = distance(P1, P0);
    if (is_equal(normalise(T), u))
        return false;
    const SPAposition M = P0 + u * (c / 2.0);
    const SPAunit_vector n = normalise(T * u);
    if (is_zero(n))
        return false;  // a tangent against the chord: no circle
    // The centre lies on the normal of the tangent at P0 and on the chord's
    // perpendicular bisector.
    SPAposition C;
    if (!cross_lines(P0, quarter_turn(T, n), M, quarter_turn(u, n), C))
        return false;
    const SPAunit_vector g = normalise(P0 - C);
    const SPAunit_vector h = normalise(P0 + T - C);
    centre = C;
    normal = normalise(g * h);
    radius = distance(P0, C);
    end_direction = normalise(quarter_turn(normalise(P1 - C), normal));
    return true;
}

bool find_tangent_arc_through_point(const SPAposition& P0, const SPAvector& T, const SPAposition& P1,
                                    SPAposition& centre, SPAunit_vector& normal, double& radius)
{
    SPAunit_vector end_direction;
    return find_tangent_arc_through_point(P0, P1, T, centre, normal, radius, end_direction);
}
