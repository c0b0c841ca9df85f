#pragma once
// The curve stages of an elliptical cylinder. A face point develops to
// (s, y): s the arc length, along the section ellipse of the middle surface,
// from the generator of the cut to the point (counter-clockwise about the
// axis), y its position along the axis. Arc lengths are sums of chords, so
// that a full turn develops to exactly the perimeter the length helpers give.

#include "unfold/conical/conical_develop_state.h"

// The middle surface's section ellipse and its lengths, fixed for the call.
struct EllipticSection {
    double major = 0.0;    // a': semi-axis along the major-axis direction
    double minor = 0.0;    // b'
    double quarter = 0.0;  // L1; the half and three quarters are 2 L1 and 3 L1
    double perimeter = 0.0;
};

// Chord steps per turn of the ellipse parameter for every arc length.
inline constexpr int elliptic_steps_per_turn = 100;

EllipticSection make_elliptic_section(const ConicalDevelopState& state);

// Where a face point lies in the development.
struct EllipticPosition {
    double angle = 0.0;  // about the axis from the major-axis direction, [0, 2pi]
    GeVector3 radial;    // unit direction from the axis towards the point
    double x = 0.0;      // developed length from the cut
    double y = 0.0;      // signed distance along the axis from the base plane
};

// seam_rules: in pass 2 a point on the cut goes to the side where the face lies.
EllipticPosition elliptic_cylinder_position(const GePoint4& p, const EllipticSection& section,
                                            const ConicalDevelopState& state, bool seam_rules);

// A line of the face, or a chord of a divided curve; chords crossing the cut
// are split there.
void develop_elliptic_cylinder_segment(const GePoint4& p1, const GePoint4& p2, const EllipticSection& section,
                                       ConicalDevelopState& state, bool chord, int curve_number);
// A closed section ellipse (centred on the axis, normal to it) centred at e.
void develop_elliptic_cylinder_full_section(const GePoint4& e, const EllipticSection& section,
                                            ConicalDevelopState& state);
// An open section ellipse from start to end; forward when it turns about
// the axis direction.
void develop_elliptic_cylinder_section_arc(const GePoint4& e, const GePoint4& start, const GePoint4& end, bool forward,
                                           const EllipticSection& section, ConicalDevelopState& state);
// A bend line p1-p2: false unless it is a generator off the cut.
bool develop_elliptic_cylinder_ruling(const GePoint4& p1, const GePoint4& p2, const EllipticSection& section,
                                      const ConicalDevelopState& state, GePoint4& q1, GePoint4& q2);
// Any two face points.
void develop_elliptic_cylinder_point_pair(const GePoint4& p1, const GePoint4& p2, const EllipticSection& section,
                                          const ConicalDevelopState& state, GePoint4& q1, GePoint4& q2);
