#pragma once

// Elementary 3D geometry on the kernel's value types, shared by feature
// construction, sketches, dimensions, tools and the flat and bend objects.
// Inputs come by reference, results go to output parameters, and the return
// value is a count or a status; outputs a result does not mention are left
// unchanged. Tolerances are the kernel's: SPAresabs for lengths, SPAresnor
// for products of directions.

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

// The place of P along the line through Q with direction d (any length):
// t with Q + t*d the foot of P, and P's distance from the line. 1 on
// success; 0 (t = distance = 0) when d is shorter than SPAresabs.
int locate_point_on_line(const SPAposition& P, const SPAposition& Q, const SPAvector& d, double& distance, double& t);

// The foot of P on the line through Q along the unit vector u.
SPAposition project_point_to_line(const SPAposition& P, const SPAposition& Q, const SPAunit_vector& u);

// The foot of P on the plane through Q with unit normal n.
SPAposition project_point_to_plane(const SPAposition& P, const SPAposition& Q, const SPAunit_vector& n);

// Angle between unit vectors. Without an axis: acos of the dot product, in
// [0, pi]. With an axis: measured from a towards b about the axis, in
// [0, 2*pi); -1 when a, b or the axis is zero. Raises KERN_BAD_ARGUMENT when
// b has no component in the plane the angle is measured in.
double compute_unit_vector_angle(const SPAunit_vector& a, const SPAunit_vector& b,
                                 const SPAunit_vector* axis = nullptr);
// The same for vectors of any length.
double compute_vector_angle(const SPAvector& a, const SPAvector& b, const SPAvector* axis = nullptr);

// Line P + t*d against the plane through Q with normal n. 1: one point;
// 0: parallel and apart; -1: the line lies in the plane (t = 0, point = P).
int intersect_line_plane(const SPAposition& P, const SPAvector& d, const SPAposition& Q, const SPAvector& n, double& t,
                         SPAposition& point);

// In the plane spanned by u and v: where the line through P at right angles
// to u meets the line through Q at right angles to v. normal = unit(u x v).
// 0 when u and v are parallel or the construction fails.
int intersect_perpendiculars(const SPAposition& P, const SPAvector& u, const SPAposition& Q, const SPAvector& v,
                             SPAposition& point, SPAunit_vector& normal);

// Two coplanar circles about the plane normal n: 2 points, 1 when they
// touch (both outputs the touching point), 0 when they do not meet or share
// their centre.
int intersect_circles(const SPAposition& C1, double r1, const SPAposition& C2, double r2, const SPAvector& n,
                      SPAposition& first, SPAposition& second);

// Closest points P + t*u and Q + s*v of two lines with unit directions.
// 1 normally; 0 for parallel lines (t = 0, first = P, s = P's place on the
// second line).
int find_closest_points_of_lines(const SPAposition& P, const SPAunit_vector& u, const SPAposition& Q,
                                 const SPAunit_vector& v, double& t, SPAposition& first, double& s,
                                 SPAposition& second);

// Parameters t, s of the closest points P + t*u and Q + s*v, directions of
// any length. 0 (t = s = 0) for parallel directions.
int solve_line_line_parameters(const SPAposition& P, const SPAvector& u, const SPAposition& Q, const SPAvector& v,
                               double& t, double& s);

// The line through P along u against the circle about C in the plane of
// unit normal n with radius r: up to two points written into points, their
// number returned.
int intersect_line_circle(const SPAposition& P, const SPAunit_vector& u, const SPAposition& C, const SPAunit_vector& n,
                          double r, SPAposition points[2]);

// The circle through three points: 1 with centre, unit normal and radius;
// 0 for collinear (or coincident) points.
int circle_through_three_points(const SPAposition& P1, const SPAposition& P2, const SPAposition& P3,
                                SPAposition& centre, SPAunit_vector& normal, double& radius);
