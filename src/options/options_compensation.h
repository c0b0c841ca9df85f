#pragma once
// The Compensation options: the bend compensation method, the constant
// K-factor and the K-factor table file, in section "OptionsCompensation".

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "options/neighbour_services.h"
#include "options/option_table.h"

class COptionsSheet;

// The methods held in m_intCompensationMethod.
enum CompensationMethod {
    compensation_none_template = 0,
    compensation_din_6935 = 1,
    compensation_constant = 2,
    compensation_k_factor_file = 3,
    compensation_projected_outside = 4,
    compensation_projected_inside = 5,
    compensation_according_to_material = 6,
};

class COptionsCompensation {
public:
    static constexpr std::string_view section = "OptionsCompensation";

    int m_intCompensationMethod = -1;
    int m_intConstantKFactor = 0;
    std::string m_strKFactorFileName;
    COptionsSheet* m_pOptionsSheet = nullptr;
    std::string m_strMethodName;
    int m_intAppliedMethod = -1;

    static std::span<const options::OptionRow<COptionsCompensation>> Rows();

    void LoadSettings(bool defaults_only);
    // Writes the three values. A method 3 whose table cannot be read falls
    // back to "DIN 6935" in memory and in the profile alike, and the user is
    // told once per run.
    void SaveSettings();
    bool ReadOptionSetBlock(const std::string& file, std::string_view set_name);
    void WriteOptionSetBlock(std::vector<std::string>& lines) const;

    std::string GetKFactorFileName() const { return m_strKFactorFileName; }
    std::string GetMethodName() const { return m_strMethodName; }

    // The caption of a method 0..6 ("Acc. to material" with the current
    // material's name when there is one); empty for other values.
    static std::string MethodCaption(int method);
    // After OK: regenerates the active model when the method changed since
    // it was last applied, then records it as applied.
    options::ServiceAnswer RegenerateIfMethodChanged();

private:
    bool k_factor_warning_shown_ = false;
};

namespace options {

// The K-factor (neutral fibre as a share of half the thickness) of a bend of
// thickness t, inner radius r and bend angle a (radians) under a method.
double din_6935_k_factor(double thickness, double inner_radius);
double projected_outside_k_factor(double thickness, double inner_radius, double angle);
double projected_inside_k_factor(double thickness, double inner_radius, double angle);
double material_k_factor(double thickness, double inner_radius, double material_coefficient);

// Dispatches on method as the bend compensation does: method 3 looks the
// factor up in the table file (DIN 6935 when that is not possible); method 6
// uses the current material's coefficient, Mild Steel's without one; any value
// outside 0..6 is taken as DIN 6935.
double compensation_k_factor(int method, double thickness, double inner_radius, double angle,
                             int constant_k_factor_percent, const std::string& k_factor_file);

}  // namespace options
