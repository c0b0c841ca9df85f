#pragma once
// The formed bodies of the punch kinds that form the sheet about a centre
// (circular dimple, anchorage, ball imprint, countersink) and the outer
// diameters of the circles they occupy on the sheet. The outer diameters
// are the one place the flat-pattern exports take a formed punch's circle
// from.
//
// Bodies are built in the form frame: origin on the punch axis in the
// sheet's upper face, z the sheet normal, the sheet between z = -t and 0,
// the formed material towards -z. With pop_down clear a builder makes the
// mirror image in the mid-plane z = -t/2. A builder that refuses its input
// leaves out untouched (callers preset it to null); any failing kernel step
// sets out to null and leaves nothing behind. On success out is a new solid
// owned by the caller. Angles are in degrees.

class BODY;

namespace punch::forms {

// Floor diameter D on the upper face, flank value beta = 180 - 2 * wall
// angle, depth h, a central hole of diameter hole_diameter in the floor
// when hole is set (0 closes the floor at the axis). A hole that does not
// lie inside the floor's flat on both faces is refused.
void build_dimple_circular_form(double diameter, double beta, double depth, bool hole, double hole_diameter,
                                double thickness, bool pop_down, BODY*& out);
// A collar drawn down about a hole of diameter D; D or t below 1e-8 is
// refused (the collar length divides by both).
void build_anchorage_form(double diameter, double thickness, bool pop_down, BODY*& out);
// A spherical cap of height h over diameter D; h is taken into
// [0.0001, D/2].
void build_ball_imprint_form(double diameter, double depth, double thickness, bool pop_down, BODY*& out);
// A cone of included angle A pressed through the sheet from the top
// diameter Dt to the bottom diameter Db.
void build_countersink_form(double bottom_diameter, double top_diameter, double angle_degrees, double thickness,
                            bool pop_down, BODY*& out);

// False, out untouched, for an input the dimple builder refuses.
bool compute_dimple_circular_outer_diameter(double diameter, double beta, double depth, double thickness, double& out);
// False, out untouched, when D or t is below 1e-8.
bool compute_anchorage_outer_diameter(double diameter, double thickness, double& out);
// The top diameter (at least 0.0001) for an input the builder refuses.
void compute_countersink_outer_diameter(double bottom_diameter, double top_diameter, double angle_degrees,
                                        double thickness, double& out);

}  // namespace punch::forms
