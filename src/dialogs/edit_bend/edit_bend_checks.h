#pragma once
// The checks of the Edit Bend dialog's New data: whether a new inner radius
// still leaves a bend of positive size, and which field the error line
// names. Plain functions over numbers and texts, so the rules are tested
// without widgets.

#include <cmath>
#include <optional>
#include <string>
#include <vector>

struct BendValues;

namespace dialogs {

// A value the dialog takes as given: one within 1e-8 of zero is an empty
// field or a bend without that property.
inline bool non_zero(double value) { return std::fabs(value) >= 1e-8; }

// A bend whose wanted radius r1 replaces its modelled radius r0 keeps a
// positive neutral length (the legs' sharp corner stays where it is). A bend
// without a thickness is not checked.
bool bend_size_passes(const BendValues& bend);

// What the New data group holds when "Store" is asked for.
struct NewDataTexts {
    bool thickness_enabled = false;
    std::string thickness;
    std::string k_factor;
    std::string radius;
};

// Which label's text the error line names.
enum class ErrorField { thickness, k_factor, radius };
struct NewDataError {
    ErrorField field;
    bool too_large = false;  // "%s value is too large." instead of "...invalid."
};

// The first error of the texts by the dialog's order of checks, then the
// size check of each bend; nothing when "Store" may run.
std::optional<NewDataError> check_new_data(const NewDataTexts& texts, const std::vector<BendValues>& bends);

// A number text whose value is at least 1e-8 and not negative.
bool is_valid_positive(const std::string& text, double& value);

}  // namespace dialogs
