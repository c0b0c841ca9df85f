#pragma once
// Angles of the curved developers: the angle of a vector about a normal with
// snapping to the quarter turns, the polar angle of a plane point, and the
// angular position of a face point about a cylinder or cone axis, which is
// the zero of every development. Angles are radians in [0, 2pi), counted
// counter-clockwise about the axis from the major-axis direction.

#include "unfold/geometry/ge_point4.h"
#include "unfold/geometry/ge_vector3.h"

// The angle from a to c about the normal a x b, snapped to 0, pi/2, pi and
// 3pi/2 within tol; a value within tol of 2pi becomes 0.
double get_angle_in_plane(const GeVector3& a, const GeVector3& b, const GeVector3& c, double tol);

// Polar angle of the plane point (x, y) in [0, 2pi), snapped to the quarter
// turns within 1e-8; (0, 0) gives 0.
double get_polar_angle(double x, double y);

// (r cos a, r sin a, 0).
GePoint4 make_circle_point(double r, double a);
// P turned clockwise by delta about the z axis (its polar angle reduced by
// delta), z kept. P must not lie on the z axis.
GePoint4 rotate_point_about_z(const GePoint4& P, double delta);
// (x - d, y, z).
GePoint4 shift_point_x(const GePoint4& P, double d);
GeVector3 copy_vector(const GeVector3& v);
// The angle between a and b equals |x - y| within tol.
bool is_angle_equal_to_difference(const GeVector3& a, const GeVector3& b, double x, double y, double tol);
// x set to a within 1e-8 of it, then to b within 1e-8 of that.
double snap_to_either(double x, double a, double b);

// Angular position of P about the axis through the base centre C along A,
// from the direction of the major-axis vector M; 0 for a point on the axis.
double get_point_angle_on_cylinder(const GePoint4& P, const GePoint4& C, const GeVector3& A, const GeVector3& M);
double get_point_angle_on_elliptic_cylinder(const GePoint4& P, const GePoint4& C, const GeVector3& A,
                                            const GeVector3& M);
// The same about a cone with apex K, measured about the axis direction from
// the base centre towards the apex (A is not used: the apex gives the axis).
double get_point_angle_on_cone(const GePoint4& P, const GePoint4& C, const GeVector3& A, const GeVector3& M,
                               const GePoint4& K);
// As for the circular cone, without zeroing the tiny coordinates of P - K.
double get_point_angle_on_elliptic_cone(const GePoint4& P, const GePoint4& C, const GeVector3& A, const GeVector3& M,
                                        const GePoint4& K);
