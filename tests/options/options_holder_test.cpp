/*
 * Checks the calls on COptionsHolder that serve all option pages: formatting and parsing numbers,
 * showing the options sheet, and loading and saving at program start and exit. The holder and the
 * profile are shared state, so tests that need an untouched start destroy the holder first and let
 * start_up_options build it again. Start-up loads the defaults, runs the materials callback and
 * then loads from the profile, and the tests look at the values from inside that callback to fix
 * this order.
 */
#include <cmath>
#include <fstream>
#include <sstream>

#include "options_test_support.h"

namespace {

// The precision is held to 0..8 here and not when it is loaded, so the stored 12 prints as 8
// digits and -3 as none. Trimming removes trailing zeros and a bare point after them, but leaves
// the 0 of a whole number such as 10.
TEST_F(OptionsTest, FormatValueUsesThePrecisionOfItsKind)
{
    auto& general = COptionsHolder::GetGeneral();
    struct Case {
        double value;
        bool angle, trim;
        int length_precision, angle_precision;
        const char* expected;
    };
    // The value 45.25 is exact in binary, so one decimal is a true tie, and it goes to the even
    // digit: 45.2.
    const Case cases[] = {
        {2.0, false, true, 2, 0, "2"},
        {10.0, false, true, 0, 0, "10"},
        {12.5, false, false, 3, 0, "12.500"},
        {12.5, false, true, 3, 0, "12.5"},
        {2.0, false, false, 3, 0, "2.000"},
        {45.25, true, false, 2, 1, "45.2"},                  // the angle precision, not the length one
        {1.23456789123, false, false, 12, 0, "1.23456789"},  // more than 8 prints with 8
        {1.6, false, false, -3, 0, "2"},                     // below 0 prints with 0
        {-0.0001, false, false, 2, 0, "-0.00"},
        {-0.0001, false, true, 2, 0, "-0"},
    };
    for (const auto& c : cases) {
        general.m_intLengthPrecision = c.length_precision;
        general.m_intAnglePrecision = c.angle_precision;
        EXPECT_EQ(COptionsHolder::FormatValue(c.value, c.angle, c.trim), c.expected) << c.value;
    }
}

// Rounding must agree with what the user sees printed. The literal 1.005 lies slightly below its
// decimal value in binary, so the expected number is taken from printf and not written by hand.
TEST_F(OptionsTest, RoundPositionRoundsAsShown)
{
    COptionsHolder::GetGeneral().m_intLengthPrecision = 2;
    const auto p = COptionsHolder::RoundPosition(1.005, 2.0, -0.0001);
    char printed[32];
    std::snprintf(printed, sizeof printed, "%.2f", 1.005);
    EXPECT_EQ(p.x, std::atof(printed));
    EXPECT_EQ(p.y, 2.0);
    EXPECT_EQ(p.z, 0.0);
    // The printed form of -0.0001 is "-0.00", which reads back as negative zero. That compares
    // equal to 0.0, so the sign needs its own check.
    EXPECT_TRUE(std::signbit(p.z));

    COptionsHolder::GetGeneral().m_intLengthPrecision = 1;
    const auto q = COptionsHolder::RoundPosition(12.345, -7.77, 100.05);
    EXPECT_DOUBLE_EQ(q.x, 12.3);
    EXPECT_DOUBLE_EQ(q.y, -7.8);
    // The tolerance lets 100.05 round either way, to 100.0 or 100.1.
    EXPECT_NEAR(q.z, 100.0, 0.11);
}

TEST_F(OptionsTest, NumberTextsAcceptADecimalComma)
{
    // IsNumberText changes its argument, turning the comma into a point, so it needs a string it
    // may write to.
    std::string text = "1,25";
    EXPECT_TRUE(COptionsHolder::IsNumberText(text));
    EXPECT_EQ(text, "1.25");

    // ParseDouble accepts the same comma but takes a constant text and leaves it as it was.
    const std::string original = "1,25";
    double value = 0;
    EXPECT_TRUE(COptionsHolder::ParseDouble(original, value));
    EXPECT_DOUBLE_EQ(value, 1.25);
    EXPECT_EQ(original, "1,25");

    // A point needs a digit after it, though not before it, and exponents are refused. So "5."
    // fails while ".5" and "-,5" pass.
    for (const char* bad : {"", "5.", "+", "1.2.3", "1e5", "abc"}) {
        double untouched = 7;
        EXPECT_FALSE(COptionsHolder::ParseDouble(bad, untouched)) << bad;
    }
    for (const char* good : {".5", "-,5", "+3", "0"}) {
        double parsed = 0;
        EXPECT_TRUE(COptionsHolder::ParseDouble(good, parsed)) << good;
    }
    EXPECT_TRUE(COptionsHolder::IsIntegerText("-12"));
    EXPECT_FALSE(COptionsHolder::IsIntegerText("1.0"));
    EXPECT_FALSE(COptionsHolder::IsIntegerText("1-"));
}

TEST_F(OptionsTest, SetActivePageMapsUnknownPagesToGeneral)
{
    const std::pair<int, int> cases[] = {{1, 1}, {2, 2}, {3, 3}, {0, 0}, {7, 0}, {-1, 0}};
    for (const auto& [page, expected] : cases) {
        COptionsHolder::SetActivePage(page);
        EXPECT_EQ(COptionsHolder::GetSheet()->GetActiveIndex(), expected);
    }
}

// Stands in for the user interface: it returns at once and counts how often the sheet was run.
struct CountingPresenter : OptionsSheetPresenter {
    int runs = 0;
    void RunModal(COptionsSheet&) override { ++runs; }
};

// The sheet's position is managed only after it has been shown on page 0. Before that, saving
// writes nothing and restoring returns nothing, even though the sheet itself has run.
TEST_F(OptionsTest, SheetStoresItsPositionOnlyOnceShownOnTheGeneralPage)
{
    CountingPresenter presenter;
    NeighbourSlot<OptionsSheetPresenter>::install(&presenter);
    auto& sheet = *COptionsHolder::GetSheet();
    sheet.SetWindowOrigin(120, 80);

    // Opened from the unfold sheet on page 2: the position stays unmanaged.
    COptionsHolder::SetActivePage(2);
    EXPECT_TRUE(COptionsHolder::ShowOptions());
    sheet.SaveWindowPosition(false);
    EXPECT_FALSE(profile().contains("Dlg position", "lngOptionsSheetX"));
    EXPECT_FALSE(sheet.RestoreWindowPosition(400, 300).has_value());

    COptionsHolder::SetActivePage(0);
    EXPECT_TRUE(COptionsHolder::ShowOptions());
    sheet.SaveWindowPosition(false);
    EXPECT_EQ(profile().get_int("Dlg position", "lngOptionsSheetX", 0), 120);
    EXPECT_EQ(profile().get_int("Dlg position", "lngOptionsSheetY", 0), 80);
    // The arguments 400 and 300 are the window's width and height, used to judge whether any of it
    // would be on the screen.
    EXPECT_EQ(sheet.RestoreWindowPosition(400, 300), (std::pair{120, 80}));
    EXPECT_EQ(presenter.runs, 2);

    // A window wholly left of the screen is not restored; partly left is.
    services::save_dialog_position("OptionsSheet", {-500, 10});
    // At x = -500 a window 400 wide ends at -100, off the screen. At x = -100 it ends at 300 and
    // can still be reached.
    EXPECT_FALSE(sheet.RestoreWindowPosition(400, 300).has_value());
    services::save_dialog_position("OptionsSheet", {-100, 10});
    EXPECT_TRUE(sheet.RestoreWindowPosition(400, 300).has_value());

    sheet.SaveWindowPosition(true);
    // Saving with true stores -100000 in place of the real position, which no window width brings
    // back onto the screen, so the next restore gives nothing.
    EXPECT_EQ(profile().get_int("Dlg position", "lngOptionsSheetX", 0), -100000);
    EXPECT_FALSE(sheet.RestoreWindowPosition(400, 300).has_value());
    // The presenter is a local object, so the slot must be cleared before it goes out of scope. A
    // later test also counts on finding no presenter.
    NeighbourSlot<OptionsSheetPresenter>::install(nullptr);
}

TEST_F(OptionsTest, ShowOptionsWithoutAUserInterfaceSaysSo)
{
    EXPECT_FALSE(COptionsHolder::ShowOptions());
    // After this there is no holder object either. Showing, loading and saving must all cope with
    // that, and saving must not create any keys.
    COptionsHolder::Destroy();
    EXPECT_FALSE(COptionsHolder::ShowOptions());
    COptionsHolder::LoadAll(false);  // nothing before Create
    COptionsHolder::SaveAll();
    EXPECT_FALSE(profile().contains("OptionsGeneral", "m_colorModel"));
}

// The first argument chooses the units, the second says whether Shift was held and the third loads
// the materials. The chosen units must be in force by the time the materials load.
TEST_F(OptionsTest, FirstRunWritesTheDefaultsOfTheChosenUnits)
{
    COptionsHolder::Destroy();
    bool materials_loaded = false;
    options::start_up_options({[] { return options::units_inches; }, false,
                               [&] {
                                   materials_loaded = true;
                                   EXPECT_EQ(COptionsHolder::GetGeneral().GetUnitsType(), options::units_inches);
                               }});
    EXPECT_TRUE(materials_loaded);
    // The fallback of 1 makes this fail as well when the key was not written at all.
    EXPECT_EQ(profile().get_int("Setup", "UnitsTypeFirstRun", 1), 0);
    EXPECT_EQ(stored("OptionsGeneral", "m_intUnitsType"), "0");
    EXPECT_EQ(stored("OptionsGeneral", "m_intLengthPrecision"), "4");
    EXPECT_EQ(stored("OptionsGeneral", "m_strCurrentOptionsName"), "Korvane_in");
    EXPECT_EQ(stored("OptionsGeneral", "m_dblExportSatMaxRadiusForArcs"), "3937.0000000000000000");
    EXPECT_EQ(stored("OptionsDesigner", "m_dblArrowSize"), "0.1800000000000000");
    EXPECT_EQ(stored("OptionsUnfolder", "m_dblUnfoldDefaultThickness"), "0.0625000000000000");
    EXPECT_EQ(stored("OptionsCompensation", "m_intCompensationMethod"), "3");
}

// This is not a first run, so no units chooser is needed. With Shift held, the first load takes
// the defaults for the units in the profile, and the stored arrow size has to wait for the second
// load.
TEST_F(OptionsTest, ShiftAtStartUpGivesAnInchUserInchDefaults)
{
    COptionsHolder::Destroy();
    profile().set_int("Setup", "UnitsTypeFirstRun", 0);
    profile().set_int("OptionsGeneral", "m_intUnitsType", options::units_inches);
    profile().set_string("OptionsDesigner", "m_dblArrowSize", "0.25");
    int units_seen_by_materials = -1;
    double arrow_before_second_load = 0;
    // The callback runs between the two loads, so copying the values here is how the test sees the
    // state in the middle.
    options::start_up_options({nullptr, true, [&] {
                                   units_seen_by_materials = COptionsHolder::GetGeneral().GetUnitsType();
                                   arrow_before_second_load = COptionsHolder::GetDesigner().m_dblArrowSize;
                               }});
    EXPECT_EQ(units_seen_by_materials, options::units_inches);
    EXPECT_DOUBLE_EQ(arrow_before_second_load, 0.18);                      // inch default, profile not read yet
    EXPECT_DOUBLE_EQ(COptionsHolder::GetDesigner().m_dblArrowSize, 0.25);  // the second load reads it
    EXPECT_EQ(COptionsHolder::GetGeneral().GetOptionsFile(),
              (services::program_data_folder() / "options_in.txt").string());
}

TEST_F(OptionsTest, ExitSavesEveryGroup)
{
    options::shut_down_options();
    // One key from each section is enough to show that the group was saved, since the profile is
    // expected to start without them.
    const std::pair<const char*, const char*> one_value_each[] = {
        {"OptionsGeneral", "m_colorModel"},
        {"OptionsCompensation", "m_intConstantKFactor"},
        {"OptionsUnfolder", "m_intDirSize"},
        {"OptionsDesigner", "m_intTextSize"},
    };
    for (const auto& [section, key] : one_value_each)
        EXPECT_TRUE(profile().contains(section, key)) << section;
}

// Saved options are in the profile file as soon as SaveAll returns, so a
// crash afterwards cannot lose them.
TEST_F(OptionsTest, SaveAllReachesTheProfileFileAtOnce)
{
    COptionsHolder::GetGeneral().m_colorModel = 4242;
    COptionsHolder::GetDesigner().m_intTextSize = 17;
    COptionsHolder::SaveAll();
    // The file is read directly and not through profile(), which could answer from memory and hide
    // a write that had not yet happened.
    std::ifstream in(profile().file_path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("m_colorModel=4242"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("m_intTextSize=17"), std::string::npos);
}

}  // namespace
