/*
 * Tests edges and segments from their geometry alone and keeps no state. Straightness is left to
 * ge_kernel under the Unfolder's current spline setting, while overlap is worked out from the four
 * positions.
 */
#include "unfold/faces/edge_predicates.h"

#include <algorithm>
#include <cmath>

#include "options/options_unfolder.h"
#include "unfold/faces/unfolder_settings.h"
#include "platform/kernel/topology/edge.h"
#include "unfold/geometry/ge_kernel.h"

bool is_edge_straight(EDGE* edge, double tol)
{
    const bool check_splines = unfolder_settings().m_blnCheckIsSplineCurveALine;
    return ge_kernel::is_edge_straight(edge, tol, check_splines);
}

void get_edge_curve_ends(const EDGE* edge, SPAposition& first, SPAposition& second)
{
    first = edge->start_pos();
    second = edge->end_pos();
    if (edge->sense() == REVERSED)
        std::swap(first, second);
}

bool are_segments_overlapping(const SPAposition& A, const SPAposition& B, const SPAposition& F, const SPAposition& H,
                              double tol)
{
    const SPAvector ab = B - A;
    const SPAvector fh = H - F;
    const double length = ab.len();
    if (length < 1e-8 || fh.len() < 1e-8)
        return false;
    // Matching ends settle the question before the angle test, which very short segments could
    // fail through offsets within tol.
    if ((is_equal(A, F, tol) && is_equal(B, H, tol)) || (is_equal(A, H, tol) && is_equal(B, F, tol)))
        return true;
    const SPAvector d = ab / length;
    // fabs makes opposite directions count as parallel, and min stops a rounded value above 1 from
    // turning acos into NaN.
    const double cosine = std::min(1.0, std::fabs(d % (fh / fh.len())));
    if (std::acos(cosine) > tol)
        return false;
    const auto off_line = [&](const SPAposition& p) { return ((p - A) * d).len() >= tol; };
    if (off_line(F) || off_line(H))
        return false;
    // Distances along A-B from A: with length 10, f = 12 and h = 4 share 4 to 10, so true; f = 10
    // and h = 15 only touch, so false.
    const double f = (F - A) % d;
    const double h = (H - A) % d;
    const double later_start = std::max(0.0, std::min(f, h));
    const double earlier_end = std::min(length, std::max(f, h));
    return earlier_end - later_start > 1e-8;
}
