#pragma once

#include <vector>

// Knot-vector rules shared by B-spline curves and surfaces.
namespace bspline_knots {

// Distinct values and how often each occurs.
void group(const std::vector<double>& flat, std::vector<double>& values, std::vector<int>& mults);

// The full vector (num_ctrlpts + degree + 1 values) from either that or the
// short form without the outer end copies (num_ctrlpts + degree - 1 values);
// knots within knot_tol of their predecessor take its value. Empty when the
// count fits neither form.
std::vector<double> to_full(const double* knots, int num_knots, int num_ctrlpts, int degree, double knot_tol);

// True when a full vector is a valid B-spline basis for num_ctrlpts points:
// finite, non-decreasing, a non-empty range, end knots at most degree + 1
// times and inner knots at most degree times.
bool valid(const std::vector<double>& full, int num_ctrlpts, int degree, int max_degree);

}  // namespace bspline_knots
