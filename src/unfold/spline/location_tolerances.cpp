/*
 * Reads the two location tolerances from the current settings profile, falling back to the
 * defaults in LocationTolerances and raising tiny values to a floor. When the saved flag is not
 * set, the values just read are written back as text together with the flag.
 */
#include "unfold/spline/location_tolerances.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/services/c_locale.h"
#include "platform/services/settings_profile.h"

namespace {

constexpr double smallest_tolerance = 1e-8;

std::string sixteen_decimals(double value)
{
    // Sixteen decimals keep small tolerances readable after a round trip: 1e-8 becomes
    // 0.0000000100000000, where the usual six decimals would store zero.
    char text[64];
    std::snprintf(text, sizeof text, "%.16f", value);
    return text;
}

double read_tolerance(const services::SettingsProfile& profile, const char* name, double default_value)
{
    const double value =
        services::c_atof(profile.get_string(location_tolerance_section, name, sixteen_decimals(default_value)));
    // "nan" or "inf" would make every search accept or refuse everything.
    if (!std::isfinite(value))
        return default_value;
    return value > smallest_tolerance ? value : smallest_tolerance;
}

}  // namespace

LocationTolerances read_saved_location_tolerances()
{
    auto& profile = services::SettingsProfile::current();
    const LocationTolerances defaults;
    LocationTolerances t;
    // The flag decides about writing alone. Values already in the profile are read even when it is
    // unset, so the write-back keeps them, raised to the floor if needed, instead of replacing
    // them with defaults.
    const bool saved = profile.get_int(location_tolerance_section, location_tolerance_saved_setting, 0) != 0;
    t.tolerance = read_tolerance(profile, location_tolerance_setting, defaults.tolerance);
    t.largest = read_tolerance(profile, largest_location_tolerance_setting, defaults.largest);
    if (!saved) {
        profile.set_int(location_tolerance_section, location_tolerance_saved_setting, 1);
        profile.set_string(location_tolerance_section, location_tolerance_setting, sixteen_decimals(t.tolerance));
        profile.set_string(location_tolerance_section, largest_location_tolerance_setting, sixteen_decimals(t.largest));
    }
    return t;
}
