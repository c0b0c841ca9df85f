#pragma once
// The curve stages of an elliptical cone. A face point develops in polar
// terms about the origin: its angle is the developed angle of its
// generator, summed as apex angles between neighbouring generators from the
// major-axis generator (from the one through the reference point once
// shifted); its radius is its slant distance from the apex, moved by the
// mean shift of the neutral surface's generators. The whole cone opens to
// the angle full_turn_angle, starting on +X. This sector is what the loop
// completion works on; the finished face is then moved onto the neutral
// surface's true development (elliptical_cone_neutral_surface.h).

#include "unfold/conical/conical_develop_state.h"

// Generators summed per turn for every developed angle. The sum of apex
// angles over n generators falls short of the true developed angle by about
// (2pi/n)^2/24 of it; at 4000 that is about 1e-7, below what a flat pattern
// can show, and a cone with equal axes develops as the circular one does.
inline constexpr int elliptic_cone_steps_per_turn = 4000;

// What the stages need of the face besides the working record, fixed for
// the call.
struct EllipticConeFrame {
    GePoint4 apex;
    GeVector3 apex_axis;            // unit, from the apex towards the base centre
    double half_angle = 0.0;        // at the end of the major axis
    double minor_half_angle = 0.0;  // at the end of the minor axis
    double apex_height = 0.0;
    double quarter_angle = 0.0;  // developed angle of a quarter turn
    double full_turn_angle = 0.0;
    double start_developed_angle = 0.0;  // of the generator through the reference point
    // How much farther from the apex the sector puts a face point's image
    // (the neutral surface's generators, moved by their mean shift).
    double neutral_slant_shift = 0.0;
};

// The case values and the start angle of the reference point; false when
// the surface has no apex (not a cone).
bool make_elliptic_cone_frame(ConicalDevelopState& state, EllipticConeFrame& frame);

// A line of the face, or a chord of a divided curve; a chord crossing the
// cut is split on its two edges.
void develop_elliptic_cone_segment(const GePoint4& p1, const GePoint4& p2, const EllipticConeFrame& frame,
                                   ConicalDevelopState& state, bool chord, int curve_number);

// The flat ends of a bend line; false (outputs untouched) unless it runs
// along one generator off the cut.
bool develop_elliptic_cone_ruling(const GePoint4& p1, const GePoint4& p2, const EllipticConeFrame& frame,
                                  const ConicalDevelopState& state, GePoint4& q1, GePoint4& q2);
// The flat images of any two face points.
void develop_elliptic_cone_point_pair(const GePoint4& p1, const GePoint4& p2, const EllipticConeFrame& frame,
                                      const ConicalDevelopState& state, GePoint4& q1, GePoint4& q2);
