// The shared-edge search between a surface and the surface before it in the
// unfold order, on the 3D surfaces.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "unfold/engine/ge_unfold.h"
#include "options/options_unfolder.h"
#include "unfold/faces/unfolder_settings.h"
#include "unfold/engine/unfold_sheet_link.h"
#include "unfold/geometry/ge_line.h"

namespace {

// Both ends keep the curve's own order, because the search derives a direction from them and
// compares the directions of two edges.
struct StraightCurve {
    GePoint4 start;
    GePoint4 end;
};

// The straight curves of every loop, first loop first, in curve order.
std::vector<StraightCurve> straight_curves(const GeSurface& s, double straightness_tol)
{
    std::vector<StraightCurve> result;
    for (int l = 0; l < s.GetLoopCount(); ++l) {
        const GeBoundedCurve* loop = s.GetLoop(l);
        for (int i = 0; i < loop->GetCurveCount(); ++i) {
            const GeCurve* c = loop->GetCurve(i);
            StraightCurve sc;
            // A missing curve, a curved one or one that cannot give both ends is skipped, so each
            // stored pair is complete. The order is kept because a search that stops at the first
            // match depends on it.
            if (c != nullptr && c->IsStraight(straightness_tol) && c->GetStartPoint(sc.start) && c->GetEndPoint(sc.end))
                result.push_back(sc);
        }
    }
    return result;
}

bool same_point(const GePoint4& a, const GePoint4& b, double tol) { return a.AsVector().IsEqual(b, tol); }

// Two collinear segments that overlap over more than a shared end point;
// appends the ends of the common stretch to overlap_points.
bool overlapping_pair(const StraightCurve& a, const StraightCurve& b, double tol, double& used_tol,
                      GePointArray& overlap_points)
{
    const GeLine la(a.start, a.end);
    const GeLine lb(b.start, b.end);
    GePoint4 foot;
    // The greatest distance of an end from the other segment's line, so one stray end is enough to
    // reject the pair.
    const double emax = std::max({la.ProjectPoint(b.start, foot), la.ProjectPoint(b.end, foot),
                                  lb.ProjectPoint(a.start, foot), lb.ProjectPoint(a.end, foot)});
    // Keeps rounding from rejecting a pair right at the limit: with tol 0.01, an emax of
    // 0.010000005 raises h to 0.01000001 and passes, while 0.01000002 leaves h at 0.01 and fails.
    const double h = std::fabs(emax - tol) < 1e-8 ? tol + 1e-8 : tol;
    if (emax > h || emax < 0.0)
        return false;
    const bool b0_on_a = la.IsPointOnSegment(b.start, h);
    const bool b1_on_a = la.IsPointOnSegment(b.end, h);
    const bool a0_on_b = lb.IsPointOnSegment(a.start, h);
    const bool a1_on_b = lb.IsPointOnSegment(a.end, h);
    // Collinear but apart: no end of either segment lies on the other.
    if (!b0_on_a && !b1_on_a && !a0_on_b && !a1_on_b)
        return false;
    // Segments meeting end to end share one point, not an edge.
    if (same_point(a.start, b.start, h) && !b1_on_a && !a1_on_b)
        return false;
    // With a from 0 to 10 and b from -5 to 0, only the point 0 is shared and the pair is dropped.
    // With b from 4 to 0, b.start lies on a and the pair stays.
    if (same_point(a.start, b.end, h) && !b0_on_a && !a1_on_b)
        return false;
    if (same_point(a.end, b.start, h) && !b1_on_a && !a0_on_b)
        return false;
    if (same_point(a.end, b.end, h) && !b0_on_a && !a0_on_b)
        return false;
    overlap_points.Add(b0_on_a ? b.start : b.end);
    overlap_points.Add(a0_on_b ? a.start : a.end);
    used_tol = std::max(used_tol, h);
    return true;
}

}  // namespace

// Returns the number of matching edge pairs, 0 for none. Each match appends four connection points
// and two overlap points. The arrays are not emptied here, so the caller passes fresh ones.
int GeUnfold::FindConnection(const GeSurface& current, const GeSurface& neighbour, GePointArray& connection_points,
                             GePointArray& overlap_points, double& tolerance, bool overlapping, bool stop_at_first)
{
    const COptionsUnfolder& options = unfolder_settings();
    double tol =
        std::max({options.GetToleranceToConection(), current.GetLargestEndGap(), neighbour.GetLargestEndGap()});
    double manual = 0.0;
    // The manual tolerance can only widen the search: against 0.01, a manual 0.005 is ignored and
    // 0.05 is taken.
    if (unfoldSheet != nullptr && unfoldSheet->GetManualConnectionTolerance(manual) && std::fabs(manual) > 1e-8 &&
        manual > tol)
        tol = manual;
    tolerance = tol;
    // Cleared before the search so that a call without a match leaves no connection from an
    // earlier pair of surfaces.
    connectionValid = 0;
    connectionPointA = connectionPointB = GePoint4();
    connectionDirA = connectionDirB = GeVector3();

    const std::vector<StraightCurve> mine = straight_curves(current, options.GetSplineCurveTol());
    const std::vector<StraightCurve> theirs = straight_curves(neighbour, options.GetSplineCurveTol());
    const double angle_tol = options.GetToleranceToConectionNormaler();
    int count = 0;
    for (const StraightCurve& a : mine) {
        const GeVector3 da = a.end.Subtract(a.start).Normalized();
        for (const StraightCurve& b : theirs) {
            const GeVector3 db = b.end.Subtract(b.start).Normalized();
            const double alpha = da.GetAngle(db, 1e-8);
            // Adjoining faces may run along their common edge in opposite senses, so angles near 0
            // and near pi both count. Written as a negation, the test also skips an angle that is
            // not a number.
            if (!(alpha < angle_tol || std::fabs(alpha - std::numbers::pi) < angle_tol))
                continue;
            const bool exact = (a.start.DistanceTo(b.start) < tol && a.end.DistanceTo(b.end) < tol) ||
                               (a.start.DistanceTo(b.end) < tol && a.end.DistanceTo(b.start) < tol);
            if (exact) {
                connection_points.Add(b.start);
                connection_points.Add(b.end);
                connection_points.Add(b.start);
                connection_points.Add(b.end);
                overlap_points.Add(a.start);
                overlap_points.Add(a.end);
                tolerance = std::max(tolerance, tol);
            } else {
                // The helper appends overlap points only when it succeeds, so a skipped pair
                // leaves both arrays in step.
                if (!overlapping || !overlapping_pair(a, b, tol, tolerance, overlap_points))
                    continue;
                connection_points.Add(a.start);
                connection_points.Add(a.end);
                // The angle is already near 0 or pi here, so half of pi separates the cases. The
                // neighbour's ends are added in the sense of a: for a from 0 to 10 and b from 12
                // to 4, b.end goes first.
                const bool same_direction = alpha < std::numbers::pi / 2.0;
                connection_points.Add(same_direction ? b.start : b.end);
                connection_points.Add(same_direction ? b.end : b.start);
            }
            ++count;
            SetConnection(a.start, da, b.start, db);
            if (stop_at_first)
                return 1;
        }
    }
    return count;
}
