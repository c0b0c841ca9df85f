#pragma once
// The calculator of bend compensation for one job (an unfold, a bend
// allowance, the Edit Bend dialog): the method of the Compensation options
// and, for the method "K-factor File", the table read from a ".kkf" file.
// The bend allowance of a bend is (r + K·t/2)·α; K = 1.0 is the neutral
// answer of every method that cannot compute.

#include <optional>
#include <string>

#include "compensation/file_error.h"
#include "compensation/k_factor_grid.h"

namespace compensation {

class CompensationTable {
public:
    // Drops the table; the method stays.
    void Reset() { grid_.reset(); }
    void Free() { grid_.reset(); }
    bool IsLoaded() const { return grid_.has_value(); }

    // Reads a table file. A file that is missing or refused leaves the table
    // that was loaded before (if any) in force, and says why in error.
    bool ReadFromFile(const std::string& file_name, FileError* error = nullptr);
    // Rewrites the table's values into an existing table file (kept comments
    // and trailer), atomically; a file in the program folder is written to
    // the user's copy. False, the file unchanged, when nothing is loaded or
    // the old file has no table to replace.
    bool WriteToFile(const std::string& file_name, FileError* error = nullptr) const;

    // The table's K-factor; 1.0 when nothing is loaded or the thickness is
    // not above 1e-8 (the ratio r/t would not be finite).
    double Interpolate(double thickness, double inner_radius, double angle) const;

    // Method, constant and (for method 3) table from the Compensation
    // options; true unless method 3's file cannot be read.
    bool LoadFromOptions(FileError* error = nullptr);

    // The K-factor of a bend of thickness t, inner radius r and angle α
    // (radians) by the method. The material name is the caller's; every
    // method that depends on a material uses the current material.
    double GetKFactor(double thickness, double inner_radius, double angle, const std::string& material_name) const;

    int Method() const { return method_; }
    void SetMethod(int method) { method_ = method; }
    void SetConstantKFactor(int percent) { constant_percent_ = percent; }

    const KFactorGrid* Grid() const { return grid_ ? &*grid_ : nullptr; }
    // Puts an edited table in force; false when it is not complete.
    bool SetGrid(KFactorGrid grid);

private:
    double MethodKFactor(double thickness, double inner_radius, double angle) const;

    std::optional<KFactorGrid> grid_;
    int method_ = 1;
    int constant_percent_ = 75;
};

// The K-factor of a bend by the Compensation options in force at the call;
// false, leaving k and saying why in why_not (when given), while no options
// are loaded, when the options' table cannot be read or when it gives no
// finite value. This is what the model's bends and the unfold's tools ask.
bool k_factor_from_options(double thickness, double inner_radius, double angle, const std::string& material_name,
                           double& k, std::string* why_not = nullptr);

// While a scope lives, k_factor_from_options reads the Compensation options
// (and the K-factor file they name) once, at its first call, and answers
// every later call from that: for a stretch in which the options cannot
// change, such as a part's regeneration, which asks for the K-factor of
// every bend. A change of the options is seen by the next scope. Scopes
// nest: an inner one shares what the outermost one read.
class OptionsTableScope {
public:
    OptionsTableScope();
    ~OptionsTableScope();
    OptionsTableScope(const OptionsTableScope&) = delete;
    OptionsTableScope& operator=(const OptionsTableScope&) = delete;

private:
    bool outermost_ = false;
};

}  // namespace compensation
