#pragma once
// The rules by which a text is a number and a number becomes a text, shared by
// every dialog and panel that reads or shows a value, and a few small text
// helpers. Numbers are always read and printed in the C locale. Characters are
// compared as single bytes.

#include <string>
#include <string_view>

namespace services {

// Digits with at most one separator ("." or ",") that is not the last
// character, an optional leading sign, at least one digit. An accepted ","
// is changed to "." in text at once, even when the text is rejected later
// ("1,2,3" is rejected and left as "1.2,3").
bool is_number_text(std::string& text);
// Digits only, an optional leading sign, at least one digit.
bool is_integer_text(std::string_view text);
// A number text (decimal comma accepted) converted to value; false and value
// unchanged otherwise.
bool parse_double(std::string_view text, double& value);
std::string point_to_comma(std::string_view text);

// value printed with decimals (clamped to 0..8) decimals; with trim, trailing
// zeros and then a trailing separator are removed.
std::string format_number(double value, int decimals, bool trim);
std::string format_int(int value);

constexpr double rad_to_deg(double x) { return x * 57.29577951308232; }
constexpr double deg_to_rad(double x) { return x * 0.017453292519943295; }

// Tolerant range test; see number_text.cpp for the exact rules at the bounds.
bool is_between(double value, double bound1, double bound2, double tolerance, bool exclusive);

// Breaks text into lines of at most width characters at blanks. A word longer
// than width leaves the whole text unwrapped; a width of 0 or less gives an
// empty text.
std::string wrap_text(std::string_view text, int width);
// Replaces every occurrence of pattern, scanning left to right. False, and no
// change, when text, pattern or replacement is empty or pattern equals
// replacement; true otherwise, even when nothing was found.
bool replace_all(std::string& text, std::string_view pattern, std::string_view replacement);

// Creates a new, empty file named "kvp" + unique characters + "." + extension
// ("tmp" when extension is empty) in the "Temp" folder of the user data
// folder, else in the system's temporary folder, and keeps it, so the name
// stays ours until the caller replaces or deletes the file. False when no file
// could be created in either.
bool make_temp_file_name(std::string_view extension, std::string& name);

// The conversions of number edit fields; the widget side lives with the dialogs.
// Shows a double with 15 significant digits ("%.*g").
std::string ddx_double_to_text(double value);
// Reads up to 31 characters of an edit text: a decimal comma counts as a point,
// and a text that is not a number gives its longest number prefix (0 when none).
double ddx_text_to_double(std::string_view text);
std::string ddx_int_to_text(int value);
// Reads up to 31 characters like atoi, clamped to the int range.
int ddx_text_to_int(std::string_view text);

}  // namespace services
