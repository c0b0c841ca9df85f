/*
 * Makes up to three searches, each overwriting index and count, so the result describes the last
 * one made.
 */
#include "unfold/engine/widened_point_search.h"

WidenedPointMatch find_point_widened(const GePointArray& points, const GePoint4& p, const GeSurface& owner,
                                     double connection_tolerance)
{
    WidenedPointMatch match;
    match.index = points.FindLast(p, connection_tolerance, match.count);
    const double gap = owner.GetLargestEndGap() + 1e-8;
    if (match.count == 0 && gap > connection_tolerance)
        match.index = points.FindLast(p, gap, match.count);
    // A shortest curve of 0.005 gives 0.0005; this search may also end with count 0.
    const double narrow = 0.1 * owner.GetShortestCurveLength();
    if (match.count > 1 && narrow < connection_tolerance)
        match.index = points.FindLast(p, narrow, match.count);
    return match;
}
