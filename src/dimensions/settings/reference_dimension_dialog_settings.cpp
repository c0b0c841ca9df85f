/*
 * Keeps the dialog's values in the settings profile and gives the unit switch a way to reset them.
 * A load starts from the defaults of the unit system in force and then, unless only defaults are
 * wanted, lays the stored values over them, replacing those that make no sense. Saving writes the
 * fields back under the same keys without checking them, so the guarding is done on the way in.
 * The adapter at the end owns its own copy of the settings and passes the reset's calls on to it,
 * so no dialog has to exist.
 */
#include "dimensions/settings/reference_dimension_dialog_settings.h"

#include <cmath>
#include <memory>

#include "dimensions/entities/reference_dimension_ids.h"
#include "options/resettable_settings.h"
#include "options/units_in_force.h"
#include "platform/services/settings_profile.h"

namespace dimensions {

namespace {

constexpr std::string_view section = reference_dimension_settings_section;

// Inches step by a sixteenth, millimetres by one.
double default_step() { return options::units_in_force() == options::units_inches ? 0.0625 : 1.0; }

// Both bounds are accepted. With bounds 0 and 2 and a current value of 0, a stored 2 is taken
// while a stored 7 gives 0.
int int_in_range(std::string_view name, int current, int low, int high)
{
    const int stored = services::SettingsProfile::current().get_int(section, name, current);
    return stored < low || stored > high ? current : stored;
}

// NaN must be stopped here: a comparison with NaN is false, so it would slip past the
// smallest-step test in LoadSettings.
double finite_double(std::string_view name, double current)
{
    const double stored = services::SettingsProfile::current().get_double(section, name, current);
    return std::isfinite(stored) ? stored : current;
}

}  // namespace

void ReferenceDimensionDialogSettings::LoadSettings(bool defaults_only)
{
    *this = ReferenceDimensionDialogSettings{};
    // Set before the early return, because the member initialisers hold 1.0 whatever the unit; in
    // inches both steps must become 0.0625.
    m_dblLocationOffsetSnap = default_step();
    m_dblDimensionSystemWantedSnap = default_step();
    if (defaults_only)
        return;
    m_intRadioLocationXY = int_in_range("m_intRadioLocationXY", m_intRadioLocationXY, plane_xy, plane_by_snap_points);
    m_dblEditLocationOffset = finite_double("m_dblEditLocationOffset", m_dblEditLocationOffset);
    m_dblLocationOffsetSnap = finite_double("m_dblLocationOffsetSnap", m_dblLocationOffsetSnap);
    // A stored zero or negative step is raised to 1e-8, not put back to the default.
    if (m_dblLocationOffsetSnap <= smallest_offset_step)
        m_dblLocationOffsetSnap = smallest_offset_step;
    m_intRadioDimType =
        int_in_range("m_intRadioDimType", m_intRadioDimType, horizontal_dimension, intersection_line_dimension);
    // Taken without a range test, since this is a set of bits. The default 160 is 128 + 32, so the
    // plane bit is on and both point bits are off.
    m_intDimensionDisplayConfig = services::SettingsProfile::current().get_int(section, "m_intDimensionDisplayConfig",
                                                                               m_intDimensionDisplayConfig);
    const double wanted_step = finite_double("m_dblDimensionSystemWantedSnap", m_dblDimensionSystemWantedSnap);
    // A step that cannot move the value is no step.
    if (wanted_step > 0)
        m_dblDimensionSystemWantedSnap = wanted_step;
    m_blnDlgBoxIsExpanded =
        services::SettingsProfile::current().get_bool(section, "m_blnDlgBoxIsExpanded", m_blnDlgBoxIsExpanded);
}

void ReferenceDimensionDialogSettings::SaveSettings() const
{
    auto& profile = services::SettingsProfile::current();
    profile.set_int(section, "m_intRadioLocationXY", m_intRadioLocationXY);
    profile.set_double(section, "m_dblEditLocationOffset", m_dblEditLocationOffset);
    profile.set_double(section, "m_dblLocationOffsetSnap", m_dblLocationOffsetSnap);
    profile.set_int(section, "m_intRadioDimType", m_intRadioDimType);
    profile.set_int(section, "m_intDimensionDisplayConfig", m_intDimensionDisplayConfig);
    profile.set_double(section, "m_dblDimensionSystemWantedSnap", m_dblDimensionSystemWantedSnap);
    profile.set_bool(section, "m_blnDlgBoxIsExpanded", m_blnDlgBoxIsExpanded);
}

// Writes a single key, so other changed values in this object do not reach the profile.
void ReferenceDimensionDialogSettings::SaveDisplayConfig() const
{
    services::SettingsProfile::current().set_int(section, "m_intDimensionDisplayConfig", m_intDimensionDisplayConfig);
}

namespace {

// Load and save must reach the same object: saving before any load would write the plain member
// initialisers.
class ReferenceDimensionSettingsReset : public options::ResettableSettings {
public:
    void LoadSettings(bool defaults_only) override { settings_.LoadSettings(defaults_only); }
    void SaveSettings() override { settings_.SaveSettings(); }
    void SaveWindowPosition(bool reset) override
    {
        if (reset)
            services::clear_dialog_position(reference_dimension_position_name);
    }

private:
    ReferenceDimensionDialogSettings settings_;
};

}  // namespace

void register_reference_dimension_settings_reset()
{
    options::register_resettable_settings("CDialogReferenceDimension",
                                          [] { return std::make_unique<ReferenceDimensionSettingsReset>(); });
}

}  // namespace dimensions
