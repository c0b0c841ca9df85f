// Values read from the profile are corrected on loading; savers and
// option-set blocks store values as given.

#include <cmath>

#include "options_test_support.h"

namespace {

// The key is also the name looked up in the page's row table, so a misspelt key fails the test
// instead of passing unnoticed.
struct StoredCase {
    const char* section;
    const char* key;
    const char* stored_text;
    double expected;  // numbers and flags as doubles
};

// Finds a loaded value by its profile names instead of by a C++ member, so that one table can
// cover three pages. The section picks the page, the key picks the row, and the row's member
// pointer picks the field. A missing row or a field that is not arithmetic gives NAN, which fails
// EXPECT_NEAR whatever value was expected.
double number_of(std::string_view section, std::string_view key)
{
    const auto read = [&](const auto& page) -> double {
        using Page = std::remove_cvref_t<decltype(page)>;
        const auto* row = options::find_row<Page>(Page::Rows(), key);
        EXPECT_NE(row, nullptr) << key;
        // EXPECT_NE records a failure but lets the function go on, so this return is what keeps a
        // null row from being used below.
        if (!row)
            return NAN;
        // The row holds a variant of pointers to members of different types. The visitor names
        // double as its result because std::visit needs one return type for all alternatives.
        return std::visit(
            [&](auto member) -> double {
                const auto& v = page.*member;
                using T = std::remove_cvref_t<decltype(v)>;
                if constexpr (std::is_arithmetic_v<T>)
                    return static_cast<double>(v);
                else
                    return NAN;
            },
            row->member);
    };
    if (section == "OptionsGeneral")
        return read(COptionsHolder::GetGeneral());
    if (section == "OptionsUnfolder")
        return read(COptionsHolder::GetUnfolder());
    // Any section other than the two above is read from the designer page, so rows for a further
    // section need their own branch first.
    return read(COptionsHolder::GetDesigner());
}

// Each row tries one correction, mostly at its edge. For m_dblSketchSnap, -2 loads as 2 because
// the sign is dropped, while 0 gives the millimetre default 1. Unreadable text counts as 0 and
// then meets the same correction: "broken" for m_dblFilletRadius ends at the lower bound 0.0001,
// not at its default 1. A rotation of 370 becomes 0 and not 10, since a full turn or more is reset
// instead of wrapped.
const StoredCase millimetre_cases[] = {
    {"OptionsDesigner", "m_intTextSize", "40", 25},
    {"OptionsDesigner", "m_intTextSize", "2", 5},
    {"OptionsDesigner", "m_intCoordSystemSize", "0", 1},
    {"OptionsDesigner", "m_intDimLineWidth", "9", 5},
    {"OptionsDesigner", "m_intGridLinesWidth", "-3", 1},
    {"OptionsDesigner", "m_dblSketchSnap", "-2", 2},
    {"OptionsDesigner", "m_dblSketchSnap", "0", 1},
    {"OptionsDesigner", "m_dblSketchGrid", "garbage", 5},
    {"OptionsDesigner", "m_dblArrowSize", "0", 3.5},
    {"OptionsDesigner", "m_dblArrowSize", "-3", 3},
    {"OptionsDesigner", "m_dblOffsetFromContour", "-7", 7},
    {"OptionsDesigner", "m_dblOffsetFromDimLine", "-0.5", -0.5},
    {"OptionsDesigner", "m_dblSketchConsLineAngle", "400", 360},
    {"OptionsDesigner", "m_dblSketchConsLineAngle", "-500", -360},
    {"OptionsDesigner", "m_dblSketchConsLineOffset", "0", 0.0001},
    {"OptionsDesigner", "m_dblFilletRadius", "0", 0.0001},
    {"OptionsDesigner", "m_dblFilletRadius", "broken", 0.0001},
    {"OptionsDesigner", "m_dblJoinCornerGap", "-1", 0},
    {"OptionsDesigner", "m_dblJoinCornerAngle", "-5", 0},
    {"OptionsDesigner", "m_dblCreateFlatLength", "-4", 0},
    {"OptionsDesigner", "m_dblPunchRotationDegrees", "360", 0},
    {"OptionsDesigner", "m_dblPunchRotationDegrees", "370", 0},
    {"OptionsDesigner", "m_dblPunchRotationDegrees", "-10", 0},
    {"OptionsDesigner", "m_dblPunchRotationDegrees", "359", 359},
    {"OptionsDesigner", "m_dblLouver2RotationDegrees", "720", 0},
    {"OptionsDesigner", "m_dblDimpleCircularAngleDegrees", "180", 179.9999},
    {"OptionsDesigner", "m_dblDimpleCircularAngleDegrees", "0", 0.0001},
    {"OptionsDesigner", "m_dblDimpleCircularHoleDiameter", "-1", 0},
    {"OptionsDesigner", "m_dblThicknessFactor", "0", 0.01},
    {"OptionsDesigner", "m_dblInnerFilletFactor", "0.001", 0.01},
    {"OptionsDesigner", "m_dblBallImprintPunchAngleDegrees", "-30", 0},
    {"OptionsDesigner", "m_dblPunchDiameter", "0", 0.0001},
    {"OptionsDesigner", "m_dblCounterSinkAngleDegrees", "0", 0.0001},
    {"OptionsDesigner", "m_blnGrid", "5", 1},
    {"OptionsUnfolder", "m_intDirSize", "0", 1},
    {"OptionsUnfolder", "m_intDirSize", "25", 10},
    {"OptionsUnfolder", "m_intNbPointsOnSpline", "2", 4},
    {"OptionsUnfolder", "m_intNbPointsOnCircle", "3", 4},
    {"OptionsUnfolder", "m_dblSplineCurveTol", "0", 1e-8},
    {"OptionsUnfolder", "m_dblSearchRadiusTol", "-1", 1e-8},
    {"OptionsUnfolder", "m_dblStructureAnalyzePlaneSurfaceNormalTol", "0", 1e-7},
    {"OptionsUnfolder", "m_dblStructureAnalyzeSplineSurfaceThicknessTol", "0", 1e-7},
    {"OptionsUnfolder", "m_dblDrawBendLinesIf", "0.00001", 0.0001},
    {"OptionsUnfolder", "m_dblUnfoldDefaultThickness", "-2", -2},
    {"OptionsUnfolder", "m_blnAutoTile", "5", 5},  // an int switch keeps what was stored
    {"OptionsUnfolder", "m_blnCheckSweepToSplineCurve", "5", 1},
    {"OptionsGeneral", "m_intLengthPrecision", "12", 12},  // clamped only when formatting
    // Slider positions outside their slider's range take the default.
    {"OptionsGeneral", "m_intViewSpeedSlider", "0", 10},
    {"OptionsGeneral", "m_intViewSpeedSlider", "500", 10},
    {"OptionsGeneral", "m_intViewSpeedSlider", "200", 200},
    {"OptionsGeneral", "m_intTransparency", "-1", 75},
    {"OptionsGeneral", "m_intTransparency", "100", 100},
    {"OptionsGeneral", "m_intPointSizeSlider", "21", 5},
    {"OptionsGeneral", "m_intLineSizeSlider", "0", 2},
    {"OptionsGeneral", "m_intSliderReferenceDimensionTextSize", "4", 14},
    {"OptionsGeneral", "m_blnTrailing", "7", 1},
    {"OptionsGeneral", "m_blnMaximizeViews", "7", 7},
};

TEST_F(OptionsTest, StoredValuesAreCorrectedOnLoading)
{
    // Each load must start from the defaults, not from what the row before left in memory. The
    // order of the table checks this: m_dblSketchSnap becomes 2 from "-2", and the next row
    // expects 1 from "0", which would stay 2 if the old value were kept.
    for (const auto& c : millimetre_cases) {
        profile().set_string(c.section, c.key, c.stored_text);
        COptionsHolder::LoadAll(false);
        EXPECT_NEAR(number_of(c.section, c.key), c.expected, 1e-12) << c.key << " stored as " << c.stored_text;
        // Taking the key out again keeps this row's text from being read by the loads of later
        // rows.
        profile().remove(c.section, c.key);
    }
}

// A zero under the positive correction falls back to the default of the units in force. That is
// 0.0625 in inches, where the millimetre table expects 1 for the same text.
TEST_F(OptionsTest, PositiveCorrectionKeepsTheInchDefault)
{
    profile().set_int("OptionsGeneral", "m_intUnitsType", options::units_inches);
    profile().set_string("OptionsDesigner", "m_dblSketchSnap", "0");
    // The units are set in memory as well as in the profile, so inches are already in force when
    // the load begins.
    COptionsHolder::GetGeneral().m_intUnitsType = options::units_inches;
    COptionsHolder::LoadAll(false);
    EXPECT_DOUBLE_EQ(COptionsHolder::GetDesigner().m_dblSketchSnap, 0.0625);
}

TEST_F(OptionsTest, ColoursAreReadFromTheirPackedText)
{
    // A colour is stored as the decimal text of a packed number, with red in the lowest byte and
    // blue in the third. This value therefore has red and blue at 255 and green at 0.
    profile().set_string("OptionsDesigner", "m_rgbGrid", std::to_string(0x00FF00FF));
    profile().set_string("OptionsUnfolder", "m_rgbDirMinus", "255");
    // Text that is not a number reads as 0, which unpacks to black.
    profile().set_string("OptionsGeneral", "m_rgbReferenceDimensionPointsColor", "not a number");
    COptionsHolder::LoadAll(false);
    const auto grid = COptionsHolder::GetDesigner().m_rgbGrid;
    EXPECT_NEAR(grid.red, 1.0, 1e-12);
    EXPECT_EQ(grid.green, 0.0);
    EXPECT_NEAR(grid.blue, 1.0, 1e-12);
    const auto minus = COptionsHolder::GetUnfolder().m_rgbDirMinus;
    EXPECT_NEAR(minus.red, 1.0, 1e-12);
    // Unpacked channels cannot be negative, so a zero sum means that both are zero.
    EXPECT_EQ(minus.green + minus.blue, 0.0);
    EXPECT_EQ(COptionsHolder::GetGeneral().m_rgbReferenceDimensionPointsColor, options::rgb(0, 0, 0));
}

// Each setter writes its own key, so stored() sees the value without a SaveAll. The 370 degrees
// stay in the text here, although loading that same text gives 0.
TEST_F(OptionsTest, SaversWriteAtOnceWithoutCorrection)
{
    auto& designer = COptionsHolder::GetDesigner();
    designer.SetSnap(false);
    designer.SetPunchRotationDegrees(370.0);
    designer.SetDimpleObroundInsertionCenter(7);
    designer.SetCreateFlatLength(12.5);
    EXPECT_EQ(stored("OptionsDesigner", "m_blnSnap"), "0");
    EXPECT_EQ(stored("OptionsDesigner", "m_dblPunchRotationDegrees"), "370.0000000000000000");
    EXPECT_EQ(stored("OptionsDesigner", "m_intDimpleObroundInsertionCenter"), "7");
    EXPECT_EQ(stored("OptionsDesigner", "m_dblCreateFlatLength"), "12.5000000000000000");

    COptionsHolder::GetGeneral().SetBendToolsDieRadius(0.8);
    COptionsHolder::GetGeneral().SetStrBendToolsUser3("ab");
    EXPECT_EQ(stored("OptionsGeneral", "m_dblBendToolsDieRadius"), "0.8000000000000000");
    EXPECT_EQ(stored("OptionsGeneral", "m_strBendToolsUser3"), "ab");
    COptionsHolder::GetUnfolder().SetLastOpenedFileFormat("CATIA");
    EXPECT_EQ(stored("OptionsUnfolder", "m_lastOpenedFileFormat"), "CATIA");

    // The saver-only value survives a save and a reload.
    COptionsHolder::SaveAll();
    // The designer reference was taken before this load and is read after it, so the load has to
    // refill the existing object and not replace it.
    COptionsHolder::LoadAll(false);
    EXPECT_EQ(designer.m_intDimpleObroundInsertionCenter, 7);
}

// Loading with true gives defaults without reading the profile, so the stored radius 2.5 is passed
// over for 1.0. The sketch tool version is the exception and still comes from the profile.
TEST_F(OptionsTest, ToolVersionSurvivesADefaultsOnlyLoad)
{
    profile().set_int("OptionsDesigner", "m_intCreateSketchToolVersion", 3);
    profile().set_string("OptionsDesigner", "m_dblFilletRadius", "2.5");
    COptionsHolder::LoadAll(true);
    EXPECT_EQ(COptionsHolder::GetDesigner().m_intCreateSketchToolVersion, 3);
    EXPECT_DOUBLE_EQ(COptionsHolder::GetDesigner().m_dblFilletRadius, 1.0);
}

TEST_F(OptionsTest, ReadOnlyValuesAreNeverWritten)
{
    profile().set_string("OptionsDesigner", "m_dblThicknessFactor", "0.5");
    COptionsHolder::LoadAll(false);
    COptionsHolder::SaveAll();
    EXPECT_DOUBLE_EQ(COptionsHolder::GetDesigner().m_dblThicknessFactor, 0.5);
    // A saved double is written with sixteen decimals, so finding the short text 0.5 shows that
    // SaveAll left this key alone.
    EXPECT_EQ(stored("OptionsDesigner", "m_dblThicknessFactor"), "0.5");
    EXPECT_FALSE(stored("OptionsDesigner", "m_dblInnerFilletFactor").has_value());
    // SetLastOpenedFileFormat writes this key; SaveAll leaves it out.
    EXPECT_FALSE(stored("OptionsUnfolder", "m_lastOpenedFileFormat").has_value());
}

// Here a correction does happen on saving: a gap of -1 set directly in memory reaches the profile
// as 0.
TEST_F(OptionsTest, JoinCornerGapIsSavedAsZeroWhenNotPositive)
{
    COptionsHolder::LoadAll(true);
    COptionsHolder::GetDesigner().m_dblJoinCornerGap = -1.0;
    COptionsHolder::GetDesigner().SaveSettings();
    EXPECT_EQ(stored("OptionsDesigner", "m_dblJoinCornerGap"), "0.0000000000000000");
}

}  // namespace
