// The flange settings without a window: defaults per unit system, what the
// profile keeps and refuses, the values the tool reads, the align set-back,
// the rules that enable Apply, and the flat length that Apply builds.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include "dialogs/create_flange/create_flange_settings.h"
#include "flange_plate.h"
#include "model/objects/bend_info_attribs.h"
#include "model/objects/flat_object.h"
#include "model/operations/create_operations.h"
#include "options/options_holder.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/point.h"
#include "sketch/offset_line_bend_xy.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "tool_harness.h"
#include "tools/flange_creation.h"

namespace {

using dialogs::CreateFlangeSettings;

// googletest builds a new fixture for each test, so the profile and the recorder start afresh and
// no test reads what another one saved.
struct SettingsTest : ::testing::Test {
    services::ScopedTestProfile profile;
    services::ScopedMessageRecorder messages;
};

TEST_F(SettingsTest, WithoutStoredValuesTheMillimetreDefaultsHold)
{
    CreateFlangeSettings s;
    s.LoadSettings(false);
    EXPECT_DOUBLE_EQ(s.GetBendAngleDegrees(), 90.0);
    // stored() gives the raw field as it is kept in the profile, while the getters give the value
    // after the rules for the current method are applied; the tests below use both.
    EXPECT_EQ(s.stored().m_intPositionMethod, CreateFlangeSettings::two_distances);
    EXPECT_DOUBLE_EQ(s.distance1(), 0.0);
    EXPECT_DOUBLE_EQ(s.distance2(), 0.0);
    EXPECT_EQ(s.GetFlangeMethod(), CreateFlangeSettings::along);
    EXPECT_DOUBLE_EQ(s.GetFlatLength(), 10.0);
    EXPECT_EQ(s.GetAlignMethod(), CreateFlangeSettings::align_outside);
    EXPECT_EQ(s.GetReliefMethod(), CreateFlangeSettings::relief_none);
    EXPECT_EQ(s.GetSketchType(), 0);
    EXPECT_DOUBLE_EQ(s.stored().m_dblAlignDistance, 1.0);
}

TEST_F(SettingsTest, InInchesTheAlignDistanceWidthsAndLengthsAreTheInchDefaults)
{
    COptionsHolder::Create();
    // The units must be set before LoadSettings, which picks its defaults by them.
    COptionsHolder::GetGeneral().m_intUnitsType = options::units_inches;
    CreateFlangeSettings s;
    s.LoadSettings(false);
    // Changing the method also changes the first distance: "Width" brings its own default, 0.875
    // inch, into distance1.
    s.set_position_method(CreateFlangeSettings::width_only);
    // The options are gone before the checks, so the values compared below are those that s holds
    // itself.
    COptionsHolder::Destroy();
    EXPECT_DOUBLE_EQ(s.stored().m_dblAlignDistance, 0.0625);
    EXPECT_DOUBLE_EQ(s.distance1(), 0.875);
    EXPECT_DOUBLE_EQ(s.GetFlatLength(), 0.875);
    EXPECT_DOUBLE_EQ(s.stored().m_dblFlangeLengthSnap, 0.0625);
}

// Saved values come back; a NaN, a step of no size and a method out of
// range read as their defaults; the user-defined origin is never read.
TEST_F(SettingsTest, SavedValuesComeBackAndUnusableOnesReadAsDefaults)
{
    {
        // The writer lives in its own block, so the later checks can only see what went through
        // the profile.
        CreateFlangeSettings s;
        s.stored().m_dblBendAngleDegrees = 45.0;
        s.set_flange_method(CreateFlangeSettings::vertical);
        s.set_flat_length(25.0);
        s.stored().m_intReliefMethod = CreateFlangeSettings::relief_rectangular;
        s.set_user_origin(true);
        s.SaveSettings();
    }
    auto& p = services::SettingsProfile::current();
    // The user-defined origin is written as 3, yet the reader below does not come back with it:
    // its point was picked on a body and is not among the saved values checked here.
    EXPECT_EQ(p.get_int(CreateFlangeSettings::section, "m_intFlangeOriginPlacementType", 0), 3);
    // The number is kept as text with sixteen decimals and a point.
    EXPECT_EQ(p.raw_text(CreateFlangeSettings::section, "m_dblBendAngleDegrees").value_or(""),
              "45.0000000000000000");
    // Only these three entries are spoiled. The angle, the flange method and the relief keep their
    // saved values, which shows that one unusable entry does not discard the others.
    p.set_string(CreateFlangeSettings::section, "m_dblAlignDistance", "nan");
    p.set_double(CreateFlangeSettings::section, "m_dblFlangeLengthSnap", 1e-9);
    p.set_int(CreateFlangeSettings::section, "m_intFlangeAlignMethod", 7);
    CreateFlangeSettings read;
    read.LoadSettings(false);
    EXPECT_DOUBLE_EQ(read.GetBendAngleDegrees(), 45.0);
    EXPECT_EQ(read.GetFlangeMethod(), CreateFlangeSettings::vertical);
    EXPECT_EQ(read.GetReliefMethod(), CreateFlangeSettings::relief_rectangular);
    EXPECT_FALSE(read.IsUserOrigin());
    EXPECT_DOUBLE_EQ(read.stored().m_dblAlignDistance, 1.0);
    // The millimetre default replaces the step of 1e-9, with which a spin would seem not to move
    // at all.
    EXPECT_DOUBLE_EQ(read.stored().m_dblFlangeLengthSnap, 1.0);
    EXPECT_EQ(read.GetAlignMethod(), CreateFlangeSettings::align_outside);
}

TEST_F(SettingsTest, TheUnitSwitchWritesTheDefaultsOfTheNewUnitsAndClearsThePosition)
{
    {
        // An angle other than the default is saved first, so that the 90 found after the switch
        // must come from the reset.
        CreateFlangeSettings s;
        s.stored().m_dblBendAngleDegrees = 30.0;
        s.SaveSettings();
    }
    services::save_dialog_position(CreateFlangeSettings::position_name, {10, 20});
    dialogs::register_create_flange_settings_reset();
    COptionsHolder::Create();
    // The new units have to be in force before the reset runs, since it writes the defaults of the
    // units it finds.
    COptionsHolder::GetGeneral().m_intUnitsType = options::units_inches;
    options::reset_resettable_dialogs();
    COptionsHolder::Destroy();
    dialogs::register_create_flange_settings_reset(true);
    auto& p = services::SettingsProfile::current();
    // The fallback passed here is 0, so reading 90 proves that the reset wrote the default and did
    // not just remove the old entry. The same holds for the length below.
    EXPECT_DOUBLE_EQ(p.get_double(CreateFlangeSettings::section, "m_dblBendAngleDegrees", 0.0), 90.0);
    EXPECT_DOUBLE_EQ(p.get_double(CreateFlangeSettings::section, "m_dblFlatLengthAlongMiddle", 0.0), 0.875);
    EXPECT_FALSE(services::load_dialog_position(CreateFlangeSettings::position_name).stored());
}

// One row of the table: the position method and the swap box as input, then the mode and the two
// values that the getters must give.
struct ModeCase {
    int method;
    bool flip;
    int mode;
    double first, second;
};

class PositionReads : public SettingsTest, public ::testing::WithParamInterface<ModeCase> {};

// With fields 20 and 60: the swap box exchanges the two for the distance
// methods; "Width" has no second value.
TEST_P(PositionReads, ModeAndValuesFollowTheMethodAndSwap)
{
    CreateFlangeSettings s;
    // The method comes before the distances because a change of method can replace them, as
    // "Width" does with its default.
    s.set_position_method(GetParam().method);
    s.set_distance1(20.0);
    s.set_distance2(60.0);
    s.stored().m_blnPositionFlip = GetParam().flip;
    EXPECT_EQ(s.GetPositionMode(), GetParam().mode);
    EXPECT_DOUBLE_EQ(s.GetPositionFirst(), GetParam().first);
    EXPECT_DOUBLE_EQ(s.GetPositionSecond(), GetParam().second);
}

// Swapping method 0 gives 60 and 20 and also turns mode 0 into mode 2. Method 2 exchanges the
// values but stays mode 3, and method 1 ignores the swap: mode 1 with 20 and 0 either way.
INSTANTIATE_TEST_SUITE_P(Methods, PositionReads,
                         ::testing::Values(ModeCase{0, false, 0, 20, 60}, ModeCase{0, true, 2, 60, 20},
                                           ModeCase{1, false, 1, 20, 0}, ModeCase{1, true, 1, 20, 0},
                                           ModeCase{2, false, 3, 20, 60}, ModeCase{2, true, 3, 60, 20}));

// The stored gap and depth survive while no relief is chosen; just the getters answer 0. Choosing
// a relief therefore brings back 3 and 4 without setting them again.
TEST_F(SettingsTest, TheReliefGapAndDepthAreNothingWithoutARelief)
{
    CreateFlangeSettings s;
    s.stored().m_dblReliefGap = 3.0;
    s.stored().m_dblReliefDepth = 4.0;
    EXPECT_DOUBLE_EQ(s.GetReliefGap(), 0.0);
    EXPECT_DOUBLE_EQ(s.GetReliefDepth(), 0.0);
    s.stored().m_intReliefMethod = CreateFlangeSettings::relief_circular;
    EXPECT_DOUBLE_EQ(s.GetReliefGap(), 3.0);
    EXPECT_DOUBLE_EQ(s.GetReliefDepth(), 4.0);
}

// The settings on the long edge of the 100 x 50 x 2 plate (inner radius 2).
class EdgeSettings : public ::testing::Test {
protected:
    // The plate is built under the harness's root, so harness has to stay declared above plate:
    // members are initialised in the order of their declaration.
    EdgeSettings() : plate(flange_test::make_plate(harness.root())) {}

    // The solid's edge along the plate's top side on the face at z.
    EDGE* top_edge(double z) const
    {
        ENTITY_LIST edges;
        EXPECT_TRUE(api_get_edges(plate.flat()->get_Body3D(), edges).ok());
        for (ENTITY* e : edges) {
            auto* edge = static_cast<EDGE*>(e);
            const SPAposition m = edge->mid_pos();
            // The top side runs from x = 0 to 100 at y = 50, so its middle is (50, 50). The z
            // value tells the edges of the two faces apart, which share that middle otherwise.
            if (std::fabs(m.x() - 50.0) < 1e-9 && std::fabs(m.y() - 50.0) < 1e-9 && std::fabs(m.z() - z) < 1e-9)
                return edge;
        }
        // ADD_FAILURE does not end the test, so the caller goes on with a null edge.
        ADD_FAILURE() << "no top edge at z = " << z;
        return nullptr;
    }

    tool_harness::ToolHarness harness;
    flange_test::Plate plate;
    CreateFlangeSettings settings;
};

// SetEdge reads length, thickness and radius from the part that the edge belongs to; the values
// here are those of the plate.
TEST_F(EdgeSettings, ThePickedEdgeGivesThePartsValuesAndTheReliefSizes)
{
    settings.SetEdge(top_edge(0.0));
    EXPECT_DOUBLE_EQ(settings.GetEdgeLength(), 100.0);
    EXPECT_DOUBLE_EQ(settings.GetThickness(), 2.0);
    EXPECT_DOUBLE_EQ(settings.GetInnerRadius(), 2.0);
    EXPECT_FALSE(settings.is_edge_on_bend());
    EXPECT_FALSE(settings.is_relief_required());
    // The gap and depth follow the thickness by default.
    EXPECT_DOUBLE_EQ(settings.stored().m_dblReliefGap, 2.0);
    EXPECT_DOUBLE_EQ(settings.stored().m_dblReliefDepth, 2.0);
    EXPECT_TRUE(settings.IsApplyEnabled());
}

// "Outside" with r + t = 4: below a quarter turn b sin a - b (1 - cos a) /
// tan a, from a quarter turn on b, none for no angle.
TEST_F(EdgeSettings, TheOutsideSetBackFollowsTheAngle)
{
    settings.SetEdge(top_edge(0.0));
    settings.stored().m_dblBendAngleDegrees = 60.0;
    // With b = 4 at 60 degrees: 4 sin 60 = 3.464, less 4 (1 - 0.5) / tan 60 = 1.155, leaves 2.309.
    // That is 4 tan 30, the shorter form used here.
    EXPECT_NEAR(settings.GetAlignOffset(), 4.0 * std::tan(std::numbers::pi / 6.0), 1e-12);
    settings.stored().m_dblBendAngleDegrees = 120.0;
    // Beyond a quarter turn the set-back stays at b = 4, where the tangent form would go on
    // growing: 4 tan 60 is already 6.928.
    EXPECT_DOUBLE_EQ(settings.GetAlignOffset(), 4.0);
    settings.stored().m_dblBendAngleDegrees = 0.0;
    EXPECT_DOUBLE_EQ(settings.GetAlignOffset(), 0.0);
    settings.stored().m_intFlangeAlignMethod = CreateFlangeSettings::align_inside;
    settings.stored().m_dblBendAngleDegrees = 90.0;
    // "Inside" gives half of the 4 that "Outside" has at this angle. Radius and thickness are both
    // 2 on this plate, so the number alone does not tell which of them it comes from.
    EXPECT_DOUBLE_EQ(settings.GetAlignOffset(), 2.0);
    settings.stored().m_intFlangeAlignMethod = CreateFlangeSettings::align_zero;
    EXPECT_DOUBLE_EQ(settings.GetAlignOffset(), 0.0);
}

struct ValidityCase {
    // Becomes the last part of the test's name, so it has to be unique and may hold only letters,
    // digits and underscores: 69.9 is written "69_9".
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything; a case works
    // on the settings it is given.
    void (*set)(CreateFlangeSettings&);
    bool apply;
};

class ApplyRules : public EdgeSettings, public ::testing::WithParamInterface<ValidityCase> {};

TEST_P(ApplyRules, ApplyIsEnabledOnlyForValuesThatBuild)
{
    // The edge goes in first, which gives the defaults that the "Defaults" case shows to be
    // accepted. Whatever a case then changes is what turns Apply off.
    settings.SetEdge(top_edge(0.0));
    GetParam().set(settings);
    EXPECT_EQ(settings.IsApplyEnabled(), GetParam().apply);
}

// On the 100 edge, distances of 30 and 70 leave no width and are refused, while 30 and 69.9 leave
// 0.1 and pass. A length of 3 is refused because the bend alone takes r + t = 4 of it at 90
// degrees. "Horizontal" has no extent at 90 degrees to measure, but "Vertical" has.
INSTANTIATE_TEST_SUITE_P(
    Values, ApplyRules,
    ::testing::Values(
        ValidityCase{"Defaults", [](CreateFlangeSettings&) {}, true},
        // "2 Distances" on the 100 edge with distance 2 = 30.
        ValidityCase{"Distance1At70", [](CreateFlangeSettings& s) { s.set_distance2(30.0), s.set_distance1(70.0); },
                     false},
        ValidityCase{"Distance1At69_9",
                     [](CreateFlangeSettings& s) { s.set_distance2(30.0), s.set_distance1(69.9); }, true},
        ValidityCase{"HorizontalAt90", [](CreateFlangeSettings& s) { s.set_flange_method(0); }, false},
        ValidityCase{"VerticalAt90", [](CreateFlangeSettings& s) { s.set_flange_method(1); }, true},
        ValidityCase{"NoAngle", [](CreateFlangeSettings& s) { s.stored().m_dblBendAngleDegrees = 0.0; }, false},
        ValidityCase{"AngleNaN",
                     [](CreateFlangeSettings& s) {
                         // Every ordered comparison with NaN is false, so a check that only looks
                         // for values outside the range would let it through.
                         s.stored().m_dblBendAngleDegrees = std::numeric_limits<double>::quiet_NaN();
                     },
                     false},
        ValidityCase{"LengthWithinTheBend", [](CreateFlangeSettings& s) { s.set_flat_length(3.0); }, false},
        ValidityCase{"WidthZero",
                     [](CreateFlangeSettings& s) { s.set_position_method(1), s.set_distance1(0.0); }, false},
        ValidityCase{"UserOriginNotPicked", [](CreateFlangeSettings& s) { s.set_user_origin(true); }, false},
        ValidityCase{"AlignDistanceZero",
                     [](CreateFlangeSettings& s) {
                         // With this align method the set-back is the typed distance, and 0 is
                         // refused, although "Zero" is a valid align method of its own.
                         s.stored().m_intFlangeAlignMethod = 2;
                         s.stored().m_dblAlignDistance = 0.0;
                     },
                     false}),
    [](const ::testing::TestParamInfo<ValidityCase>& info) { return std::string(info.param.name); });

// Press-brake tooling on the part: die width 12. The inner radius is the
// tooling's for the angle and follows a new angle; "Rec. min" is where the
// die's shoulder meets the flange, measured as the length is: "Along" from
// the outer face's virtual sharp, r + t + 6 / cos 45 at 90 degrees.
TEST_F(EdgeSettings, WithToolingTheRadiusFollowsTheAngleAndTheRecommendedMinimumIsKnown)
{
    // Without an edge the settings know no part, and so no tooling either. The answer is an empty
    // optional, not 0.
    EXPECT_FALSE(settings.GetRecommendedMinimum());
    bendinfo_designer* tooling = nullptr;
    ASSERT_TRUE(api_qvl_create_bendinfo_designer(plate.part, &tooling).ok());
    tooling->set_DieWidth(12.0);
    tooling->set_DieRadius(1.5);
    // The tooling takes angles in radians, whereas the settings work in degrees; the lambda below
    // converts for the same reason.
    tooling->set_DieAngle(std::numbers::pi / 2.0);
    tooling->set_PunchRadius(0.8);
    // Asks the tooling directly for the plate's thickness of 2 and the part's material, so the
    // settings are compared with the source and not with a copied number. r starts at -1, which no
    // radius can be.
    const auto tooling_radius = [&](double degrees) {
        double r = -1.0;
        EXPECT_TRUE(
            tooling->get_InnerRadius(degrees * std::numbers::pi / 180.0, 2.0, plate.part->get_MaterialName(), r));
        return r;
    };
    EXPECT_FALSE(settings.GetRecommendedMinimum());  // no edge yet
    // The edge leads to the part and its tooling, so from here on the radius is the tooling's and
    // no longer the 2 that the plate has by itself.
    settings.SetEdge(top_edge(0.0));
    EXPECT_EQ(settings.part_tooling(), tooling);
    const double r90 = tooling_radius(90.0);
    EXPECT_DOUBLE_EQ(settings.GetInnerRadius(), r90);
    const std::optional<double> recommended = settings.GetRecommendedMinimum();
    ASSERT_TRUE(recommended);
    // 6 is half the die width of 12, and 6 / cos 45 = 6 sqrt 2, about 8.485. The radius is the
    // tooling's for 90 degrees and 2 is the thickness.
    EXPECT_NEAR(*recommended, r90 + 2.0 + 6.0 * std::sqrt(2.0), 1e-9);
    settings.set_bend_angle(60.0);
    // The radius must be the one for 60 degrees and not the value found for 90 when the edge was
    // set.
    EXPECT_DOUBLE_EQ(settings.GetInnerRadius(), tooling_radius(60.0));
    // A half turn and more has no die to measure to.
    settings.set_bend_angle(180.0);
    EXPECT_FALSE(settings.GetRecommendedMinimum());
}

TEST_F(EdgeSettings, WithoutToolingThePartsRadiusHoldsForEveryAngle)
{
    settings.SetEdge(top_edge(0.0));
    settings.set_bend_angle(45.0);
    EXPECT_DOUBLE_EQ(settings.GetInnerRadius(), 2.0);
    EXPECT_FALSE(settings.GetRecommendedMinimum());
}

// A user origin 50 behind the edge in the flat's plane, "Horizontal" 60 at
// 60 degrees, to the lower face: the flat beyond the bend is
// (60 - 50 - 4 sin 60) / cos 60 = 20 - 8 sin 60, and the build makes it so
// with align "Zero" (no relief sets the edge back; the settings' measure
// does not take a set-back into account).
TEST_F(EdgeSettings, AUserOriginMeasuresTheLengthAsTheBuildDoes)
{
    // The order follows the user's: edge, angle, method, origin, length. The method comes before
    // the length because switching it can replace the length.
    settings.SetEdge(top_edge(0.0));
    settings.set_bend_angle(60.0);
    settings.set_flange_method(CreateFlangeSettings::horizontal);
    settings.set_user_origin(true);
    settings.set_flat_length(60.0);
    // Choosing the user origin is not enough: until SetUserOrigin names a point there is nothing
    // to measure from, and Apply stays off.
    EXPECT_FALSE(settings.IsApplyEnabled());
    ENTITY_LIST vertices;
    ASSERT_TRUE(api_get_vertices(plate.flat()->get_Body3D(), vertices).ok());
    VERTEX* corner = nullptr;
    // The corner is found by its place, on the face at z = 0. It lies at y = 0 and the edge at y =
    // 50, which makes the 50 between origin and edge.
    for (ENTITY* v : vertices)
        if ((static_cast<VERTEX*>(v)->geometry()->coords() - SPAposition(0.0, 0.0, 0.0)).len() < 1e-9)
            corner = static_cast<VERTEX*>(v);
    ASSERT_NE(corner, nullptr);
    settings.SetUserOrigin(corner, SPAposition(0.0, 0.0, 0.0), SPAposition(-50.0, 0.0, 0.0), true);
    ASSERT_TRUE(settings.IsApplyEnabled());
    // The bend's share is 4 sin 60 = 3.464, so (60 - 50 - 3.464) / 0.5 gives about 13.07, the same
    // as 20 - 8 sin 60.
    const double expected = 20.0 - 8.0 * std::sin(std::numbers::pi / 3.0);
    EXPECT_NEAR(settings.GetResultFlatLength(), expected, 1e-9);

    // The request repeats the settings by hand. The angle, method, length and origin must match
    // those above, or the two results measure different flanges.
    flange_creation::Request request;
    ASSERT_TRUE(flange_creation::request_edge(settings.GetEdge(), request));
    request.angle_degrees = 60.0;
    request.align_method = flange_creation::align_zero;
    request.length_method = CreateFlangeSettings::horizontal;
    request.flat_length = 60.0;
    request.origin_kind = flange_creation::user_origin_kind;
    request.origin = corner;
    request.origin_position = SPAposition(0.0, 0.0, 0.0);
    const flange_creation::Result made = flange_creation::apply(request);
    ASSERT_TRUE(made.ok) << made.why;
    EXPECT_NEAR(made.flat_side, expected, 1e-9);
    // Besides having the right length, the sketch line must keep a reference to its source.
    ASSERT_NE(made.length_line->get_SourceReference(), nullptr);
}

TEST_F(EdgeSettings, WithoutAnEdgeApplyIsDisabled) { EXPECT_FALSE(settings.IsApplyEnabled()); }

// A length remembered per method only while it is accepted.
TEST_F(EdgeSettings, SwitchingTheMethodBackRestoresTheLastAcceptedLength)
{
    // Each method keeps its own last accepted length. 30 is accepted for "Along" and comes back
    // after the detour; 1 lies within the bend, is not remembered, and so 30 comes back once more.
    settings.SetEdge(top_edge(0.0));
    settings.set_flat_length(30.0);
    settings.set_flange_method(CreateFlangeSettings::horizontal);
    settings.set_flange_method(CreateFlangeSettings::along);
    EXPECT_DOUBLE_EQ(settings.GetFlatLength(), 30.0);
    settings.set_flat_length(1.0);  // within the bend: refused
    settings.set_flange_method(CreateFlangeSettings::horizontal);
    settings.set_flange_method(CreateFlangeSettings::along);
    EXPECT_DOUBLE_EQ(settings.GetFlatLength(), 30.0);
}

// The length the preview shows is the one Apply builds, for each method
// and reference face.
struct LengthCase {
    // The method, the reference faces the length is measured from and to, and the bend angle in
    // degrees.
    int method;
    int origin_type;
    int target_type;
    double angle;
};

class ResultLength : public EdgeSettings, public ::testing::WithParamInterface<LengthCase> {};

// Compares two separate calculations: what the settings predict from the typed values, and the
// side measured on the flat that was really built.
TEST_P(ResultLength, IsTheSideOfTheBuiltFlat)
{
    settings.SetEdge(top_edge(0.0));
    // The angle is set before the method, so that a "Horizontal" case is never left at the default
    // 90 degrees, where it has no length to measure.
    settings.stored().m_dblBendAngleDegrees = GetParam().angle;
    settings.set_flange_method(GetParam().method);
    settings.stored().m_intFlangeOriginType = GetParam().origin_type;
    settings.stored().m_intFlangeTargetType = GetParam().target_type;
    // The length goes in last because a change of method brings back that method's own length.
    settings.set_flat_length(30.0);
    ASSERT_TRUE(settings.IsApplyEnabled());
    flange_creation::Request request;
    // Fills in what the edge determines; the values typed in the dialog are added below.
    ASSERT_TRUE(flange_creation::request_edge(settings.GetEdge(), request));
    request.angle_degrees = settings.GetBendAngleDegrees();
    request.length_method = settings.GetFlangeMethod();
    request.base_reference = settings.GetFlangeOriginType();
    request.end_reference = settings.GetFlangeTargetType();
    // This is the length as typed, 30, and not the predicted one, so the build has to work out the
    // flat's side on its own.
    request.flat_length = settings.GetFlatLength();
    const flange_creation::Result made = flange_creation::apply(request);
    ASSERT_TRUE(made.ok) << made.why;
    // Both sides come from trigonometry in floating point, hence a tolerance and not an exact
    // comparison.
    EXPECT_NEAR(settings.GetResultFlatLength(), made.flat_side, 1e-9);
}

// Method 0 appears only at 60 degrees because 90 is refused for it. The other rows mix the
// reference faces at 90 and add angles on both sides of a quarter turn, where the set-back rule
// changes.
INSTANTIATE_TEST_SUITE_P(Methods, ResultLength,
                         ::testing::Values(LengthCase{2, 1, 1, 90.0}, LengthCase{2, 0, 0, 90.0},
                                           LengthCase{1, 1, 1, 90.0}, LengthCase{1, 0, 1, 90.0},
                                           LengthCase{1, 1, 0, 90.0}, LengthCase{0, 1, 1, 60.0},
                                           LengthCase{2, 1, 1, 45.0}, LengthCase{2, 1, 1, 135.0},
                                           LengthCase{0, 1, 0, 60.0}, LengthCase{0, 0, 1, 60.0},
                                           LengthCase{1, 0, 0, 45.0}));

}  // namespace
