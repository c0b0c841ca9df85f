#pragma once
// The heel tool of a punch folder: angle (degrees), height, width and radius
// in the file "heel.txt" of the folder, one tagged value a line
// ("[$Angle$%.8f$Angle$]"). Reading finds the tags on any line in any order;
// writing validates first and replaces the file atomically, so refused
// values or a failed write leave the old file as it was.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace press_brake_tools {

struct HeelValues {
    double angle = 0.0;
    double height = 0.0;
    double width = 0.0;
    double radius = 0.0;
};

inline constexpr std::string_view heel_file_name = "heel.txt";

// Every line is searched for each opening tag; the value runs to the closing
// tag of the same name on that line. A later line overrides an earlier one; a
// tag without its closing tag is ignored; a value that is no number reads 0,
// and the first line holding one is handed back (1-based) when asked for.
HeelValues parse_heel_text(std::string_view text, int* first_line_not_a_number = nullptr);
// The four lines, each value with eight decimals, LF line ends.
std::string heel_file_text(const HeelValues& values);

// Zeros when the folder has no readable heel file. A value that is no number
// reads 0 as ever, and the user is told once, in one message naming the file
// and the first such line.
HeelValues read_heel_file(const std::filesystem::path& folder);
// False, and the file unchanged, when the values are not allowed (error
// names the value) or the file cannot be written.
bool write_heel_file(const std::filesystem::path& folder, const HeelValues& values, std::string* error = nullptr);

// The values the heel dialog lets through: width at least the radius, width
// above 0, angle in [0, 90), height and radius not negative.
bool heel_values_allowed(const HeelValues& values);
// Empty when allowed; else a sentence naming the first value that is not.
std::string heel_values_refusal(const HeelValues& values);

// The four edit texts (angle, height, width, radius) read as number texts, a
// decimal comma counting as a point; nothing when one is not a number.
std::optional<HeelValues> parse_heel_edits(const std::array<std::string, 4>& texts);

}  // namespace press_brake_tools
