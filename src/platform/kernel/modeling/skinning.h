#pragma once

#include "platform/kernel/bb/outcome.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"
#include "platform/kernel/modeling/bending.h"
#include "platform/kernel/modeling/sweep_options.h"

#include <vector>

class AcisOptions;
class BODY;
class EDGE;
class ENTITY;

// A sheet through the wires (wire bodies, in order), with the option flags
// in this order: arc_length (parametrise by arc length), no_twist (align
// the wires' start points to avoid twisting), align (turn wires to run the
// same way), perpendicular (leave the wires at right angles), simplify
// (analytic surfaces where possible), closed (return to the first wire).
// Two wires give the ruled sheet between them. With arc_length, points
// are paired at equal fractions of their edges' lengths (else of their
// edges' parameter ranges). perpendicular is not built: asking for it
// fails ("not available").
outcome api_skin_wires(int num_wires, BODY* wires[], BODY*& sheet, bool arc_length, bool no_twist, bool align,
                       bool perpendicular, bool simplify, bool closed, AcisOptions* ao = nullptr);

// A helical spring as one free edge: about the axis through axis_point
// along axis_vector, from start_point (its distance from the axis is the
// radius), in helix_count sections, section i rising thread_distances[i]
// per turn while turning by rotation_angles[i] (radians, positive);
// right-handed springs turn counter-clockwise about the axis as they
// rise. Transitions between sections (non-zero heights or angles) are not
// built ("not available").
outcome api_edge_spring(const SPAposition& axis_point, const SPAvector& axis_vector, const SPAposition& start_point,
                        bool right_handed, int helix_count, const double* thread_distances,
                        const double* rotation_angles, const double* transition_heights,
                        const double* transition_angles, EDGE*& spring, AcisOptions* ao = nullptr);

// The rail laws for a sweep along the path (a wire body or an edge), one
// per path edge, in the path's own coordinates: the direction about which
// the path turns (a helix's axis, a plane curve's normal), so that a
// profile swept with them keeps its attitude to it. A path with no such
// direction (a twisted curve) is refused.
outcome api_make_rails(ENTITY* path, std::vector<sweep_rail>& rails, AcisOptions* ao = nullptr);
