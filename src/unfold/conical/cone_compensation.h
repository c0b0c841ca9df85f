#pragma once
// The K-factor of a circular cone, looked up before pass 1 so that both
// passes develop the same neutral surface (the seam points pass 1 records
// stay valid in pass 2).

#include "unfold/conical/cone_stages.h"

// Sets state.k_factor from the compensation table (1.0 without one). False,
// with the message shown and state.error set, when the table gives no
// usable K-factor.
bool apply_cone_compensation(const ConeFrame& frame, ConicalDevelopState& state);
