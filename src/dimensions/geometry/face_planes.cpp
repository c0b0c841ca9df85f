/*
 * Works out where two face planes meet and which stretch of that line to draw. three_point_normal
 * turns three face points into a normal, and intersect_planes takes two such normals and refuses a
 * zero one, so a degenerate face ends as a plain false. choose_intersection_segment then works on
 * points already on the line. No state is kept between the calls.
 */
#include "dimensions/geometry/face_planes.h"

#include "platform/kernel/math/tolerances.h"

#include <cmath>

namespace dimensions {

// The order of the points sets the sign: swapping Q2 and Q3 turns the normal round.
SPAunit_vector three_point_normal(const SPAposition& Q1, const SPAposition& Q2, const SPAposition& Q3)
{
    const SPAunit_vector u = normalise(Q2 - Q1);
    const SPAunit_vector v = normalise(Q3 - Q1);
    if (is_zero(u) || is_zero(v) || biparallel(u, v))
        return SPAunit_vector();
    return normalise(u * v);
}

bool intersect_planes(const SPAposition& P, const SPAunit_vector& n, const SPAposition& Q, const SPAunit_vector& m,
                      SPAposition& point, SPAunit_vector& direction)
{
    if (is_zero(n) || is_zero(m) || biparallel(n, m))
        return false;
    const SPAvector line = n * m;
    const double nn = n % n;
    const double mm = m % m;
    const double nm = n % m;
    const double det = nn * mm - nm * nm;
    if (std::fabs(det) < SPAresnor)
        return false;
    // The plane heights are measured from the model origin and the point is sought as c1 * n + c2
    // * m. With n = (0,0,1), P = (0,0,5), m = (1,0,0), Q = (2,0,0), det is 1, c1 is 5 and c2 is 2,
    // giving (2,0,5).
    const double h1 = n % (P - SPAposition(0, 0, 0));
    const double h2 = m % (Q - SPAposition(0, 0, 0));
    const double c1 = (h1 * mm - h2 * nm) / det;
    const double c2 = (h2 * nn - h1 * nm) / det;
    point = SPAposition(0, 0, 0) + c1 * SPAvector(n) + c2 * SPAvector(m);
    direction = normalise(line);
    return !is_zero(direction);
}

namespace {

enum class Along { at_start, ahead, behind, off };

// Sorts b by direction only; the caller compares distances.
Along place_on_line(const SPAposition& a1, const SPAunit_vector& t, const SPAposition& b)
{
    const SPAunit_vector d = normalise(b - a1);
    if (is_zero(d))
        return Along::at_start;
    if (is_zero(t))
        return Along::off;
    if (is_zero(d - t))
        return Along::ahead;
    if (is_zero(d + t))
        return Along::behind;
    return Along::off;
}

}  // namespace

void choose_intersection_segment(const SPAposition& a1, const SPAposition& a2, const SPAposition& b1,
                                 const SPAposition& b2, SPAposition& start, SPAposition& end)
{
    const SPAunit_vector t = normalise(a2 - a1);
    const double L = distance_to_point(a2, a1);
    const double D1 = distance_to_point(b1, a1);
    const double D2 = distance_to_point(b2, a1);
    const Along p1 = place_on_line(a1, t, b1);
    const Along p2 = place_on_line(a1, t, b2);
    const auto longer = [L](double D) { return D > L + SPAresabs; };
    const auto equal = [L](double D) { return std::fabs(D - L) <= SPAresabs; };
    const bool b1_inside = p1 == Along::ahead && D1 > 0.0 && !longer(D1);
    if ((p1 == Along::at_start || p1 == Along::behind) && p2 == Along::behind) {
        start = a1, end = a2;
    } else if (p1 == Along::ahead && longer(D1) && p2 == Along::ahead && (longer(D2) || equal(D2))) {
        start = a1, end = a2;
    } else if (b1_inside && p2 == Along::behind) {
        start = a1, end = b1;
    } else if (b1_inside && (p2 == Along::ahead || p2 == Along::at_start)) {
        start = b2, end = b1;
    } else if (p1 == Along::ahead && (longer(D1) || equal(D1)) && p2 == Along::ahead && D2 < L - SPAresabs) {
        // With a1 at 0, a2 at 10, b1 at 15 and b2 at 4, the stretch runs from 4 to 10.
        start = b2, end = a2;
    } else if (p1 == Along::ahead && longer(D1) && (p2 == Along::behind || p2 == Along::at_start)) {
        start = a1, end = a2;
    } else {
        start = a1, end = b1;
    }
}

}  // namespace dimensions
