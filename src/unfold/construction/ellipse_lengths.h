#pragma once
// Lengths along an ellipse and developed angles of an elliptic cone, both as
// sums over chords. The ellipse has the semi-axis a on x and b on y and is
// taken in parameter form (a cos u, b sin u); n is the number of parameter
// steps per turn (h = 2pi / n, a multiple of 4 so that every quarter ends on
// a vertex). Sums start at the quarter that holds u, from the caller's
// lengths (angles) of a quarter, a half, three quarters and a full turn, so
// a result grows continuously with u and equals the full turn at 2pi.

#include "unfold/geometry/ge_vector3.h"

// Sum of the chords between u = 0, h, 2h, ... up to pi/2; 0 when h > pi/2.
double get_ellipse_quarter_length(double a, double b, int n);

// Arc length from u = 0 to u (in [0, 2pi]); L1 to L4 are the lengths at
// pi/2, pi, 3pi/2 and 2pi.
double get_ellipse_arc_length(double a, double b, double u, int n, double L1, double L2, double L3, double L4);

// Developed angle of the first quarter of the cone with apex (0, 0, h) over
// the ellipse in z = 0: the sum of the apex angles over the quarter's chords,
// each snapped to the quarter turns.
double get_elliptic_cone_quarter_angle(double h, double a, double b, int n);

// The angle at the apex (0, 0, h) between the axis and the generator through
// (0, |M| k, 0): atan(|M| k / h), snapped to the quarter turns.
double get_elliptic_cone_quarter_chord_angle(const GeVector3& M, double k, double h);

// Developed angle from the generator over u = 0 to the generator over the
// base point at parameter u of the cone with apex (0, 0, h) over the ellipse
// (A cos s, B sin s, 0); Q1 to Q4 are the developed angles of a quarter, a
// half, three quarters and a full turn. The apex angles are not snapped.
double get_elliptic_cone_developed_angle(double A, double B, double u, double h, int n, double Q1, double Q2, double Q3,
                                         double Q4);
