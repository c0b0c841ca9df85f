#pragma once
// The curve stages of a circular cone. The face is developed on its neutral
// surface (k t/2 out from the inner skin, k the state's K-factor; the middle
// surface for k = 1) into a sector about the origin, the developed apex: a
// point at slant distance S from the neutral apex and at angle theta about
// the axis from the cut goes to polar radius S and polar angle theta r / S
// (r its neutral distance from the axis). The whole cone opens to the angle
// sector_angle, starting on +X.

#include "unfold/conical/conical_develop_state.h"

class GeArc;
class GeCircle;

// What the cone stages need of the face besides the working record,
// computed once before pass 1.
struct ConeFrame {
    GePoint4 apex;
    GeVector3 apex_axis;  // unit, from the apex towards the base centre
    double half_angle = 0.0;
    double apex_height = 0.0;
};

// False when the surface has no apex (not a cone).
bool make_cone_frame(const ConicalDevelopState& state, ConeFrame& frame);

// The sector angle of the whole neutral surface.
double cone_sector_angle(const ConeFrame& frame, const ConicalDevelopState& state);

// A face point in the development's polar terms.
struct ConePosition {
    double angle = 0.0;   // about the axis from the cut, in [0, 2pi]
    double radius = 0.0;  // neutral distance from the axis
    double slant = 0.0;   // neutral slant distance from the neutral apex
    GeVector3 radial;     // unit radial direction
};

// The position with the angle measured from the cut, without the seam
// choice of pass 2.
ConePosition place_cone_point(const GePoint4& p, const ConeFrame& frame, const ConicalDevelopState& state);
GePoint4 cone_flat_point(const ConePosition& position);

// A straight piece or chord of the face; splits one crossing the cut.
void develop_cone_segment(const GePoint4& p1, const GePoint4& p2, const ConeFrame& frame, ConicalDevelopState& state,
                          bool chord, int curve_number);
// An arc about the axis, its centre on the axis: one or two flat arcs.
void develop_cone_coaxial_arc(const GeArc& arc, const ConeFrame& frame, ConicalDevelopState& state);
// A full circle about the axis: a flat arc from 0 to the sector angle.
void develop_cone_circle(const GeCircle& circle, const ConeFrame& frame, ConicalDevelopState& state);

// The flat ends of a bend line; false when it is not one generator or lies
// on the cut (outputs untouched).
bool develop_cone_bend_line(const GePoint4& p1, const GePoint4& p2, const ConeFrame& frame,
                            const ConicalDevelopState& state, GePoint4& q1, GePoint4& q2);
// The flat images of two points, wherever they lie.
void develop_cone_points(const GePoint4& p1, const GePoint4& p2, const ConeFrame& frame,
                         const ConicalDevelopState& state, GePoint4& q1, GePoint4& q2);
