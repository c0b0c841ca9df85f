/*
 * Loads, checks and stores the GEO export settings and hooks them into the program's common
 * settings reset. Loading first puts every member at its default for the unit system and then lets
 * each stored value replace it only if it passes its check, so a damaged or missing profile entry
 * costs just that one setting. Saving writes the members under the same names without checking
 * them. The reset object at the end drives the same two steps on its own copy of the settings.
 */
#include "export/contours_geo/writer/geo_export_settings.h"

#include "options/options_holder.h"
#include "options/resettable_settings.h"
#include "platform/services/settings_profile.h"

#include <cmath>
#include <memory>

namespace export_geo {

namespace {

// Only these three differ between the unit systems.
struct UnitDefaults {
    double max_radius_for_arcs;
    double max_radius_for_arcs_snap;
    double drawing_accuracy;
};

// The arc radius limit is nearly the same length in both systems, as 99999 / 25.4 is about 3937.
// The other two values are not conversions of each other.
constexpr UnitDefaults millimetre_defaults{99999.0, 1.0, 0.0001};
constexpr UnitDefaults inch_defaults{3937.0, 5.0, 0.00001};

// Each reader keeps the default (the member's value on entry) when the stored
// value is absent or lies outside what the settings dialogs accept.
class StoredReader {
public:
    // Keeps a reference only, so the profile must outlive the reader.
    explicit StoredReader(const services::SettingsProfile& profile) : profile_(profile) {}

    void flag(std::string_view name, bool& value) const { value = profile_.get_bool(export_geo_section, name, value); }

    // Both bounds are allowed values. A stored value outside them is ignored, not clamped: with
    // bounds 4 and int_max, a stored 3 leaves the default in place.
    void integer(std::string_view name, int& value, int low, int high) const
    {
        const int stored = profile_.get_int(export_geo_section, name, value);
        if (stored >= low && stored <= high)
            value = stored;
    }

    // accept decides whether the stored real is one the dialogs could give.
    template <class Accept>
    void real(std::string_view name, double& value, Accept accept) const
    {
        const double stored = profile_.get_double(export_geo_section, name, value);
        // Infinity and NaN are refused here, before accept is asked, so the accept functions need
        // not deal with them.
        if (std::isfinite(stored) && accept(stored))
            value = stored;
    }

private:
    const services::SettingsProfile& profile_;
};

// Values below 1e-8 count as zero, so 5e-9 is refused although it is greater than 0.
bool positive(double v) { return v > 0.0 && std::fabs(v) >= 1e-8; }
bool not_negative(double v) { return v >= 0.0; }
// For settings where zero and negative numbers are allowed too; the caller has already checked
// that the value is finite.
bool any_finite(double) { return true; }

// Stands for "no upper limit" in the integer ranges below.
constexpr int int_max = 2147483647;

}  // namespace

void GeoExportSettings::LoadDefaults(bool inches)
{
    const UnitDefaults& unit = inches ? inch_defaults : millimetre_defaults;
    *this = GeoExportSettings{};
    // These must follow the assignment above, which resets every member and would wipe them out.
    m_dblMaxRadiusForArcs = unit.max_radius_for_arcs;
    m_dblMaxRadiusForArcsSnap = unit.max_radius_for_arcs_snap;
    m_dblDrawingAccuracy = unit.drawing_accuracy;
}

void GeoExportSettings::LoadSettings(bool inches, bool defaults_only)
{
    // Must come before the reads, because each reader falls back on what the member holds at that
    // moment. It also keeps values of an earlier load from surviving as defaults.
    LoadDefaults(inches);
    if (defaults_only)
        return;
    const StoredReader read(services::SettingsProfile::current());
    read.flag("m_blnIncludeBendLines", m_blnIncludeBendLines);
    read.integer("m_intContourLineColor", m_intContourLineColor, 0, geo_colour_count - 1);
    read.integer("m_intContourLineType", m_intContourLineType, 0, geo_line_type_count - 1);
    read.integer("m_intBendLineDownColor", m_intBendLineDownColor, 0, geo_colour_count - 1);
    read.integer("m_intBendLineDownLineType", m_intBendLineDownLineType, 0, geo_line_type_count - 1);
    read.integer("m_intBendLineUpColor", m_intBendLineUpColor, 0, geo_colour_count - 1);
    read.integer("m_intBendLineUpLineType", m_intBendLineUpLineType, 0, geo_line_type_count - 1);
    // Unlike positive, this check takes zero, so a stored pre-angle of 0 is kept.
    read.real("m_dblPreAngleForHemBend", m_dblPreAngleForHemBend, is_valid_pre_angle);
    read.real("m_dblPreAngleForHemBendSnap", m_dblPreAngleForHemBendSnap, positive);
    read.flag("m_blnCheckZBend", m_blnCheckZBend);
    read.real("m_dblThicknessFactorForZBend", m_dblThicknessFactorForZBend, not_negative);
    // The ellipse arcs must be a positive multiple of 4, the spline points at least 2.
    const int arcs_default = m_intNbSegmentsForEllipse;
    read.integer("m_intNbSegmentsForEllipse", m_intNbSegmentsForEllipse, 4, int_max);
    // The range check alone lets a stored 10 through; 10 % 4 is 2, so the default saved above
    // comes back. A stored 8 stays.
    if (m_intNbSegmentsForEllipse % 4 != 0)
        m_intNbSegmentsForEllipse = arcs_default;
    read.integer("m_intNbSegmentsForEllipseSnap", m_intNbSegmentsForEllipseSnap, 1, int_max);
    read.integer("m_intSplineConverteringType", m_intSplineConverteringType, 1, 2);
    read.integer("m_intNbPointsForSplines", m_intNbPointsForSplines, 2, int_max);
    read.integer("m_intNbPointsForSplinesSnap", m_intNbPointsForSplinesSnap, 1, int_max);
    read.real("m_dblSplineTolerance", m_dblSplineTolerance, positive);
    read.real("m_dblSplineToleranceSnap", m_dblSplineToleranceSnap, positive);
    read.real("m_dblMaxRadiusForArcs", m_dblMaxRadiusForArcs, positive);
    read.real("m_dblMaxRadiusForArcsSnap", m_dblMaxRadiusForArcsSnap, positive);
    read.real("m_dblDrawingAccuracy", m_dblDrawingAccuracy, any_finite);
    read.flag("m_blnPunchDrawPositiveContour", m_blnPunchDrawPositiveContour);
    read.flag("m_blnDrawBendWaist", m_blnDrawBendWaist);
    read.real("m_dblDrawBendWaistReduction", m_dblDrawBendWaistReduction, any_finite);
}

// The names must match those in LoadSettings letter for letter, or a saved value is not found
// again and the default returns. Values are written as they are; one outside its range is stored
// but ignored by the next load.
void GeoExportSettings::SaveSettings() const
{
    auto& profile = services::SettingsProfile::current();
    const auto section = export_geo_section;
    profile.set_bool(section, "m_blnIncludeBendLines", m_blnIncludeBendLines);
    profile.set_int(section, "m_intContourLineColor", m_intContourLineColor);
    profile.set_int(section, "m_intContourLineType", m_intContourLineType);
    profile.set_int(section, "m_intBendLineDownColor", m_intBendLineDownColor);
    profile.set_int(section, "m_intBendLineDownLineType", m_intBendLineDownLineType);
    profile.set_int(section, "m_intBendLineUpColor", m_intBendLineUpColor);
    profile.set_int(section, "m_intBendLineUpLineType", m_intBendLineUpLineType);
    profile.set_double(section, "m_dblPreAngleForHemBend", m_dblPreAngleForHemBend);
    profile.set_double(section, "m_dblPreAngleForHemBendSnap", m_dblPreAngleForHemBendSnap);
    profile.set_bool(section, "m_blnCheckZBend", m_blnCheckZBend);
    profile.set_double(section, "m_dblThicknessFactorForZBend", m_dblThicknessFactorForZBend);
    profile.set_int(section, "m_intNbSegmentsForEllipse", m_intNbSegmentsForEllipse);
    profile.set_int(section, "m_intNbSegmentsForEllipseSnap", m_intNbSegmentsForEllipseSnap);
    profile.set_int(section, "m_intSplineConverteringType", m_intSplineConverteringType);
    profile.set_int(section, "m_intNbPointsForSplines", m_intNbPointsForSplines);
    profile.set_int(section, "m_intNbPointsForSplinesSnap", m_intNbPointsForSplinesSnap);
    profile.set_double(section, "m_dblSplineTolerance", m_dblSplineTolerance);
    profile.set_double(section, "m_dblSplineToleranceSnap", m_dblSplineToleranceSnap);
    profile.set_double(section, "m_dblMaxRadiusForArcs", m_dblMaxRadiusForArcs);
    profile.set_double(section, "m_dblMaxRadiusForArcsSnap", m_dblMaxRadiusForArcsSnap);
    profile.set_double(section, "m_dblDrawingAccuracy", m_dblDrawingAccuracy);
    profile.set_bool(section, "m_blnPunchDrawPositiveContour", m_blnPunchDrawPositiveContour);
    profile.set_bool(section, "m_blnDrawBendWaist", m_blnDrawBendWaist);
    profile.set_double(section, "m_dblDrawBendWaistReduction", m_dblDrawBendWaistReduction);
}

namespace {

// Load before saving: a new object holds only the initial member values, without those that depend
// on the unit. Loading with defaults_only and then saving overwrites the stored settings with the
// defaults. The unit system is asked at each load, not when the object is made.
class GeoSettingsReset : public options::ResettableSettings {
public:
    void LoadSettings(bool defaults_only) override { settings_.LoadSettings(units_are_inches(), defaults_only); }
    void SaveSettings() override { settings_.SaveSettings(); }
    void SaveWindowPosition(bool reset) override
    {
        // The dialog position is touched only on a reset; otherwise the call does nothing.
        if (reset)
            services::clear_dialog_position("ExportGEODialog");
    }

private:
    GeoExportSettings settings_;
};

}  // namespace

bool is_valid_pre_angle(double v)
{
    // Accepts from zero up to, but not including, 180 degrees, both ends with a tolerance of 1e-8:
    // -5e-9 passes as zero, 179.9 passes, and 179.999999999 is refused as 180.
    return (v > 0.0 || std::fabs(v) < 1e-8) && v < 180.0 && std::fabs(v - 180.0) >= 1e-8;
}

void register_geo_settings_reset()
{
    // Only the factory is handed over, so registering does not read the profile; each call of it
    // makes a fresh object.
    options::register_resettable_settings("CDialogExportGeo", [] { return std::make_unique<GeoSettingsReset>(); });
}

// HasGeneral is asked first so that GetGeneral is not called without general options; in that case
// the answer is false and the millimetre defaults apply.
bool units_are_inches() { return COptionsHolder::HasGeneral() && COptionsHolder::GetGeneral().GetUnitsType() == 0; }

}  // namespace export_geo
