#pragma once
// The Designer values that shape the formed punch bodies, read from the
// settings profile at every call: a body built for a punch cache keeps the
// values of the moment it was built, while the outer diameters follow a
// change at once.

namespace punch::forms {

// m_dblInnerFilletFactor: inner bend radius per wall thickness, 0.25 when
// unset, never below 0.01.
double get_inner_fillet_factor();
// m_dblThicknessFactor: an anchorage collar's wall per sheet thickness,
// 0.65 when unset, never below 0.01.
double get_thickness_factor();
// m_dblBallImprintPunchAngleDegrees: the included angle of the ball imprint
// recess wall, 60 when unset; a value that is not positive reads as 0.
double get_ball_imprint_punch_angle_degrees();

}  // namespace punch::forms
