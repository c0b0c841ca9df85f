/*
 * Turns the four heel values into tagged text and back, with one tag table driving both directions
 * so that what is written can be found again on reading. Reading is lenient and reports the first
 * bad line, while writing passes through heel_values_refusal before the file is touched. The
 * dialog's texts take a separate path, parse_heel_edits, which checks only that they are numbers;
 * the ranges are left to heel_values_refusal.
 */
#include "press_brake_tools/heel_file.h"

#include "platform/services/atomic_file.h"
#include "platform/services/c_locale.h"
#include "platform/services/messages.h"
#include "platform/services/number_text.h"

#include <charconv>
#include <fstream>
#include <iterator>

namespace press_brake_tools {

namespace {

// Ties a tag pair to the field it fills through a member pointer, so a further value needs only a
// table row and no new parsing code.
struct HeelTag {
    std::string_view open;
    std::string_view close;
    double HeelValues::*member;
};

constexpr std::array<HeelTag, 4> heel_tags = {{
    {"[$Angle$", "$Angle$]", &HeelValues::angle},
    {"[$Height$", "$Height$]", &HeelValues::height},
    {"[$Width$", "$Width$]", &HeelValues::width},
    {"[$Radius$", "$Radius$]", &HeelValues::radius},
}};

// The whole text, blanks aside, is one decimal number as the file writes it.
bool is_heel_number(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    // The end pointer must reach the end of the text: "12abc" converts to 12 but stops early, so
    // it does not count as a number.
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// False when a value on the line is no number (it still reads 0).
bool read_heel_line(std::string_view line, HeelValues& values)
{
    bool numbers = true;
    // Each tag is searched for from the start of the line, so several values may share a line in
    // any order. A tag without its closing partner leaves the field as an earlier line set it.
    for (const HeelTag& tag : heel_tags) {
        const std::size_t open = line.find(tag.open);
        if (open == std::string_view::npos)
            continue;
        const std::size_t begin = open + tag.open.size();
        const std::size_t close = line.find(tag.close, begin);
        if (close == std::string_view::npos)
            continue;
        const std::string_view value = line.substr(begin, close - begin);
        values.*tag.member = services::c_atof(value);
        // The flag is only accumulated, without leaving the loop, so the tags after a bad value
        // are still read.
        numbers = numbers && is_heel_number(value);
    }
    return numbers;
}

}  // namespace

HeelValues parse_heel_text(std::string_view text, int* first_line_not_a_number)
{
    HeelValues values;
    if (first_line_not_a_number != nullptr)
        *first_line_not_a_number = 0;
    std::size_t start = 0;
    // An empty text still makes one pass, with an empty line that matches no tag, and so gives the
    // default zeros.
    for (int line = 1; start <= text.size(); ++line) {
        const std::size_t end = text.find('\n', start);
        const bool numbers = read_heel_line(
            end == std::string_view::npos ? text.substr(start) : text.substr(start, end - start), values);
        // Zero means no bad line yet, which works because lines count from 1; later bad lines do
        // not replace the first.
        if (!numbers && first_line_not_a_number != nullptr && *first_line_not_a_number == 0)
            *first_line_not_a_number = line;
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return values;
}

// An angle of 30 becomes "[$Angle$30.00000000$Angle$]".
std::string heel_file_text(const HeelValues& values)
{
    std::string text;
    for (const HeelTag& tag : heel_tags) {
        text += tag.open;
        text += services::c_format("%.8f", values.*tag.member);
        text += tag.close;
        text += '\n';
    }
    return text;
}

HeelValues read_heel_file(const std::filesystem::path& folder)
{
    std::ifstream in(folder / heel_file_name, std::ios::binary);
    if (!in)
        return {};
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int line_not_a_number = 0;
    const HeelValues values = parse_heel_text(text, &line_not_a_number);
    if (line_not_a_number != 0)
        services::message_box("The heel file \"" + (folder / heel_file_name).string() + "\", line " +
                                  std::to_string(line_not_a_number) + ", holds a value that is not a number; it reads as 0.",
                              "Korvane", services::MessageButtons::ok, services::MessageIcon::warning);
    return values;
}

bool write_heel_file(const std::filesystem::path& folder, const HeelValues& values, std::string* error)
{
    // Checked before the path is used, so a refusal leaves the old file alone.
    if (const std::string refusal = heel_values_refusal(values); !refusal.empty()) {
        if (error != nullptr)
            *error = refusal;
        return false;
    }
    return services::write_file_atomically(folder / heel_file_name, heel_file_text(values), error);
}

bool heel_values_allowed(const HeelValues& values) { return heel_values_refusal(values).empty(); }

// The tests are written as negated conditions so that NaN, for which every comparison is false, is
// refused too. An angle of 0 passes and 90 does not. Width is compared with the radius last, when
// both have passed their own checks: width 5 with radius 5 is allowed, width 4 is not.
std::string heel_values_refusal(const HeelValues& values)
{
    const auto shown = [](double value) { return services::ddx_double_to_text(value); };
    if (!(values.angle >= 0.0 && values.angle < 90.0))
        return "The heel's angle " + shown(values.angle) + " is not from 0 up to below 90.";
    if (!(values.height >= 0.0))
        return "The heel's height " + shown(values.height) + " is below 0.";
    if (!(values.radius >= 0.0))
        return "The heel's radius " + shown(values.radius) + " is below 0.";
    if (!(values.width > 0.0))
        return "The heel's width " + shown(values.width) + " is not above 0.";
    if (!(values.width >= values.radius))
        return "The heel's width " + shown(values.width) + " is below its radius " + shown(values.radius) + ".";
    return {};
}

std::optional<HeelValues> parse_heel_edits(const std::array<std::string, 4>& texts)
{
    HeelValues values;
    // The order must match that of the texts: angle, height, width, radius.
    double* targets[] = {&values.angle, &values.height, &values.width, &values.radius};
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (!services::parse_double(texts[i], *targets[i]))
            return std::nullopt;
    return values;
}

}  // namespace press_brake_tools
