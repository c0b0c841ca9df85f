#pragma once
// Carrying a curved bend face given on one skin of the sheet (its measure
// side) to the middle surface or to the neutral fibre. Measure side 1: the
// outer skin (the middle surface lies t/2 towards the axis); 2: the inner
// skin; 3: the middle surface itself. Any other side gives 0 (or the origin
// for points). t is the sheet thickness; k the K-factor (the neutral fibre
// lies k t/2 out from the inner skin, so k = 1 is the middle surface).

#include "unfold/geometry/ge_point4.h"
#include "unfold/geometry/ge_point_array.h"
#include "unfold/geometry/ge_vector3.h"

// Middle-surface radius of a cylinder whose measure-side radius is |v|.
double get_measure_side_radius(const GeVector3& v, double t, int side);
// Middle-surface minor semi-axis of an elliptic section whose measure-side
// minor semi-axis is |v| k.
double get_measure_side_minor_radius(const GeVector3& v, double k, double t, int side);
// Middle-surface radius, in the same plane normal to the axis, of a cone of
// half angle a whose measure-side radius is |v|.
double get_cone_measure_side_radius(const GeVector3& v, double t, double a, int side);
// The same for a radius given as a number.
double get_cone_measure_radius(double r, double a, double t, int side);
// R1 = get_cone_measure_radius(r, a, t, side); R2 = R1 k (the minor
// semi-axis when k is the ratio of the minor to the major semi-axis).
void get_cone_measure_radii(double r, double t, double k, int side, double a, double& R1, double& R2);

// Radius of the inner skin of a circular cylinder whose measure-side radius
// is |M|.
double get_inner_radius(const GeVector3& M, double t, int side);
// Radius of the neutral fibre: the inner radius plus k t/2.
double get_cylinder_neutral_radius(const GeVector3& M, double t, double k, int side);
// Developed length of a full turn on the neutral fibre.
double get_cylinder_developed_length(const GeVector3& M, double t, double k, int side);

// P moved by e = snap_to_zero(sin(angle) t/2) along D: side 1 +e, side 2
// -e, side 3 not at all; the origin for another side.
GePoint4 shift_point_by_half_thickness_sin(const GePoint4& P, const GeVector3& D, double t, double angle, int side);
// The same with e = snap_to_zero((t/2) / sin(angle)).
GePoint4 shift_point_by_half_thickness_over_sin(const GePoint4& P, const GeVector3& D, double t, double angle,
                                                int side);
// shift_point_by_half_thickness_sin with the arguments in the order of the
// cone developers (g the generator's half angle, v the direction).
GePoint4 offset_point_by_side(double g, const GePoint4& P, const GeVector3& v, double t, int side);

// The points with each x carried from the middle surface to the neutral
// fibre of a cylinder of measure-side radius |R| (x times Rn / Rm); y, z, w
// kept. Another side leaves the points as they are.
GePointArray scale_x_to_neutral_radius(const GePointArray& points, const GeVector3& R, double k, double t, int side);
// The points with each x carried from a circle of circumference b to one of
// circumference c; y, z, w kept.
GePointArray rescale_x_to_circumference(const GePointArray& points, double b, double c);
