/*
 * Computes a bend deduction as the outer lengths up to their meeting point minus the neutral arc.
 */
#include "compensation/bend_deduction.h"

#include <cmath>
#include <numbers>

namespace compensation {

namespace {

constexpr double deduction_angle_tolerance = 1e-8;

}  // namespace

double bend_deduction(double inner_radius, double thickness, double bend_angle_degrees, double k_factor)
{
    const double angle = bend_angle_degrees * std::numbers::pi / 180.0;
    const double neutral_arc = (inner_radius + k_factor * thickness * 0.5) * angle;
    const double opening = 180.0 - bend_angle_degrees;
    // At 90 degrees tan(angle/2) is 1, so both formulas agree there: R 1, T 2, K 1 gives 6 -
    // 3.1416 = 2.8584.
    if (opening > 90.0 && std::fabs(opening - 90.0) >= deduction_angle_tolerance)
        return 2.0 * (inner_radius + thickness) * std::tan(angle * 0.5) - neutral_arc;
    return 2.0 * (inner_radius + thickness) - neutral_arc;
}

}  // namespace compensation
