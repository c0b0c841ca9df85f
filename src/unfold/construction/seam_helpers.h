#pragma once
// The seam of a closed curved face: a point on it lies either at the start of
// the development (0) or at its end (a full turn); the side of the seam a
// seam segment belongs to; and the point searches of the developers.

#include "unfold/geometry/ge_point4.h"
#include "unfold/geometry/ge_point_array.h"

// The index that the point searches answer when nothing is found.
inline constexpr int point_not_found = -98765;

// In pass 2 of a development that is not a full turn: a value at 0 becomes
// 2pi when only the end of the development touches the seam, a value at 2pi
// becomes 0 when only the start does (both within tol); otherwise x.
double choose_seam_angle(double x, int pass, int full_turn, int touches_end, int touches_start, double tol);
// The same rule with the period P in place of 2pi.
double choose_seam_value(double x, int pass, int full_turn, int touches_end, int touches_start, double P, double tol);
double choose_seam_value_fixed(double x, int pass, int full_turn, int touches_end, int touches_start, double P);

// L1 (start seam) and L2 (end seam) hold intervals along a seam edge as
// point pairs. 0 when a pair of L1 spans the segment P1-P2, 2pi when a pair
// of L2 does (L1 tried first), 10 when neither. Mode 0 measures along y
// (cylinders), mode 1 by the distance from the origin (cones); another mode
// keeps P1 and P2 in their order and measures along y.
double find_seam_side(const GePointArray& L1, const GePointArray& L2, const GePoint4& P1, const GePoint4& P2, int mode);

// Index of the first point of L equal to p within 1e-7, else point_not_found.
int find_point_index(const GePointArray& L, const GePoint4& p);
bool contains_point(const GePointArray& L, const GePoint4& p);
