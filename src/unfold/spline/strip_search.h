#pragma once
// The searches the spline developer makes on its surface strip: a point
// located anywhere on the strip, or the end of a piece searched cell by cell
// from the cell of its start, staying near the start and near the end.

#include "unfold/spline/boundary_development.h"

// A point located on the strip: its cell and where its normal meets the cell.
struct StripCellPoint {
    int cell = -1;
    GePoint4 on_cell;
};

class StripSearch {
public:
    // location_tolerance: how far a located end may lie from its point;
    // largest_location_tolerance: how far a point may lie off the strip.
    StripSearch(const DevelopmentStrips& strips, double location_tolerance, double largest_location_tolerance);

    // The best cell over the whole strip; ruling_tolerance is the nearness
    // to a ruling (1e-5, wider for a last try).
    StripCellPoint locate(const GePoint4& p, const GeVector3& normal, double ruling_tolerance) const;

    // The first fitting cell from start's cell forwards or backwards, its
    // located point near start's (within 1.2 x length) and near end.
    StripCellPoint search(bool forward, const StripCellPoint& start, const GePoint4& end, const GeVector3& normal,
                          double length) const;

    double location_tolerance() const { return location_tolerance_; }

private:
    const DevelopmentStrips& strips_;
    double location_tolerance_;
    double largest_location_tolerance_;
};
