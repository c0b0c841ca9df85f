#pragma once
// Free functions on the Ge value types that the unfold engine, the curved
// developers and the Ge classes share: unit vectors, angles with snapping,
// distances and projections, point-on-line tests, collinearity and alignment
// of point lists, the normal of a four-point patch and the crossing of a line
// with a plane. None keeps state; w of every point made here is 0. Point
// lists are read only (the callers' lists are never changed).

#include "unfold/geometry/ge_point4.h"
#include "unfold/geometry/ge_point_array.h"
#include "unfold/geometry/ge_vector3.h"

// v / |v|; the zero vector when v is zero within 1e-7 per coordinate.
GeVector3 make_unit_vector(const GeVector3& v);

// Unsigned angle in [0, pi]; 0 for a vector shorter than 1e-8. Vectors equal
// (or opposite) coordinate by coordinate within tol give exactly 0 (or pi);
// the result snaps to 0, pi/2 and pi within tol.
double get_angle_between_vectors(const GeVector3& a, const GeVector3& b, double tol);

// Counter-clockwise angle in [0, 2pi) from a to b about the normal n,
// snapped to the quarter turns within tol (2pi becomes 0).
double get_angle_about_normal(const GeVector3& a, const GeVector3& n, const GeVector3& b, double tol);

// |v . (P - A)| / |v|: the distance of P from the plane through A with normal
// v; |P - A| for a v shorter than 1e-8.
double get_projection_length(const GePoint4& A, const GeVector3& v, const GePoint4& P);

// Distance of P from the line through A along v; 0 when P is within 1e-8 of
// A, |P - A| for a v shorter than 1e-8.
double get_distance_to_line(const GePoint4& A, const GeVector3& v, const GePoint4& P);

// Signed distance of P3 from the plane through P0 spanned by P1 and P2: the
// normal is unit(P2 - P0) x unit(P1 - P0); 0 within tol of the plane.
double get_signed_distance_to_plane(const GePoint4& P0, const GePoint4& P1, const GePoint4& P2, const GePoint4& P3,
                                    double tol);

// Foot of the perpendicular from P on the line through A and B; A itself
// when P is within 1e-8 of A or A equals B.
GePoint4 project_point_on_line(const GePoint4& A, const GePoint4& B, const GePoint4& P);

// P moved onto the plane through A with unit normal v.
GePoint4 project_point_on_plane(const GePoint4& A, const GeVector3& v, const GePoint4& P);

// Where the line through L0 along the unit direction d meets the plane
// through Q with normal n; false when the line runs parallel to the plane.
bool intersect_line_with_plane(const GePoint4& Q, const GeVector3& n, const GePoint4& L0, const GeVector3& d,
                               GePoint4& out);

// P within tol of the infinite line through A and B (infinite set) or of the
// segment A-B (infinite clear: P strictly between the ends, or within tol of
// one of them). False for A and B closer than 1e-8.
bool is_point_on_line(bool infinite, const GePoint4& A, const GePoint4& B, const GePoint4& P, double tol);
// The same with 1e-5 for the point and distance tests.
bool is_point_on_line_fixed_tolerance(bool infinite, const GePoint4& A, const GePoint4& B, const GePoint4& P);

// Every point within tol of the line from the first point towards the last;
// false for fewer than two points, true for exactly two.
bool are_points_on_line(const GePointArray& points, double tol);
// The points read as segments 0-1, 2-3, ... (an odd last point ignored):
// every segment's direction within tol of the first's. False below two points.
bool are_segments_aligned(const GePointArray& points, double tol);
// The same with 1e-8; false as well for an odd count.
bool are_paired_segments_aligned(const GePointArray& points);

// Number of points equal to P within 1e-7.
int count_equal_points(const GePointArray& points, const GePoint4& P);
// Some point equal to P within 1e-8.
bool has_matching_point(const GePointArray& points, const GePoint4& P);
// The points whose number of equals (within 1e-7, themselves counted) is
// odd, in order: a pair vanishes, a triple stays whole.
GePointArray keep_unpaired_points(const GePointArray& points);
GePointArray reverse_point_array(const GePointArray& points);

// The unit normal of the patch spanned by the segments p0-p1 and p2-p3 of
// the first four points (coincident corners handled), and p0. False for
// fewer than four points.
bool get_quad_plane_normal(const GePointArray& points, GePoint4& point, GeVector3& normal);
