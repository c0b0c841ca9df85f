#pragma once
// Measures of ellipses and elliptic cones for the developers: polar radius
// and tangent angle of an ellipse, carrying a base-ellipse point from the
// measure skin to the middle surface, the parameter of an ellipse point, and
// the half angle of a generator. A base ellipse has its major semi-axis A on
// x and its minor semi-axis B on y; theta is a polar angle about the centre
// from the major-axis direction, u a parameter (the point (A cos u, B sin u)).
// Angles at a quarter turn within 1e-8 are taken exactly. Semi-axes, heights
// and cosines of half angles must be non-zero.

#include "unfold/geometry/ge_point4.h"
#include "unfold/geometry/ge_vector3.h"

// Distance from the centre to the ellipse x^2/A^2 + y^2/B^2 = 1 along the
// polar angle theta (A or B at the quarter angles).
double get_ellipse_radius_at_angle(double A, double B, double theta);
// The same for A = |M|, B = |M| k.
double get_ellipse_polar_radius(const GeVector3& M, double k, double theta);

// Acute angle in [0, pi/2] between the x axis and the tangent of the ellipse
// (A, B) at the abscissa rho cos theta.
double get_ellipse_tangent_angle(double rho, double theta, double A, double B);

// The point at polar angle theta and radius rho of the measure skin's base
// ellipse (A, B), moved across the sheet (generator inclined by g to the
// axis, tangent angle tau) onto the middle surface's base ellipse (A2, B2):
// its polar angle phi (in the half-plane of theta) and its distance d.
void offset_ellipse_point(double rho, double theta, double A, double B, double A2, double B2, double g, double tau,
                          double t, int side, double& phi, double& d);
// The distance d alone.
double get_offset_ellipse_radius(double rho, double theta, double A, double B, double A2, double B2, double g,
                                 double tau, double t, int side);

// The parameter u of the ellipse point at polar angle phi and radius d, for
// an ellipse of major semi-axis r: r cos u is the point's abscissa.
double map_ellipse_angle_to_circle(double d, double phi, double r);

// Angle between (0, 0, -1) and the generator from the apex (0, 0, h) to
// (rho cos theta, rho sin theta, 0), snapped to the quarter turns and then to
// a or b within 1e-8.
double get_generator_half_angle(double rho, double theta, double h, double a, double b);
// snap_to_zero(tan(a) x): the radius at axial distance x from the apex of a
// cone of half angle a.
double get_tan_offset(double x, double a);
// snap_to_zero(|P - Q|).
double get_point_distance(const GePoint4& P, const GePoint4& Q);
