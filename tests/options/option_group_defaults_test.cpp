// The built-in defaults of the four groups in both unit systems: each group
// is reset to its defaults, saved, and every saved value is read back from the
// profile; the values the unit system changes are checked against literal
// figures as well.

#include <cmath>
#include <variant>

#include "options/option_set_block.h"
#include "options_test_support.h"

namespace {

// Reads an option by its key through the page's own row table. The row holds a variant of member
// pointers; visiting it reads the matching field and wraps it in an OptionValue of that field's
// type.
template <class Page>
options::OptionValue value_of(const Page& page, std::string_view key)
{
    const auto* row = options::find_row<Page>(Page::Rows(), key);
    EXPECT_NE(row, nullptr) << key;
    // EXPECT_NE only records the failure, so this return is what keeps a null row from being
    // dereferenced. The 0 is a filler for a test that has already failed.
    if (!row)
        return 0;
    return std::visit([&](auto member) { return options::OptionValue{page.*member}; }, row->member);
}

// Compares type first and value second. An int 1 and a double 1.0 are different here, so an
// expected figure must be written in the type of its field.
bool same_value(const options::OptionValue& a, const options::OptionValue& b)
{
    if (a.index() != b.index())
        return false;
    // The indexes match by now, so std::get on b cannot throw. Doubles and colour channels get a
    // small tolerance for rounding; other types must be equal exactly.
    if (auto* x = std::get_if<double>(&a))
        return std::fabs(*x - std::get<double>(b)) < 1e-12;
    if (auto* x = std::get_if<options::RgbColor>(&a)) {
        const auto& y = std::get<options::RgbColor>(b);
        return std::fabs(x->red - y.red) < 1e-9 && std::fabs(x->green - y.green) < 1e-9 &&
               std::fabs(x->blue - y.blue) < 1e-9;
    }
    return a == b;
}

// Uses block_text for the expected profile text, so the test also requires SaveSettings to write
// values in that same form.
std::string text_of(const options::OptionValue& value)
{
    return std::visit([](const auto& v) { return options::block_text(v); }, value);
}

// The int parameter is the unit system. The helpers belong together: reset_to fills memory and
// profile, and expect_saved_defaults then compares both with the row table.
class GroupDefaults : public OptionsTest, public ::testing::WithParamInterface<int> {
protected:
    // Resets every group to the defaults of units and saves them.
    void reset_to(int units)
    {
        // The unit system must be set before LoadAll(true), because the defaults are picked by it.
        // The units option itself keeps its value through the reset, so the choice is not lost on
        // the way.
        COptionsHolder::GetGeneral().m_intUnitsType = units;
        COptionsHolder::LoadAll(true);
        COptionsHolder::SaveAll();
    }

    template <class Page>
    void expect_saved_defaults(const Page& page, int units)
    {
        for (const auto& row : Page::Rows()) {
            // A row flagged to keep its value on a reset has no default to compare with; it must
            // still hold the units that reset_to put there.
            const auto expected =
                row.flags & options::option_keeps_on_defaults ? options::OptionValue{units} : row.default_for(units);
            // Applies only when the table's default is an empty string and the key contains
            // "File". The whole row is then skipped, its profile entry included; an empty default
            // under another key is still compared.
            if (std::get_if<std::string>(&expected) && std::get<std::string>(expected).empty() &&
                row.key.find("File") != std::string_view::npos)
                continue;  // program-folder paths, checked on their own
            EXPECT_TRUE(same_value(value_of(page, row.key), expected)) << row.key << " units " << units;
            const auto text = stored(Page::section, row.key);
            if (row.saved()) {
                // The text is dereferenced next, so a missing entry must stop here. ASSERT_TRUE
                // leaves only this helper: the page's remaining rows are skipped, but the calling
                // test goes on to the next group.
                ASSERT_TRUE(text.has_value()) << row.key;
                EXPECT_EQ(*text, text_of(value_of(page, row.key))) << row.key;
            } else {
                EXPECT_FALSE(text.has_value()) << row.key << " is never written by SaveSettings";
            }
        }
    }
};

TEST_P(GroupDefaults, EveryGroupSavesItsDefaults)
{
    const int units = GetParam();
    reset_to(units);
    expect_saved_defaults(COptionsHolder::GetGeneral(), units);
    expect_saved_defaults(COptionsHolder::GetUnfolder(), units);
    expect_saved_defaults(COptionsHolder::GetDesigner(), units);
    // The compensation group is checked by literal figures and not through a row table. This test
    // installs no K-factor table service, so saving has no reason to replace method 3.
    EXPECT_EQ(stored("OptionsCompensation", "m_intCompensationMethod"), "3");
    EXPECT_EQ(stored("OptionsCompensation", "m_intConstantKFactor"), "75");
}

INSTANTIATE_TEST_SUITE_P(BothUnitSystems, GroupDefaults,
                         ::testing::Values(options::units_inches, options::units_millimeters));

// The figures as the option lists give them, independent of the tables.
struct UnitDefault {
    // Picks the page to read: "General", "Unfolder", and any other text is taken as Designer.
    const char* group;
    const char* key;
    // The literal decides which type the OptionValue holds: 10.0 makes a double and 10 an int, and
    // same_value rejects the wrong one even if the numbers agree. Names are wrapped in std::string
    // for the same reason.
    options::OptionValue millimeters;
    options::OptionValue inches;
};

// The two columns are separate choices, so one can't be computed from the other. A punch diameter
// of 5.0 mm has 0.1968 in, a plain conversion by 25.4, but a default thickness of 1.0 mm has
// 0.0625 in where conversion would give about 0.0394. Even equal millimetre figures can differ in
// inches: 2.0 is 0.0787 for m_dblPunchWidgetLenght and 0.04 for m_dblDimpleCircularDepth. Rows
// with the same figure twice check that the unit system leaves that option alone.
const UnitDefault unit_defaults[] = {
    {"General", "m_intLengthPrecision", 2, 4},
    {"General", "m_intAnglePrecision", 0, 0},
    {"General", "m_strCurrentOptionsName", std::string("Korvane_mm"), std::string("Korvane_in")},
    {"General", "m_dblExportSatMaxRadiusForArcs", 99999.0, 3937.0},
    {"General", "m_dblExportSatSplineConversionMaxRadiusSnap", 10.0, 1.0},
    {"General", "m_dblExportStepSplineMaxRadius", 999999.0, 3937.0},
    {"General", "m_dblExportStepSplineMaxRadiusSnap", 10.0, 1.0},
    {"General", "m_colorModel", options::PackedColor{16121855}, options::PackedColor{16121855}},
    {"General", "m_intTransparency", 75, 75},
    {"General", "m_dblPartPropertiesDefaultDensityInches", 0.2839605151206577, 0.2839605151206577},
    {"General", "m_dblBendToolsDieAngle", -1.0, -1.0},
    {"Unfolder", "m_dblUnfoldDefaultThickness", 1.0, 0.0625},
    {"Unfolder", "m_dblUnfoldThicknessSnap", 1.0, 0.0625},
    {"Unfolder", "m_dblUnfoldManualBendLinesTol", 0.01, 0.001},
    {"Unfolder", "m_dblUnfoldManualBendLinesTolSnap", 0.005, 0.0005},
    {"Unfolder", "m_dblEditBendFilterRadiusTolerance", 0.05, 0.015625},
    {"Unfolder", "m_intUnfoldClosedCurOsnapMode", 21, 21},
    {"Unfolder", "m_strSplineUnfoldSettingsName", std::string("DEFAULT"), std::string("DEFAULT")},
    {"Unfolder", "m_strUnfoldPartNameDefault", std::string("Pattern"), std::string("Pattern")},
    {"Unfolder", "m_rgbManCur", options::rgb(128 / 255.0, 128 / 255.0, 0), options::rgb(128 / 255.0, 128 / 255.0, 0)},
    {"Designer", "m_dblOffsetFromDimLine", 0.65, 0.03125},
    {"Designer", "m_dblOffsetFromContour", 12.0, 0.5},
    {"Designer", "m_dblExtendBeyondDimLines", 1.25, 0.18},
    {"Designer", "m_dblArrowSize", 3.5, 0.18},
    {"Designer", "m_dblDimensionDragSnap", 0.5, 0.015625},
    {"Designer", "m_dblEditDimSyst3DSize", 10.0, 0.5},
    {"Designer", "m_dblSketchGrid", 5.0, 0.25},
    {"Designer", "m_dblSketchSnap", 1.0, 0.0625},
    {"Designer", "m_dblSketchConsLineOffset", 10.0, 0.5},
    {"Designer", "m_dblSketchConsLineLength", 10.0, 0.5},
    {"Designer", "m_dblSketchConsLineAngle", 45.0, 45.0},
    {"Designer", "m_dblSketchPlaneSize", 1.2, 1.2},
    {"Designer", "m_dblCreateSketchInnerRadius", 1.0, 0.0625},
    {"Designer", "m_dblCreateSketchThickness", 1.0, 0.0625},
    {"Designer", "m_dblCreateSketchRectangleLength", 100.0, 3.875},
    {"Designer", "m_dblCreateSketchRectangleWidth", 50.0, 1.875},
    {"Designer", "m_dblSketchPlaneDefinitionOffsetSnap", 1.0, 0.0625},
    {"Designer", "m_dblFilletRadius", 1.0, 0.0625},
    {"Designer", "m_dblChamferDistance1", 1.0, 0.0625},
    {"Designer", "m_dblChamferDistance2", 1.0, 0.0625},
    {"Designer", "m_dblJoinCornerGapSnap", 0.1, 0.015625},
    {"Designer", "m_intSnapPointsType", 0xFFFF, 0xFFFF},
    {"Designer", "m_dblPunchDiameter", 5.0, 0.1968},
    {"Designer", "m_dblPunchSizeX", 10.0, 0.3937},
    {"Designer", "m_dblPunchSizeY", 5.0, 0.1968},
    {"Designer", "m_dblPunchWidgetLenght", 2.0, 0.0787},
    {"Designer", "m_dblPunchPolygonDiameter", 5.0, 0.1968},
    {"Designer", "m_dblDimpleCircularDiameter", 5.0, 0.1968},
    {"Designer", "m_dblDimpleCircularDepth", 2.0, 0.04},
    {"Designer", "m_dblDimpleObroundSizeX", 20.0, 0.7874},
    {"Designer", "m_dblDimpleObroundSizeY", 5.0, 0.1968},
    {"Designer", "m_dblDimpleObroundDepth", 1.0, 0.04},
    {"Designer", "m_dblLouver1SizeX", 20.0, 0.7874},
    {"Designer", "m_dblLouver1SizeY", 5.0, 0.1968},
    {"Designer", "m_dblLouver1Depth", 2.0, 0.04},
    {"Designer", "m_dblLouver2SizeX", 20.0, 0.7874},
    {"Designer", "m_dblLouver2SizeY", 5.0, 0.1968},
    {"Designer", "m_dblLouver2Depth", 2.0, 0.04},
    {"Designer", "m_dblBallImprintDiameter", 5.0, 0.1968},
    {"Designer", "m_dblBallImprintDepth", 2.0, 0.04},
    {"Designer", "m_dblAnchorageDiameter", 5.0, 0.1968},
    {"Designer", "m_dblCounterSinkDiameterTop", 5.0, 0.1968},
    {"Designer", "m_dblCounterSinkDiameterBottom", 2.5, 0.0984},
    {"Designer", "m_dblThicknessFactor", 0.65, 0.65},
    {"Designer", "m_rgbGrid", options::rgb(0.3, 0.3, 0.3), options::rgb(0.3, 0.3, 0.3)},
};

TEST_F(OptionsTest, UnitDependentDefaultsMatchTheListedFigures)
{
    // Both passes use the same holder objects, so the inch pass also shows that a reset replaces
    // the millimetre figures left by the first. Nothing is saved; the values are read from memory.
    for (int units : {options::units_millimeters, options::units_inches}) {
        COptionsHolder::GetGeneral().m_intUnitsType = units;
        COptionsHolder::LoadAll(true);
        for (const auto& d : unit_defaults) {
            const std::string group = d.group;
            const auto actual = group == "General"    ? value_of(COptionsHolder::GetGeneral(), d.key)
                                : group == "Unfolder" ? value_of(COptionsHolder::GetUnfolder(), d.key)
                                                      : value_of(COptionsHolder::GetDesigner(), d.key);
            const auto& expected = units == options::units_inches ? d.inches : d.millimeters;
            EXPECT_TRUE(same_value(actual, expected)) << d.key << " units " << units;
        }
    }
}

TEST_F(OptionsTest, ProgramFolderPathsFollowTheUnitSystem)
{
    const auto folder = services::program_data_folder();
    // A reference into the holder, so the assignments below are what LoadAll sees, and the paths
    // it sets can be read here without fetching the group again.
    auto& general = COptionsHolder::GetGeneral();
    general.m_intUnitsType = options::units_inches;
    COptionsHolder::LoadAll(true);
    EXPECT_EQ(general.GetOptionsFile(), (folder / "options_in.txt").string());
    EXPECT_EQ(general.m_strBendToolsPunchToolsFile, (folder / "Tools" / "Wilson_Inches.pun").string());
    EXPECT_EQ(general.m_strBendToolsDieToolsFile, (folder / "Tools" / "Wilson_Inches.die").string());
    // The K-factor file has no variant per unit system; its name is the plain one.
    EXPECT_EQ(COptionsHolder::GetCompensation().m_strKFactorFileName, (folder / "Standard.kkf").string());

    general.m_intUnitsType = options::units_millimeters;
    COptionsHolder::LoadAll(true);
    EXPECT_EQ(general.GetOptionsFile(), (folder / "options_mm.txt").string());
    EXPECT_EQ(general.m_strBendToolsPunchToolsFile, (folder / "Tools" / "Wilson.pun").string());
    EXPECT_EQ(general.m_strBendToolsDieToolsFile, (folder / "Tools" / "Wilson.die").string());
    // The getter with the unit in its name ignores the current system: millimetres are set, and it
    // still gives the inch file.
    EXPECT_EQ(general.GetOptionsFileInches(), (folder / "options_in.txt").string());

    // Read from the profile, never written back by SaveSettings.
    COptionsHolder::SaveAll();
    // stored() gives no value for a key that is absent from the profile, so this tells "not
    // written" from "written empty".
    EXPECT_FALSE(stored("OptionsGeneral", "m_strOptionsFileMillimeters").has_value());
    EXPECT_FALSE(stored("OptionsGeneral", "m_strBendToolsDefaultPunchToolsFileInches").has_value());
}

TEST_F(OptionsTest, GettersDeriveTheirValues)
{
    COptionsHolder::LoadAll(true);
    auto& general = COptionsHolder::GetGeneral();
    EXPECT_EQ(general.Get2SidedRendering(), 2);
    EXPECT_EQ(general.GetNumberOfSides(), 1);
    // The option is a percentage and the getter a fraction: the default 75 becomes 0.75.
    EXPECT_DOUBLE_EQ(general.GetTransparency(), 0.75);
    // The packed number holds red in the lowest byte, then green, then blue: 128 * 65536 + 80 *
    // 256 + 0 = 8409088. Each byte is divided by 255. Zero divides exactly, so red is compared
    // without a tolerance.
    const auto background = general.GetColor2DBackground();  // 8409088 = (0, 80, 128)
    EXPECT_EQ(background.red, 0.0);
    EXPECT_NEAR(background.green, 80 / 255.0, 1e-12);
    EXPECT_NEAR(background.blue, 128 / 255.0, 1e-12);
    // The print and tools names are the options name of that unit system plus a suffix,
    // "Korvane_in" + "_print" here, whichever system is current.
    EXPECT_EQ(general.GetPrintOptionsNameInches(), "Korvane_in_print");
    EXPECT_EQ(general.GetToolsOptionsNameMillimeters(), "Korvane_mm_tools");
}

}  // namespace

namespace {

// Needs no fixture, because it looks only at the static row tables and not at loaded values. The
// counts and the position guard the layout of the block: adding, removing or moving a row that
// belongs to it makes this test fail.
TEST(OptionSetBlocks, HoldTheListedKeysInOrder)
{
    const auto general = options::block_rows(COptionsGeneral::Rows());
    // Must be an ASSERT, since the next lines index element 26 and a shorter list would be read
    // past its end.
    ASSERT_EQ(general.size(), 35u);
    // A row can go by another name in the block than in the profile; this one has "General" added
    // in the block.
    EXPECT_EQ(general[26]->block_key, "m_blnGeneralAutoApply");
    EXPECT_EQ(general[26]->key, "m_blnAutoApply");
    const auto unfolder = options::block_rows(COptionsUnfolder::Rows());
    ASSERT_EQ(unfolder.size(), 17u);
    int designer_keys = 0;
    // Counts the rows by their own in_set_block() answer instead of calling block_rows, so for
    // this group the number is checked but not the order.
    for (const auto& row : COptionsDesigner::Rows())
        designer_keys += row.in_set_block() ? 1 : 0;
    EXPECT_EQ(designer_keys, 33);
}

}  // namespace
