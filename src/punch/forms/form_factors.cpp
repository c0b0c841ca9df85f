#include "punch/forms/form_factors.h"

#include "platform/services/settings_profile.h"

#include <algorithm>
#include <cmath>

namespace punch::forms {

namespace {

constexpr const char* designer_section = "OptionsDesigner";

// A factor below the floor would give fillets or walls too thin for the
// kernel to build; a text that is no number reads as the floor too.
double factor_at_least(const char* name, double default_value, double floor)
{
    const double read = services::SettingsProfile::current().get_double(designer_section, name, default_value);
    return std::isfinite(read) ? std::max(read, floor) : floor;
}

}  // namespace

double get_inner_fillet_factor() { return factor_at_least("m_dblInnerFilletFactor", 0.25, 0.01); }

double get_thickness_factor() { return factor_at_least("m_dblThicknessFactor", 0.65, 0.01); }

double get_ball_imprint_punch_angle_degrees()
{
    const double read =
        services::SettingsProfile::current().get_double(designer_section, "m_dblBallImprintPunchAngleDegrees", 60.0);
    return std::isfinite(read) && read > 0.0 ? read : 0.0;
}

}  // namespace punch::forms
