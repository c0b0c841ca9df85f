/*
 * Works out an air-bend radius from the die width, corrected for the die radius, by the rule the
 * profile names. CalculateBendRadius falls back to Rmin where its rule has no usable result.
 * bend_radius_from_tooling wraps it and refuses instead when the material rule has no loaded
 * material or the result is not finite.
 */
#include "compensation/bend_radius.h"

#include <cmath>

#include "compensation/materials_holder.h"
#include "platform/services/settings_profile.h"

namespace compensation {

double CalculateBendRadius(double a, double t, std::string /*material_name*/, double W, double Rd, double alpha,
                           double Rmin)
{
    constexpr double pi = 3.141592653589793;
    const std::string method =
        services::SettingsProfile::current().get_string(radius_method_section, radius_method_value, "KORVANE");
    // With a and alpha both 90 degrees, W 16 and Rd 1, this is 16 + 0.8284 - 1.4142 = 15.4142; the
    // CYBELEC rule then gives about 2.495.
    const double effective_width = W + 2.0 * Rd * std::tan((pi - alpha) / 4.0) - 2.0 * Rd * std::sin((pi - a) / 2.0);
    double radius = 0.0;
    if (method == "CYBELEC") {
        radius = 0.16187778227438285 * effective_width;
    } else {
        const MaterialCoefficients c = current_material_coefficients();
        const double numerator = 0.5 * c.RC1 * effective_width + 3.0 * c.RC2 * t;
        const double divisor = c.RC3 * std::cos(a / 2.0);
        // For a flat sheet a is pi and the cosine practically 0; radius 0 then makes the return
        // give a positive Rmin.
        radius = std::fabs(divisor) > 1e-12 ? numerator / divisor : 0.0;
    }
    // Never below the punch radius; a result that is not a number gives it too.
    return radius < Rmin || std::isnan(radius) ? Rmin : radius;
}

bool bend_radius_from_tooling(double a, double t, const std::string& material_name, double W, double Rd, double alpha,
                              double Rmin, double& radius, std::string* why_not)
{
    auto refused = [why_not](const char* why) {
        if (why_not != nullptr)
            *why_not = why;
        return false;
    };
    // The default and the test must match those in CalculateBendRadius, or the wrong rule would be
    // guarded.
    const bool material_rule = services::SettingsProfile::current().get_string(
                                   radius_method_section, radius_method_value, "KORVANE") != "CYBELEC";
    if (material_rule && CMaterialsHolder::Instance() == nullptr)
        return refused("the bend radius takes the current material's coefficients and no material is loaded");
    const double found = CalculateBendRadius(a, t, material_name, W, Rd, alpha, Rmin);
    if (!std::isfinite(found))
        return refused("the tooling gives no finite bend radius");
    radius = found;
    return true;
}

}  // namespace compensation
