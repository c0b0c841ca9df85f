/*
 * Runs two kinds of lookup against the surface polylines of a pair of development strips: one over
 * the whole strip, one walking cell by cell from an earlier result. Both hand back a cell index
 * with its located point, and a cell of -1 means that point was not written. The strips are held
 * by reference, so they must outlive the search object.
 */
#include "unfold/spline/strip_search.h"

#include "unfold/spline/spline_tolerances.h"
#include "unfold/spline/strip_location.h"

namespace {

constexpr double angle_snap = 1e-8;
constexpr double facing_angle = 0.1;

}  // namespace

StripSearch::StripSearch(const DevelopmentStrips& strips, double location_tolerance, double largest_location_tolerance)
    : strips_(strips), location_tolerance_(location_tolerance), largest_location_tolerance_(largest_location_tolerance)
{}

StripCellPoint StripSearch::locate(const GePoint4& p, const GeVector3& normal, double ruling_tolerance) const
{
    StripCellPoint found;
    const StripTolerances tol{ruling_tolerance, angle_snap};
    found.cell = locate_point_on_strip(p, normal, strips_.surface_first, strips_.surface_second, tol, strips_.closed,
                                       found.on_cell, largest_location_tolerance_);
    return found;
}

StripCellPoint StripSearch::search(bool forward, const StripCellPoint& start, const GePoint4& end,
                                   const GeVector3& normal, double length) const
{
    StripReach reach;
    // A start that was not found has cell -1, which ends the search at once, so its unset on_cell
    // does not matter.
    reach.near_point = start.on_cell;
    reach.through_point = end;
    reach.nearness = length;
    reach.growth = strip_reach_growth;
    reach.angle_limit = facing_angle;
    // The growth applies here too: with a location tolerance of 0.01 the located point may lie up
    // to 0.012 from end.
    reach.reach = location_tolerance_;
    const StripTolerances tol{ruling_nearness, angle_snap};
    StripCellPoint found;
    found.cell = forward ? locate_point_on_strip_forward(start.cell, reach, normal, strips_.surface_first,
                                                         strips_.surface_second, tol, strips_.closed, found.on_cell)
                         : locate_point_on_strip_backward(start.cell, reach, normal, strips_.surface_first,
                                                          strips_.surface_second, tol, strips_.closed, found.on_cell);
    return found;
}
