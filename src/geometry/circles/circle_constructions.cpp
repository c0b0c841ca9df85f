#include "unfold/engine/geometry/circle_constructions.h"

#include <cmath>

#include "platform/kernel/math/spa_transf.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_line.h"

namespace {

// The right-handed quarter turn about n.
SPAvector quarter_turn(const SPAvector& v, const SPAvector& n) { return v * rotate_transf(ge::half_pi, n); }

// Where the line through a along da crosses the line through b along db.
bool cross_lines(const SPAposition& a, const SPAvector& da, const SPAposition& b, const SPAvector& db,
                 SPAposition& crossing)
{
    const GeLine first{GePoint4(a), GePoint4(a + da)};
    const GeLine second{GePoint4(b), GePoint4(b + db)};
    GePoint4 point;
    if (!first.GetIntersection(second, point))
        return false;
    crossing = point.ToPosition();
    return true;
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
    if (is_equal(P0, P1) || is_equal(P2, P3) || std::fabs(r) < ge::zero_length)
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

    const double V = GeVector3(-d1).GetAngle(GeVector3(d2), ge::zero_length);
    if (std::fabs(V) < ge::zero_length || std::fabs(V - ge::pi) < ge::zero_length)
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
    if (T.len() < ge::zero_length || is_equal(P0, P1))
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
