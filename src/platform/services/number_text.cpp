/*
 * Checks, parses and formats numbers as text, and also wraps and replaces text and creates
 * temporary files. Conversions go through the C-locale helpers, which expect a point, so
 * is_number_text turns a typed comma into one first; point_to_comma goes the other way.
 * parse_double rejects text that is not wholly a number, while the ddx functions convert whatever
 * number the field begins with.
 */
#include "platform/services/number_text.h"

#include "platform/services/atomic_file.h"
#include "platform/services/c_locale.h"
#include "platform/services/program_files.h"

#include <algorithm>
#include <cmath>
#include <system_error>

namespace services {
namespace {

bool is_digit(char character) { return character >= '0' && character <= '9'; }

// The longest prefix the dialog fields read.
constexpr std::size_t edit_field_limit = 31;

}  // namespace

// Rewrites the comma while scanning, so the change stays even if a later character makes the
// answer false; ddx_text_to_double relies on this. "-1,5" becomes "-1.5" and passes, ".5" passes,
// "5." and a lone "+" fail.
bool is_number_text(std::string& text)
{
    if (text.empty())
        return false;
    bool has_digit = false;
    bool has_separator = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char& character = text[i];
        if (is_digit(character)) {
            has_digit = true;
        } else if (character == '.' || character == ',') {
            if (has_separator || i + 1 == text.size())
                return false;
            has_separator = true;
            if (character == ',')
                character = '.';
        } else if ((character == '+' || character == '-') && i == 0) {
            continue;
        } else {
            return false;
        }
    }
    return has_digit;
}

// Checks the form only, not whether the value fits an int. A lone sign fails because nothing is
// left after it.
bool is_integer_text(std::string_view text)
{
    if (text.empty())
        return false;
    if (text.front() == '+' || text.front() == '-')
        text.remove_prefix(1);
    return !text.empty() && std::all_of(text.begin(), text.end(), is_digit);
}

bool parse_double(std::string_view text, double& value)
{
    // Works on a copy, since the check may rewrite its argument; value stays untouched when the
    // text is rejected.
    std::string normalised(text);
    if (!is_number_text(normalised))
        return false;
    value = c_atof(normalised);
    return true;
}

std::string point_to_comma(std::string_view text)
{
    std::string result(text);
    std::replace(result.begin(), result.end(), '.', ',');
    return result;
}

std::string format_number(double value, int decimals, bool trim)
{
    decimals = std::clamp(decimals, 0, 8);
    std::string text = c_format("%.*f", decimals, value);
    // Zeros are trimmed only behind a separator, so "100" stays whole. With three decimals, 2.5
    // goes from "2.500" to "2.5", and 2 from "2.000" through "2." to "2".
    if (trim && text.find_first_of(".,") != std::string::npos) {
        while (!text.empty() && text.back() == '0')
            text.pop_back();
        if (!text.empty() && (text.back() == '.' || text.back() == ','))
            text.pop_back();
    }
    return text;
}

std::string format_int(int value) { return c_format("%d", value); }

bool is_between(double value, double bound1, double bound2, double tolerance, bool exclusive)
{
    if (std::fabs(bound1 - bound2) >= tolerance) {
        const double low = std::min(bound1, bound2);
        const double high = std::max(bound1, bound2);
        if (std::fabs(value - low) >= tolerance && std::fabs(value - high) >= tolerance)
            return low < value && value < high;
        return !exclusive;  // on a bound, within the tolerance
    }
    // The bounds coincide within the tolerance: only a value on them counts.
    if (std::fabs(value - bound1) >= tolerance)
        return false;
    return !exclusive;
}

// Breaks at blanks and drops the blank at each break. "ab cd ef" at width 4 first takes "ab c",
// goes back to the blank and adds "ab", then treats "cd e" the same way and ends with "ef".
std::string wrap_text(std::string_view text, int width)
{
    if (text.empty() || static_cast<long long>(text.size()) < width)
        return std::string(text);
    const std::size_t chunk_size = width > 0 ? static_cast<std::size_t>(width) : 0;
    std::string result;
    bool first_line = true;
    const auto add_line = [&](std::string_view line) {
        if (!first_line)
            result += '\n';
        result += line;
        first_line = false;
    };

    std::size_t start = 0;
    std::size_t passes = 0;
    // Each pass that finds a blank moves start forward by at least one character, so more passes
    // than characters means start is stuck.
    while (true) {
        // A word longer than the width never makes progress: give up unwrapped.
        if (++passes > text.size())
            return std::string(text);
        const std::string_view chunk = text.substr(start, chunk_size);
        if (chunk.empty())
            break;
        if (start + chunk.size() >= text.size()) {
            add_line(chunk);
            break;
        }
        if (chunk.back() == ' ') {
            add_line(chunk.substr(0, chunk.size() - 1));
            // Start may now equal the text's size; substr then gives an empty chunk and the loop
            // ends.
            start += chunk.size();
        } else if (text[start + chunk.size()] == ' ') {
            add_line(chunk);
            start += chunk.size() + 1;
        } else if (const std::size_t blank = chunk.rfind(' '); blank != std::string_view::npos) {
            add_line(chunk.substr(0, blank));
            start += blank + 1;
        }
    }
    return result;
}

bool replace_all(std::string& text, std::string_view pattern, std::string_view replacement)
{
    if (text.empty() || pattern.empty() || replacement.empty() || pattern == replacement)
        return false;
    std::size_t position = 0;
    while ((position = text.find(pattern, position)) != std::string::npos) {
        text.replace(position, pattern.size(), replacement);
        // Continues behind the inserted text, so replacing "a" with "aa" does not match its own
        // output and run forever.
        position += replacement.size();
    }
    return true;
}

bool make_temp_file_name(std::string_view extension, std::string& name)
{
    const std::string suffix = "." + std::string(extension.empty() ? "tmp" : extension);
    std::error_code error;
    const std::filesystem::path program_temp = user_data_folder() / "Temp";
    // A failure here is not checked, because creating the file then fails as well and leads to the
    // system folder.
    std::filesystem::create_directories(program_temp, error);
    std::optional<std::filesystem::path> file = create_unique_file(program_temp, "kvp", suffix);
    if (!file) {
        const std::filesystem::path system_temp = std::filesystem::temp_directory_path(error);
        if (!error)
            file = create_unique_file(system_temp, "kvp", suffix);
    }
    if (!file)
        return false;
    // The empty file already exists under this name, which keeps the name reserved.
    name = file->string();
    return true;
}

// Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as "0.3".
std::string ddx_double_to_text(double value) { return c_format("%.*g", 15, value); }

double ddx_text_to_double(std::string_view text)
{
    std::string field(text.substr(0, edit_field_limit));
    // The result is ignored, so trailing text is allowed: "1,5 mm" becomes "1.5 mm" before the
    // blank stops the check, and c_atof reads 1.5.
    is_number_text(field);  // only for its comma-to-point change
    return c_atof(field);
}

std::string ddx_int_to_text(int value) { return c_format("%d", value); }

int ddx_text_to_int(std::string_view text) { return c_atoi(text.substr(0, edit_field_limit)); }

}  // namespace services
