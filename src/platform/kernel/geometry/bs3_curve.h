#pragma once

#include <vector>

#include "platform/kernel/math/spa_interval.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/math/tolerances.h"

// How the ends of a B-spline meet, as the SAT B-spline block names it.
enum bs3_closure { bs3_open, bs3_closed, bs3_periodic, bs3_unknown };

// An exact B-spline curve in 3D, handled through an opaque pointer. The
// functions below own the data; a null bs3_curve stands for "no curve" and
// every query accepts it (answering zero, empty or false).
//
// Knots: bs3_curve_knots returns the full vector, num_ctlpts + degree + 1
// values with degree + 1 copies of the end knots. SAT files store the end
// knots degree times only; a reader expands the (value, multiplicity) pairs
// and passes the num_ctlpts + degree - 1 values it gets to
// bs3_curve_from_ctrlpts, which accepts either length. A writer drops the
// first and the last value of bs3_curve_knots before grouping.
struct bs3_curve_def;
using bs3_curve = bs3_curve_def*;

// Builds a curve from control points, weights (rational curves only; null
// otherwise) and knots. Knots within knot_tol of their predecessor are
// merged into it. Returns null, building nothing, when the data is not a
// valid B-spline (counts, degree, decreasing knots, weights <= 0, a knot
// repeated more than degree times inside the range).
bs3_curve bs3_curve_from_ctrlpts(int degree, bool rational, bool closed, bool periodic, int num_ctrlpts,
                                 const SPAposition ctrlpts[], const double weights[], double point_tol, int num_knots,
                                 const double knots[], double knot_tol);

// A cubic through the points (at least two, no two consecutive equal), with
// the end tangent directions when given (only their directions count; the
// curve keeps its chord-length speed there). Null when no curve can be made.
bs3_curve bs3_curve_interp(int num_pts, const SPAposition pts[], const SPAvector* start_tangent = nullptr,
                           const SPAvector* end_tangent = nullptr);

bs3_curve bs3_curve_copy(bs3_curve bs);
// Frees the curve and clears the handle.
void bs3_curve_delete(bs3_curve& bs);

int bs3_curve_degree(bs3_curve bs);
bool bs3_curve_rational(bs3_curve bs);
int bs3_curve_num_ctlpts(bs3_curve bs);
std::vector<SPAposition> bs3_curve_control_points(bs3_curve bs);
// One weight per control point for a rational curve; empty otherwise.
std::vector<double> bs3_curve_weights(bs3_curve bs);
std::vector<double> bs3_curve_knots(bs3_curve bs);
// Distinct knot values with their multiplicities in the full vector.
void bs3_curve_knot_multiplicities(bs3_curve bs, std::vector<double>& values, std::vector<int>& mults);

// The stored closure word; bs3_curve_closed also answers true when the ends
// meet within SPAresabs.
bs3_closure bs3_curve_form(bs3_curve bs);
bool bs3_curve_closed(bs3_curve bs);
bool bs3_curve_periodic(bs3_curve bs);
SPAinterval bs3_curve_range(bs3_curve bs);

// Evaluation; a periodic curve takes any t, others clamp t to the range.
void bs3_curve_eval(double t, bs3_curve bs, SPAposition& pos, SPAvector* first = nullptr, SPAvector* second = nullptr);
// The parameter of the curve point nearest p (ends included); the point
// itself into *foot when given.
double bs3_curve_invert(const SPAposition& p, bs3_curve bs, SPAposition* foot = nullptr);
// Arc length from t0 to t1, negative when t1 < t0.
double bs3_curve_length(bs3_curve bs, double t0, double t1);

// Transforms the control points (exact: B-splines are affine invariant).
void bs3_curve_trans(bs3_curve bs, const SPAtransf& t);
// Reverses the direction: the point at t moves to -t.
void bs3_curve_reverse(bs3_curve bs);
// Same degree, knots, weights and control points within tol.
bool bs3_curve_same(bs3_curve a, bs3_curve b, double tol = SPAresabs);
