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
// The value behind a field that was given shown for kept: kept while the
// field still holds that text (its rounding must not count as an edit),
// else the typed number; false and value unchanged when the text is no
// number.
bool read_number_field_or_kept(std::string_view text, std::string_view shown, double kept, double& value);

}  // namespace dialogs
