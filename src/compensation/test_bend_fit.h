#pragma once
// The material coefficients fitted to two measured test bends, and the inner
// radius of a test bend measured as the height over a pin laid into it.

#include <optional>

#include "compensation/material_record.h"

namespace compensation {

// String ids of the messages that refuse test-bend data.
namespace test_bend_messages {
inline constexpr int case1_length_too_small = 62011;
inline constexpr int case1_length_too_large = 62012;
inline constexpr int case2_length_too_small = 62013;
inline constexpr int case2_length_too_large = 62014;
inline constexpr int case1_ri_too_small = 62015;
inline constexpr int case1_ri_too_large = 62016;
inline constexpr int case2_ri_too_small = 62017;
inline constexpr int case2_ri_too_large = 62018;
inline constexpr int zero_values = 62019;
inline constexpr int equal_die_widths = 62020;
inline constexpr int unreasonable_data = 62022;
inline constexpr int total_height_too_small = 62025;
inline constexpr int total_height_too_large = 62026;
}  // namespace test_bend_messages

struct MaterialFit {
    double RC1 = 0;
    double RC2 = 0;
    double RC3 = 0;
    double WEFF = 0;  // effective width of the reference die
    double RI = 0;    // the model's inner radius of the reference bend
    double KC = 0;
    double KF = 0;  // K-factor at Ri/t = 1
};

// The outcome of a fit: the coefficients, or the id of the message that
// refuses the data (0 when the data cannot be solved and no message applies).
struct FitOutcome {
    std::optional<MaterialFit> fit;
    int message_id = 0;
};

// Effective width of a V-die of width W, edge radius Rd and angle Aw degrees.
double effective_die_width(double W, double Rd, double Aw_degrees);

// The checks before a fit: every value of both bends given (non-zero), and
// different die widths. The id of the refusing message, or 0.
int check_test_bend_entries(const TestBend& case1, const TestBend& case2);

// Fits RC1..RC3 to the inner radii and KC to the unfolded lengths of the two
// bends; the reference die and bend follow the unit system.
FitOutcome fit_material_coefficients(const TestBend& case1, const TestBend& case2, LibraryUnits units);

// The record with the fit's values in place.
void apply_fit(MaterialRecord& record, const MaterialFit& fit);

// Inner radius of a 90-degree bend of thickness t from the total height H
// measured over a pin of diameter D (before any rounding). Nothing with the
// refusing message id when the data cannot describe such a bend.
struct PinHeightOutcome {
    std::optional<double> inner_radius;
    int message_id = 0;
};
PinHeightOutcome inner_radius_from_pin_height(double t, double D, double H);

}  // namespace compensation
