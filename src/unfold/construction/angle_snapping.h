#pragma once
// Snapping of angles to the quarter turns and wrapped differences of angles
// and developed lengths. A value "within" a target differs from it by less
// than the tolerance (1e-8 unless an argument gives it) and is then set to
// the target exactly, so that later equality tests on it are exact.

#include <cmath>

#include "unfold/geometry/ge_constants.h"

// x lies within 1e-8 of target.
inline bool is_within_zero_length(double x, double target) { return std::fabs(x - target) < ge::zero_length; }

// 0, pi/2, pi, 3pi/2 or 2pi when x lies within 1e-8 of it (in this order);
// otherwise x. A value next to 2pi stays 2pi: the end of a full turn.
double snap_quarter_angle(double x);

// An angle in [0, 2pi) snapped to 0, pi/2, pi or 3pi/2 within tol; a value
// within tol of 2pi is the start of the turn again, 0.
double snap_turn_angle(double x, double tol);

// 0 when |x| < 1e-8, else x.
double snap_to_zero(double x);

// a - b wrapped into [0, 2pi), snapped to 0 (also from 2pi), pi/2, pi and
// 3pi/2 within tol.
double get_angle_difference(double a, double b, double tol);

// a - b wrapped into [0, P] for a period P (a developed length or angle),
// then snapped to 0, c1, c2, c3 or P within 1e-8. P stays P: a difference of
// a full period is the end of the development, not its start.
double get_wrapped_difference(double a, double b, double c1, double c2, double c3, double P);
