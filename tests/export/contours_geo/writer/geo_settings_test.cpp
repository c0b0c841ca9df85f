/*
 * Follows the export settings through defaults, saving, loading and the reset after a unit switch.
 * Each test opens a ScopedTestProfile first and then works on the current profile, either through
 * GeoExportSettings or by writing raw entries under export_geo_section. Loading replaces a stored
 * value that is out of range with its default, so the rest of the export need not meet it.
 */
#include "export/contours_geo/writer/geo_export_settings.h"

#include "options/resettable_settings.h"
#include "platform/services/settings_profile.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using export_geo::export_geo_section;
using export_geo::GeoExportSettings;

TEST(GeoExportSettings, DefaultsOfBothUnitSystems)
{
    services::ScopedTestProfile profile;
    GeoExportSettings mm;
    mm.LoadSettings(false);
    EXPECT_TRUE(mm.m_blnIncludeBendLines);
    EXPECT_EQ(mm.m_intContourLineColor, 1);
    EXPECT_EQ(mm.m_intContourLineType, 0);
    EXPECT_EQ(mm.m_intBendLineUpColor, 4);
    EXPECT_EQ(mm.m_intBendLineDownColor, 4);
    EXPECT_EQ(mm.m_intBendLineUpLineType, 0);
    EXPECT_EQ(mm.m_intBendLineDownLineType, 1);
    EXPECT_EQ(mm.m_dblPreAngleForHemBend, 30.0);
    EXPECT_EQ(mm.m_intNbSegmentsForEllipse, 32);
    EXPECT_EQ(mm.m_intSplineConverteringType, 2);
    EXPECT_EQ(mm.m_intNbPointsForSplines, 50);
    EXPECT_EQ(mm.m_dblSplineTolerance, 0.05);
    EXPECT_EQ(mm.m_dblMaxRadiusForArcs, 99999.0);
    EXPECT_EQ(mm.m_dblMaxRadiusForArcsSnap, 1.0);
    EXPECT_EQ(mm.m_dblDrawingAccuracy, 0.0001);
    EXPECT_TRUE(mm.m_blnCheckZBend);
    EXPECT_EQ(mm.m_dblThicknessFactorForZBend, 6.0);
    EXPECT_TRUE(mm.m_blnPunchDrawPositiveContour);
    EXPECT_FALSE(mm.m_blnDrawBendWaist);
    EXPECT_EQ(mm.m_dblDrawBendWaistReduction, 15.0);

    // The inch defaults are not all plain conversions: 99999 / 25.4 gives about 3937, but the snap
    // value goes from 1 to 5 and the accuracy is simply ten times finer.
    GeoExportSettings in;
    in.LoadSettings(true);
    EXPECT_EQ(in.m_dblMaxRadiusForArcs, 3937.0);
    EXPECT_EQ(in.m_dblMaxRadiusForArcsSnap, 5.0);
    EXPECT_EQ(in.m_dblDrawingAccuracy, 0.00001);
}

TEST(GeoExportSettings, SavedValuesReadBackUnderTheirNames)
{
    services::ScopedTestProfile profile;
    GeoExportSettings s;
    s.LoadSettings(false);
    s.m_blnIncludeBendLines = false;
    s.m_intContourLineColor = 6;
    s.m_dblPreAngleForHemBend = 12.5;
    s.m_intSplineConverteringType = 1;
    s.m_dblSplineTolerance = 0.2;
    s.SaveSettings();
    auto& stored = services::SettingsProfile::current();
    // Doubles are stored as text with 16 decimals, which is enough for 0.2, not exact in binary,
    // to compare equal after loading.
    EXPECT_EQ(stored.raw_text(export_geo_section, "m_dblPreAngleForHemBend"), "12.5000000000000000");
    // The fallback is 1, so a missing entry would fail here instead of passing for a stored false.
    EXPECT_EQ(stored.get_int(export_geo_section, "m_blnIncludeBendLines", 1), 0);
    GeoExportSettings back;
    back.LoadSettings(false);
    EXPECT_FALSE(back.m_blnIncludeBendLines);
    EXPECT_EQ(back.m_intContourLineColor, 6);
    EXPECT_EQ(back.m_dblPreAngleForHemBend, 12.5);
    EXPECT_EQ(back.m_intSplineConverteringType, 1);
    EXPECT_EQ(back.m_dblSplineTolerance, 0.2);
    GeoExportSettings defaults;
    // With the second argument true the stored values are passed over: false is still in the
    // profile, yet the default true comes back.
    defaults.LoadSettings(false, true);
    EXPECT_TRUE(defaults.m_blnIncludeBendLines);
}

TEST(GeoExportSettings, ValuesTheDialogsCannotGiveReadAsDefaults)
{
    services::ScopedTestProfile profile;
    auto& stored = services::SettingsProfile::current();
    struct Case {
        const char* name;
        const char* text;
    };
    // One bad entry per case. NaN needs its own cases because it compares false with everything,
    // so a check that only rejects values below or above a limit would let it through.
    const Case cases[] = {
        {"m_intSplineConverteringType", "0"}, {"m_intSplineConverteringType", "3"},
        {"m_dblSplineTolerance", "0"},        {"m_dblSplineTolerance", "-0.5"},
        {"m_dblSplineTolerance", "nan"},      {"m_dblPreAngleForHemBend", "180"},
        {"m_dblPreAngleForHemBend", "-1"},    {"m_dblPreAngleForHemBend", "nan"},
        {"m_dblPreAngleForHemBend", "inf"},   {"m_intNbSegmentsForEllipse", "30"},
        {"m_intNbPointsForSplines", "1"},     {"m_intContourLineColor", "8"},
        {"m_intBendLineUpLineType", "-1"},    {"m_dblMaxRadiusForArcs", "0"},
        {"m_dblPreAngleForHemBendSnap", "0"},
    };
    // Comes from LoadDefaults rather than LoadSettings, so the expected values do not depend on
    // the call under test.
    const GeoExportSettings defaults = [] {
        GeoExportSettings d;
        d.LoadDefaults(false);
        return d;
    }();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " = " + c.text);
        // Without this, a bad entry from an earlier case would stay stored and blur which value is
        // being tested.
        stored.remove_section(export_geo_section);
        stored.set_string(export_geo_section, c.name, c.text);
        GeoExportSettings s;
        s.LoadSettings(false);
        // All nine fields are compared in every case, so a bad entry that disturbs one of its
        // neighbours is caught too.
        EXPECT_EQ(s.m_intSplineConverteringType, defaults.m_intSplineConverteringType);
        EXPECT_EQ(s.m_dblSplineTolerance, defaults.m_dblSplineTolerance);
        EXPECT_EQ(s.m_dblPreAngleForHemBend, defaults.m_dblPreAngleForHemBend);
        EXPECT_EQ(s.m_intNbSegmentsForEllipse, defaults.m_intNbSegmentsForEllipse);
        EXPECT_EQ(s.m_intNbPointsForSplines, defaults.m_intNbPointsForSplines);
        EXPECT_EQ(s.m_intContourLineColor, defaults.m_intContourLineColor);
        EXPECT_EQ(s.m_intBendLineUpLineType, defaults.m_intBendLineUpLineType);
        EXPECT_EQ(s.m_dblMaxRadiusForArcs, defaults.m_dblMaxRadiusForArcs);
        EXPECT_EQ(s.m_dblPreAngleForHemBendSnap, defaults.m_dblPreAngleForHemBendSnap);
    }
    // Inside the ranges, and "abc" for a pre-angle reads as 0, which is in range.
    stored.remove_section(export_geo_section);
    stored.set_string(export_geo_section, "m_dblPreAngleForHemBend", "abc");
    // 30 is refused above although it is larger than 8 and close to the default 32, so size alone
    // does not decide.
    stored.set_string(export_geo_section, "m_intNbSegmentsForEllipse", "8");
    GeoExportSettings s;
    s.LoadSettings(false);
    // 0 differs from the default 30, which shows that the text was read and accepted rather than
    // replaced.
    EXPECT_EQ(s.m_dblPreAngleForHemBend, 0.0);
    EXPECT_EQ(s.m_intNbSegmentsForEllipse, 8);
}

TEST(GeoExportSettings, TheUnitSwitchStoresTheDefaultsAndClearsThePosition)
{
    services::ScopedTestProfile profile;
    auto& stored = services::SettingsProfile::current();
    // Both values differ from their defaults, so the checks below can pass only if the reset has
    // overwritten them.
    stored.set_double(export_geo_section, "m_dblMaxRadiusForArcs", 500.0);
    stored.set_int(export_geo_section, "m_intContourLineColor", 6);
    services::save_dialog_position("ExportGEODialog", {10, 20});
    // Must come before the reset, which can reach only what has been registered.
    export_geo::register_geo_settings_reset();
    options::reset_resettable_dialogs();
    options::register_resettable_settings("CDialogExportGeo", {});
    // The fallback 0 is not the default, so this also proves that the reset stores the default
    // instead of just deleting the entry.
    EXPECT_EQ(stored.get_double(export_geo_section, "m_dblMaxRadiusForArcs", 0), 99999.0);
    EXPECT_EQ(stored.get_int(export_geo_section, "m_intContourLineColor", 0), 1);
    EXPECT_EQ(services::load_dialog_position("ExportGEODialog").x, services::DialogPosition::none);
}

}  // namespace
