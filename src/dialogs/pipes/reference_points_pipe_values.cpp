/*
 * Fills the values of the pipe through reference points from defaults and the profile, and writes
 * them back under the same keys. The load sets the defaults for the unit system first and passes
 * each one to its profile read as the fallback. The number of points is settled before any row is
 * read, since it bounds the loops over references and coordinates. Coordinates travel as text with
 * three decimals, so a load after a save returns them rounded.
 */
#include "dialogs/pipes/reference_points_pipe_values.h"

#include "platform/services/number_text.h"
#include "platform/services/settings_profile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace pipe_dialogs {
namespace {

constexpr const char* thickness_name = "m_dblPipe13Thickness";
constexpr const char* diameter_name = "m_dblPipe13Diameter";
constexpr const char* measure_name = "m_intPipe13MeasureOutside";
constexpr const char* count_name = "m_intPipe13NumOfPoints";

std::string reference_name(int i)
{
    char name[32];
    std::snprintf(name, sizeof name, "m_RefPoint[%d]", i);
    return name;
}

// The axis comes first and the point second: Y of point 2 is "m_intPipe13NumOfPoints[1][2]". Load
// and save both build their keys here, so a change would lose the stored coordinates.
std::string coordinate_name(int c, int i)
{
    char name[48];
    std::snprintf(name, sizeof name, "m_intPipe13NumOfPoints[%d][%d]", c, i);
    return name;
}

std::string three_decimals(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

// A stored count is believed only where the arrays hold it.
int stored_count_or(int stored, int fallback)
{
    return stored >= 0 && stored <= pipes::most_reference_points ? stored : fallback;
}

}  // namespace

int clamped_length_precision(int precision) { return std::clamp(precision, 0, 8); }

std::string grid_coordinate_text(double value, int precision)
{
    // The largest double has 309 digits before the point; with sign, point, 8 decimals and
    // terminator that makes 320 characters, which fits.
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", clamped_length_precision(precision), value);
    return text;
}

ReferencePointsPipeValues load_reference_points_pipe_values(PipeUnits units, bool defaults_only)
{
    ReferencePointsPipeValues v;
    v.thickness = units == PipeUnits::inches ? 0.06 : 2.0;
    v.diameter = units == PipeUnits::inches ? 15.0 : 100.0;
    v.measure = 0;
    v.points.count = 3;
    // Point 2 is offset from point 1, so its 200 and 500 lead to X 200 + 200 = 400 and Y 200 + 500
    // = 700.
    v.points.references[2] = 1;
    v.points.coordinates[0][1] = 200.0;
    v.points.coordinates[0][2] = 200.0;
    v.points.coordinates[1][1] = 200.0;
    v.points.coordinates[1][2] = 500.0;
    if (defaults_only)
        return v;
    const services::SettingsProfile& profile = services::SettingsProfile::current();
    const std::string_view section = pipe_profile_section;
    v.thickness = profile.get_double(section, thickness_name, v.thickness);
    v.diameter = profile.get_double(section, diameter_name, v.diameter);
    const int measure = profile.get_int(section, measure_name, v.measure);
    v.measure = measure >= 0 && measure <= 2 ? measure : v.measure;
    // A stored 51 falls back to 3, while 0 is kept and leaves the loops below empty. They index by
    // this count, so it must be checked first.
    v.points.count = stored_count_or(profile.get_int(section, count_name, v.points.count), v.points.count);
    v.length_precision = clamped_length_precision(profile.get_int("OptionsGeneral", "m_intLengthPrecision", 3));
    for (int i = 0; i < v.points.count; ++i) {
        int& reference = v.points.references[static_cast<std::size_t>(i)];
        reference = profile.get_int(section, reference_name(i), reference);
    }
    for (int c = 0; c < 3; ++c) {
        for (int i = 0; i < v.points.count; ++i) {
            double& value = v.points.coordinates[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)];
            const std::string text = profile.get_string(section, coordinate_name(c, i), three_decimals(value));
            value = services::ddx_text_to_double(text);
        }
    }
    return v;
}

void save_reference_points_pipe_values(const ReferencePointsPipeValues& v)
{
    services::SettingsProfile& profile = services::SettingsProfile::current();
    const std::string_view section = pipe_profile_section;
    profile.set_double(section, thickness_name, v.thickness);
    profile.set_double(section, diameter_name, v.diameter);
    profile.set_int(section, measure_name, v.measure);
    profile.set_int(section, count_name, v.points.count);
    // The count is stored as held, but the row loops stay within the arrays.
    const int count = std::clamp(v.points.count, 0, pipes::most_reference_points);
    for (int i = 0; i < count; ++i)
        profile.set_int(section, reference_name(i), v.points.references[static_cast<std::size_t>(i)]);
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < count; ++i)
            profile.set_string(section, coordinate_name(c, i),
                               three_decimals(v.points.coordinates[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)]));
}

}  // namespace pipe_dialogs
