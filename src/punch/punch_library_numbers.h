#pragma once
// The number reading and writing of punch library lines, independent of the
// process's locale: a point is the decimal separator whatever the user's
// language, so a file written on one machine reads the same on another.

#include <optional>
#include <string>
#include <string_view>

namespace punch {

// "%.16f" in the C locale.
std::string format_library_real(double value);

// The real at the start of the text (decimal notation, optional sign and
// exponent); 0 when the text does not begin with a number; nothing when it
// begins with a number that is not finite (NaN, infinity, an overflowing
// exponent), which refuses the line.
std::optional<double> leading_library_real(std::string_view text);
// The integer at the start of the text after leading white space (optional
// sign, decimal digits), saturated to the range of long long; 0 when the
// text does not begin with one.
long long leading_library_integer(std::string_view text);

// The text without its leading white space.
std::string_view without_leading_white_space(std::string_view text);
// The text from its first blank on, without leading white space; the text
// itself (without leading white space) when it holds no blank.
std::string_view after_first_blank(std::string_view text);

}  // namespace punch
