/*
 * Turns the compensation library's true-or-false results with output arguments into a
 * CompensationAnswer, which holds a value or the library's reason for having none.
 */
#include "model/part/k_factor_source.h"

#include "compensation/bend_radius.h"
#include "compensation/compensation_table.h"

CompensationAnswer k_factor_by_options(double thickness, double inner_radius, double angle_radians,
                                       const std::string& material)
{
    CompensationAnswer answer;
    double k = 0.0;
    // The value is set on success alone, so a failed call leaves the optional empty instead of
    // handing on the 0.0 that k starts with.
    if (compensation::k_factor_from_options(thickness, inner_radius, angle_radians, material, k, &answer.why_not))
        answer.value = k;
    return answer;
}

CompensationAnswer bend_radius_by_tooling(double included_angle, double thickness, const std::string& material,
                                          double die_width, double die_radius, double die_angle, double punch_radius)
{
    CompensationAnswer answer;
    double radius = 0.0;
    if (compensation::bend_radius_from_tooling(included_angle, thickness, material, die_width, die_radius, die_angle,
                                               punch_radius, radius, &answer.why_not))
        answer.value = radius;
    return answer;
}
