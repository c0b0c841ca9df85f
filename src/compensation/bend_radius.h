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

}  // namespace compensation
