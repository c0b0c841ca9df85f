#pragma once
// The text of a number edit field the way the dialogs exchange it: shown with
// 15 significant digits, read back only when the whole field is a number.

#include <string>
#include <string_view>

namespace dialogs {

inline constexpr std::string_view number_field_message = "Please enter a number.";

std::string number_field_text(double value);
// A number text (decimal comma accepted, surrounding blanks ignored) or a
// C-locale number with an exponent; false and value unchanged otherwise.
bool read_number_field(std::string_view text, double& value);

}  // namespace dialogs
