#pragma once

// After one of its end points was dropped onto another snap point, a
// reference dimension's parametric dimension (the system that drives a value
// through it) is brought up to date: a stored one by regenerating its part
// from the entity it drives, a free one by solving it once.

class ENTITY;

namespace dimensions {

// Nothing for anything but a dimension system of the newer kind; true when
// the part was regenerated or the solve reached the wanted value.
bool bring_parametric_dimension_up_to_date(ENTITY* parametric_dimension);

}  // namespace dimensions
