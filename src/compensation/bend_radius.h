#pragma once
// The inner radius a sheet takes when it is air-bent on a press brake with a
// given punch and V-die. The method is the profile's "Edit Bend" value
// "m_strRadiusCalculationMethod", read at every call: exactly "CYBELEC"
// selects the press-brake control's rule, anything else the material rule
// with the current material's coefficients.

#include <string>
#include <string_view>

namespace compensation {

inline constexpr std::string_view radius_method_section = "Edit Bend";
inline constexpr std::string_view radius_method_value = "m_strRadiusCalculationMethod";

// a: included angle between the flanges (pi minus the bend angle), radians;
// t: thickness; W, Rd, alpha: die width, die radius and die angle (radians);
// Rmin: the punch radius, the smallest result. The material name is not
// consulted: the current material's coefficients always apply.
double CalculateBendRadius(double a, double t, std::string material_name, double W, double Rd, double alpha,
                           double Rmin);

// CalculateBendRadius for a bend that is built from it: false, leaving
// radius and saying why in why_not (when given), while the material rule is
// in force and no current material is loaded (the rule would take Mild
// Steel's coefficients, which nobody chose) or when the result is not finite.
bool bend_radius_from_tooling(double a, double t, const std::string& material_name, double W, double Rd, double alpha,
                              double Rmin, double& radius, std::string* why_not = nullptr);

}  // namespace compensation
