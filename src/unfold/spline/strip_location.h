#pragma once
// Which cell of a ruling strip holds a face point. The strip is given as its
// two side polylines (first ends A_0..A_m, second ends B_0..B_m, as split by
// split_ruling_pairs); cell i lies between ruling A_i B_i and ruling
// A_i+1 B_i+1. The point is carried along a direction onto the cell's plane;
// the located point is where that line meets it. A point on a ruling belongs
// to the cell before it; on a closed strip (last ruling = first ruling) a
// point on the last ruling belongs to cell 0. On an open strip a point just
// before the first or beyond the last ruling still belongs to the end cell.
//
// Every search answers -1, leaving the located point unwritten, when no cell
// fits or when a ruling of zero length lies inside the strip (only the first
// and last ruling may shrink to a point, as at an apex).

#include "unfold/geometry/ge_point_array.h"
#include "unfold/geometry/ge_vector3.h"

struct StripTolerances {
    double distance = 1e-5;  // nearness to a ruling or a ruling end
    double angle = 1e-8;     // snapping of the angles to the rulings
};

// Examines every cell and keeps the nearest that fits: nearest to the cell
// plane first (never farther than plane_distance_limit), then nearest to the
// cell's two rulings.
int locate_point_on_strip(const GePoint4& point, const GeVector3& direction, const GePointArray& first_ends,
                          const GePointArray& second_ends, const StripTolerances& tolerances, bool closed,
                          GePoint4& located, double plane_distance_limit);

// How far beyond its reach a directed search still takes a located point.
inline constexpr double strip_reach_growth = 1.2;

// The reach of a directed search: the line runs through through_point; the
// cell's plane must face the direction within angle_limit (radians), the
// located point must lie within growth x reach of through_point and within
// growth x nearness of near_point.
struct StripReach {
    GePoint4 near_point;
    GePoint4 through_point;
    double nearness = 0.0;
    double growth = strip_reach_growth;
    double angle_limit = 0.1;
    double reach = 0.0;
};

// The first fitting cell from start_cell upwards (forward) or downwards
// (backward); -1 at once for a start cell outside the strip.
int locate_point_on_strip_forward(int start_cell, const StripReach& search, const GeVector3& direction,
                                  const GePointArray& first_ends, const GePointArray& second_ends,
                                  const StripTolerances& tolerances, bool closed, GePoint4& located);
int locate_point_on_strip_backward(int start_cell, const StripReach& search, const GeVector3& direction,
                                   const GePointArray& first_ends, const GePointArray& second_ends,
                                   const StripTolerances& tolerances, bool closed, GePoint4& located);
