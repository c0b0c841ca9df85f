#include "unfold/construction/seam_helpers.h"

#include <cmath>
#include <utility>

#include "unfold/geometry/ge_constants.h"

double choose_seam_value(double x, int pass, int full_turn, int touches_end, int touches_start, double P, double tol)
{
    if (pass != 2 || full_turn != 0)
        return x;
    if (touches_end == 1 && touches_start == 0 && std::fabs(x) < tol)
        return P;
    if (touches_end == 0 && touches_start == 1 && std::fabs(x - P) < tol)
        return 0.0;
    return x;
}

double choose_seam_angle(double x, int pass, int full_turn, int touches_end, int touches_start, double tol)
{
    return choose_seam_value(x, pass, full_turn, touches_end, touches_start, ge::two_pi, tol);
}

double choose_seam_value_fixed(double x, int pass, int full_turn, int touches_end, int touches_start, double P)
{
    return choose_seam_value(x, pass, full_turn, touches_end, touches_start, P, ge::zero_length);
}

namespace {

// The measure of a point along a seam edge: y on a cylinder's development
// (the seam is a line x = constant), the distance from the origin on a
// cone's (the seam is a ray from the origin).
double seam_measure(const GePoint4& p, int mode) { return mode == 1 ? std::sqrt(p.x * p.x + p.y * p.y) : p.y; }

// Whether some pair of the list spans [lo, hi]; the ends snap onto a pair's
// ends within 1e-8 first, so a segment ending exactly at a seam end counts.
bool pair_spans(const GePointArray& pairs, double lo, double hi, int mode)
{
    const int n = pairs.GetSize();
    if (n < 2 || n % 2 != 0)
        return false;
    for (int i = 0; i + 1 < n; i += 2) {
        const double a = seam_measure(pairs[i], mode);
        const double b = seam_measure(pairs[i + 1], mode);
        if (std::fabs(lo - a) < ge::zero_length)
            lo = a;
        if (std::fabs(hi - b) < ge::zero_length)
            hi = b;
        if (a <= lo && hi <= b)
            return true;
    }
    return false;
}

}  // namespace

double find_seam_side(const GePointArray& L1, const GePointArray& L2, const GePoint4& P1, const GePoint4& P2, int mode)
{
    double lo = seam_measure(P1, mode);
    double hi = seam_measure(P2, mode);
    if ((mode == 0 || mode == 1) && !(lo < hi))
        std::swap(lo, hi);
    if (pair_spans(L1, lo, hi, mode))
        return 0.0;
    if (pair_spans(L2, lo, hi, mode))
        return ge::two_pi;
    return 10.0;
}

int find_point_index(const GePointArray& L, const GePoint4& p)
{
    const int i = L.Find(p, ge::point_tol);
    return i < 0 ? point_not_found : i;
}

bool contains_point(const GePointArray& L, const GePoint4& p) { return L.Find(p, ge::point_tol) >= 0; }
