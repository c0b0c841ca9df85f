#pragma once

// Where a part's bends get what the bend compensation gives them: the
// K-factor of a bend and the radius press-brake tooling bends it to. Both
// ask the compensation library at every call, so that a bend rebuilt by any
// program takes the Compensation options in force, and both say why when
// there is no answer: a bend never takes a K-factor or radius nobody chose.
// Within a regeneration the options are read once, at its first bend
// (compensation::OptionsTableScope): the next regeneration sees a change.

#include <optional>
#include <string>

struct CompensationAnswer {
    std::optional<double> value;
    std::string why_not;  // what is missing, when there is no value
};

// The K-factor of a bend of the thickness, inner radius and angle (radians)
// by the Compensation options.
CompensationAnswer k_factor_by_options(double thickness, double inner_radius, double angle_radians,
                                       const std::string& material);

// The inner radius of an air bend with the press-brake tooling: the included
// angle (pi minus the bend angle) and the die angle in radians.
CompensationAnswer bend_radius_by_tooling(double included_angle, double thickness, const std::string& material,
                                          double die_width, double die_radius, double die_angle, double punch_radius);
