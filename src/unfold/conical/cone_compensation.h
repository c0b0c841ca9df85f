#pragma once
// The K-factor of a cone, circular or elliptical, looked up before pass 1 so
// that both passes develop the same neutral surface (the seam points pass 1
// records stay valid in pass 2), and where that surface lies in the sheet.

#include "unfold/conical/cone_stages.h"

// How far the neutral surface lies from the face, outward from the axis
// along the face normal: the neutral fibre runs k t/2 out from the inner
// skin, and the face is the outer skin (side 1), the inner skin (side 2) or
// the middle surface (side 3). With k = 1 it is the middle surface.
double cone_neutral_offset(const ConicalDevelopState& state);

// Sets state.k_factor from the compensation table (1.0 without one), looked
// up for the bend radius of the inner skin where the face lies rim_radius
// from the axis on a generator inclined by half_angle to it. False, with the
// message shown and state.error set, when the table gives no usable K-factor.
bool apply_cone_compensation(double rim_radius, double half_angle, ConicalDevelopState& state);

// The circular cone, looked up at its base circle, where it is widest.
bool apply_cone_compensation(const ConeFrame& frame, ConicalDevelopState& state);
