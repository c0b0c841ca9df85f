// The K-factor formulas of the compensation methods.

#include <cmath>
#include <numbers>

#include "options/options_compensation.h"

namespace options {

namespace {

// tan(a/2)/a while a lies below a right angle by more than 1e-8, else 1/a.
double projection_factor(double angle)
{
    if (angle < std::numbers::pi / 2.0 - 1e-8)
        return std::tan(angle / 2.0) / angle;
    return 1.0 / angle;
}

bool degenerate_projection(double thickness, double angle) { return std::fabs(angle) <= 1e-8 || thickness <= 1e-8; }

}  // namespace

double din_6935_k_factor(double thickness, double inner_radius)
{
    if (thickness <= 1e-8)
        return 1.0;
    const double ratio = inner_radius / thickness;
    if (ratio > 5.0)
        return 1.0;
    // Below r/t = 0.05 the formula would put the neutral fibre outside the
    // sheet (and at r = 0 at minus infinity); the inner surface is the limit.
    if (ratio <= 0.0)
        return 0.0;
    return std::max(0.0, 0.65 + 0.5 * std::log10(ratio));
}

double projected_outside_k_factor(double thickness, double inner_radius, double angle)
{
    if (degenerate_projection(thickness, angle))
        return 1.0;
    const double q = projection_factor(angle);
    return 4.0 * (inner_radius / thickness) * (q - 0.5) + 4.0 * q;
}

double projected_inside_k_factor(double thickness, double inner_radius, double angle)
{
    if (degenerate_projection(thickness, angle))
        return 1.0;
    const double q = projection_factor(angle);
    return (2.0 / thickness) * (2.0 * inner_radius * q - inner_radius);
}

double material_k_factor(double thickness, double inner_radius, double material_coefficient)
{
    if (thickness <= 1e-12)
        return 1.0;
    return std::pow(inner_radius / thickness, 0.25) + material_coefficient;
}

double compensation_k_factor(int method, double thickness, double inner_radius, double angle,
                             int constant_k_factor_percent, const std::string& k_factor_file)
{
    switch (method) {
    case compensation_none_template:
        return 1.0;
    case compensation_constant:
        return constant_k_factor_percent * 0.01;
    case compensation_k_factor_file:
        if (thickness > 1e-8) {
            if (auto k = k_factor_from_table(k_factor_file, angle, inner_radius / thickness))
                return *k;
        }
        return din_6935_k_factor(thickness, inner_radius);
    case compensation_projected_outside:
        return projected_outside_k_factor(thickness, inner_radius, angle);
    case compensation_projected_inside:
        return projected_inside_k_factor(thickness, inner_radius, angle);
    case compensation_according_to_material: {
        const auto material = current_material();
        // Without a materials table, the default library's "Mild Steel".
        return material_k_factor(thickness, inner_radius,
                                 material ? material->k_coefficient : mild_steel_k_coefficient);
    }
    default:
        return din_6935_k_factor(thickness, inner_radius);
    }
}

}  // namespace options
