#pragma once
// What the Part Properties dialog shows of a part, without its window: the
// measures of the part's united flat body, the rounding that never shows a
// small value as 0, volume and weight in millimetre or inch units, the
// report the dialog copies or saves, and the atomic save of that report.

#include <filesystem>
#include <string>
#include <vector>

class smpart;

namespace dialogs {

inline constexpr double default_density_millimetres = 7.85;  // steel, kg/dm3
inline constexpr double default_density_inches = 0.2836;     // steel, lb/(cu in)

struct PartMeasures {
    int bend_lines = 0;
    double delta_x = 0.0, delta_y = 0.0;
    double area = 0.0;       // mm2 or sq in
    double perimeter = 0.0;  // mm or in
    int contours = 0;
};

// Measures the part's flat body united in the part's own frame. Zeros when
// the part yields no body.
PartMeasures measure_part(const smpart& part);

// A value as shown: formatted at precision decimals (trailing zeros off)
// and read back; while that gives less than 1e-8 in magnitude, one more
// decimal, at most 8.
struct ShownValue {
    double value = 0.0;
    std::string text;
};
ShownValue shown_value(double value, int precision);

// Millimetres (units 1): mm2 → m2, mm → m, volume in dm3, weight in kg.
// Inches (units 0): sq in → sq ft, in → ft, volume in cu ft, weight in lb.
double second_area(double area, int units);
double second_perimeter(double perimeter, int units);
double volume_of(double area, double thickness, int units);
double weight_of(double volume, double density, int units);

// A density or thickness text counts when it reads as a number of at least
// 1e-8; anything else changes nothing.
bool read_positive(std::string text, double& value);

// The report rows the dialog builds from its shown texts.
struct ReportRow {
    std::string label;
    std::string unit;  // empty: a row without a unit
    std::string value;
};
std::vector<std::string> report_lines(const std::vector<ReportRow>& rows, bool decimal_comma);
// The lines each ended by "\n" (the file) or "\r\n" (the clipboard).
std::string join_lines(const std::vector<std::string>& lines, const char* end);

// The document's path with its extension (from a last "." that is not the
// first character) replaced by ".txt".
std::filesystem::path proposed_report_path(const std::filesystem::path& document);

// Writes the report through a temporary file renamed into place, so that a
// target that cannot be written keeps its old contents. On failure the
// message the user sees: the path and "is currently in use or is read
// only.", wrapped at 50 characters.
bool save_report(const std::filesystem::path& target, const std::string& text, std::string& message);

}  // namespace dialogs
