// What the Reference Dimension dialog keeps in the profile: its defaults
// after the unit switch's reset, and stored values it refuses.

#include <gtest/gtest.h>

#include "dimensions/settings/reference_dimension_dialog_settings.h"
#include "options/resettable_settings.h"
#include "platform/services/settings_profile.h"

namespace {

using dimensions::ReferenceDimensionDialogSettings;

// Checks the stored side of the dialog without making a dialog, each test on its own scoped
// profile. The first overwrites values, runs the registered reset and reads the profile directly;
// the second stores raw text and reads it through LoadSettings(). The reset has to be registered
// before reset_resettable_dialogs() is called, since that call names no dialog itself.
TEST(ReferenceDimensionSettings, TheResetWritesTheDefaultsAndForgetsThePosition)
{
    services::ScopedTestProfile profile;
    auto& p = services::SettingsProfile::current();
    // These three values differ from what the reset writes, so they show that existing entries are
    // overwritten and not just filled in when absent.
    p.set_int("DialogReferenceDimension", "m_intDimensionDisplayConfig", 3);
    p.set_int("Dlg position", "lngReferenceDimensionX", 40);
    p.set_int("Dlg position", "lngReferenceDimensionY", 50);
    dimensions::register_reference_dimension_settings_reset();
    options::reset_resettable_dialogs();
    EXPECT_EQ(p.get_int("DialogReferenceDimension", "m_intDimensionDisplayConfig", 0), 160);
    // The fallback passed to each read differs from the expected value, here -1 against 0, so a
    // key the reset failed to write cannot pass.
    EXPECT_EQ(p.get_int("DialogReferenceDimension", "m_intRadioLocationXY", -1), 0);
    EXPECT_EQ(p.get_int("DialogReferenceDimension", "m_intRadioDimType", -1), 0);
    EXPECT_DOUBLE_EQ(p.get_double("DialogReferenceDimension", "m_dblLocationOffsetSnap", 0), 1.0);
    EXPECT_DOUBLE_EQ(p.get_double("DialogReferenceDimension", "m_dblDimensionSystemWantedSnap", 0), 1.0);
    EXPECT_TRUE(p.get_bool("DialogReferenceDimension", "m_blnDlgBoxIsExpanded", false));
    // The position keys are not deleted: both hold -100000 afterwards, in place of 40 and 50.
    EXPECT_EQ(p.get_int("Dlg position", "lngReferenceDimensionX", 0), -100000);
    EXPECT_EQ(p.get_int("Dlg position", "lngReferenceDimensionY", 0), -100000);
    options::register_resettable_settings("CDialogReferenceDimension", {});
}

TEST(ReferenceDimensionSettings, StoredValuesOutOfRangeReadAsDefaults)
{
    services::ScopedTestProfile profile;
    auto& p = services::SettingsProfile::current();
    struct Case {
        const char* name;
        const char* text;
    };
    for (const Case& c : {Case{"m_intRadioLocationXY", "4"}, Case{"m_intRadioDimType", "8"},
                          Case{"m_intRadioDimType", "-1"}, Case{"m_dblDimensionSystemWantedSnap", "-2"}})
        p.set_string("DialogReferenceDimension", c.name, c.text);
    // This is 1e-9, below the smallest step of 1e-8. It is raised to that limit, while the
    // negative step of -2 above falls back to the default of 1.0.
    p.set_string("DialogReferenceDimension", "m_dblLocationOffsetSnap", "0.000000001");
    ReferenceDimensionDialogSettings s;
    s.LoadSettings(false);
    EXPECT_EQ(s.m_intRadioLocationXY, 0);
    EXPECT_EQ(s.m_intRadioDimType, 0);
    EXPECT_DOUBLE_EQ(s.m_dblDimensionSystemWantedSnap, 1.0);
    EXPECT_DOUBLE_EQ(s.m_dblLocationOffsetSnap, 1e-8) << "a tiny step is raised to the smallest";

    p.set_string("DialogReferenceDimension", "m_intRadioDimType", "5");
    p.set_string("DialogReferenceDimension", "m_dblEditLocationOffset", "12.25");
    // Loads into the same object again, so values that are in range must replace the defaults left
    // by the first load.
    s.LoadSettings(false);
    EXPECT_EQ(s.m_intRadioDimType, 5);
    EXPECT_DOUBLE_EQ(s.m_dblEditLocationOffset, 12.25);
    // The profile still holds 5 here. Passing true ignores it and also overwrites the 5 loaded a
    // moment ago.
    s.LoadSettings(true);
    EXPECT_EQ(s.m_intRadioDimType, 0) << "defaults only reads nothing";
}

}  // namespace
