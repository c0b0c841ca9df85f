#include "unfold/construction/ellipse_lengths.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "unfold/construction/angle_snapping.h"
#include "unfold/construction/vector_helpers.h"
#include "unfold/geometry/ge_constants.h"

namespace {

using Step = std::function<double(double, double)>;

// Sum of step(s, s + h) over the first quarter; 0 when h > pi/2.
double sum_first_quarter(int n, const Step& step)
{
    if (n <= 0)
        return 0.0;
    const double h = ge::two_pi / n;
    if (h > ge::half_pi)
        return 0.0;
    double sum = 0.0;
    double cur = 0.0;
    double next = h;
    while (true) {
        sum += step(cur, next);
        cur += h;
        next += h;
        if (is_within_zero_length(next, ge::half_pi))
            next = ge::half_pi;
        else if (next > ge::half_pi)
            break;
    }
    return sum;
}

// Sum from the start q of u's quarter: whole steps while the next vertex
// does not pass u (a vertex within 1e-8 of u is taken as u), then the
// partial step to u.
double sum_from_quarter(double q, double u, double h, const Step& step)
{
    double sum = 0.0;
    double cur = q;
    double next = q + h;
    if (is_within_zero_length(u, next))
        u = next;
    while (next <= u) {
        sum += step(cur, next);
        cur = next;
        next += h;
        if (is_within_zero_length(next, u))
            next = u;
    }
    return sum + step(cur, u);
}

// The base value and start of the quarter that holds u (u strictly inside).
void quarter_of(double u, const double bases[4], double& q, double& base)
{
    int k = 3;
    if (u < ge::half_pi)
        k = 0;
    else if (u < ge::pi)
        k = 1;
    else if (u < ge::three_half_pi)
        k = 2;
    q = k * ge::half_pi;
    base = bases[k];
}

// The value at a quarter vertex within 1e-8 of u, if any.
bool at_quarter(double u, const double values[5], double& value)
{
    const double vertices[5] = {0.0, ge::half_pi, ge::pi, ge::three_half_pi, ge::two_pi};
    for (int i = 0; i < 5; ++i)
        if (is_within_zero_length(u, vertices[i])) {
            value = values[i];
            return true;
        }
    return false;
}

double walk_to(double u, int n, const double values[5], const Step& step)
{
    double value = 0.0;
    if (at_quarter(u, values, value))
        return value;
    if (n <= 0)
        return 0.0;
    double q = 0.0;
    double base = 0.0;
    quarter_of(u, values, q, base);
    return base + sum_from_quarter(q, u, ge::two_pi / n, step);
}

Step ellipse_chord(double a, double b)
{
    return [a, b](double u, double w) {
        return std::hypot(a * std::cos(u) - a * std::cos(w), b * std::sin(u) - b * std::sin(w));
    };
}

// The angle at the apex (0, 0, h) between the generators to the ellipse
// points at u and w, optionally snapped to the quarter turns.
Step apex_angle(double a, double b, double h, bool snapped)
{
    return [a, b, h, snapped](double u, double w) {
        const GeVector3 g = make_unit_vector(GeVector3(a * std::cos(u), b * std::sin(u), -h));
        const GeVector3 e = make_unit_vector(GeVector3(a * std::cos(w), b * std::sin(w), -h));
        const double angle = std::acos(std::clamp(g.Dot(e) / (g.Length() * e.Length()), -1.0, 1.0));
        return snapped ? snap_quarter_angle(angle) : angle;
    };
}

}  // namespace

double get_ellipse_quarter_length(double a, double b, int n) { return sum_first_quarter(n, ellipse_chord(a, b)); }

double get_ellipse_arc_length(double a, double b, double u, int n, double L1, double L2, double L3, double L4)
{
    const double values[5] = {0.0, L1, L2, L3, L4};
    return walk_to(u, n, values, ellipse_chord(a, b));
}

double get_elliptic_cone_quarter_angle(double h, double a, double b, int n)
{
    return sum_first_quarter(n, apex_angle(a, b, h, true));
}

double get_elliptic_cone_quarter_chord_angle(const GeVector3& M, double k, double h)
{
    return snap_quarter_angle(std::atan(M.Length() * k / h));
}

double get_elliptic_cone_developed_angle(double A, double B, double u, double h, int n, double Q1, double Q2, double Q3,
                                         double Q4)
{
    const double values[5] = {0.0, Q1, Q2, Q3, Q4};
    return walk_to(u, n, values, apex_angle(A, B, h, false));
}
