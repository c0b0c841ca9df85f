// The older three-body flange: its setters' rules, the outline of its
// bodies, the volume it adds to a plate (a bend zone of radius r and angle
// 90 and a second flat of length L on a 100 long edge add
// 100 t ((r + t/2) pi/2 + L)) through edits, a thickness change and a
// reopen, and its record read back exactly.

#include "old_flange_test_support.h"
#include "body_extent.h"
#include "flange_closed_form.h"
#include "model/history/history_manager.h"
#include "platform/services/neighbour_slot.h"
#include "model/root/model_file.h"
#include "options/options_holder.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "model_test_support.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {

namespace fo = flange_outline;
using old_flange_test::OldFlangedPlate;

constexpr double part_thickness = 2.0;
constexpr double part_radius = 3.0;

// ---- the rules, without a part ---------------------------------------------

struct WidthCase {
    double stored;
    double value;
    double expected;
};

TEST(OldFlangeRules, WidthIsAWholeNumberOfAtLeastOneWithTheStoredSign)
{
    const WidthCase cases[] = {{4.0, 3.4, 3.0}, {4.0, 0.2, 1.0}, {4.0, -7.0, 1.0}, {4.0, 2.5, 3.0},
                               {-4.0, -3.6, -4.0}, {-4.0, 5.0, -1.0}, {-4.0, -2.5, -3.0}};
    for (const WidthCase& c : cases)
        EXPECT_EQ(fo::rule_flat1_width(c.stored, c.value), c.expected) << c.stored << " " << c.value;
}

TEST(OldFlangeRules, LengthAndAngleKeepTheirLimits)
{
    EXPECT_EQ(fo::rule_flat2_length(20.0, 0.3), 1.0);
    EXPECT_EQ(fo::rule_flat2_length(20.0, 30.0), 30.0);
    EXPECT_EQ(fo::rule_flat2_length(-20.0, 0.3), -1.0);
    EXPECT_EQ(fo::rule_angle(300.0), 270.0);
    EXPECT_EQ(fo::rule_angle(0.0), 1.0);
    EXPECT_EQ(fo::rule_angle(45.0), 45.0);
}

TEST(OldFlangeRules, ValuesReadFromAFileOutsideTheLimitsReadAsTheLimits)
{
    fo::Values v;
    v.flat1_width = 0.4;
    v.flat2_length = -0.2;
    v.angle = 400.0;
    fo::limit_read_values(v);
    EXPECT_EQ(v.flat1_width, 1.0);
    EXPECT_EQ(v.flat2_length, -1.0);
    EXPECT_EQ(v.angle, 270.0);
}

TEST(OldFlangeRules, CornersOfABodyInItsOwnFrame)
{
    // 45 degree start side: corner 1 lies w further back than the near side.
    const auto c = fo::object_corners(100.0, 2.0, 3.0, 8.0, 0.7853981633974483, 0.0, true);
    EXPECT_NEAR(c[0].y(), -2.0, 1e-12);
    EXPECT_NEAR(c[1].x(), 8.0, 1e-12);
    EXPECT_NEAR(c[1].y(), -2.0 - 8.0, 1e-12);
    EXPECT_NEAR(c[2].y(), 103.0, 1e-12);
    EXPECT_NEAR(c[3].y(), 103.0, 1e-12);
    // Distances are taken as they are.
    const auto d = fo::object_corners(100.0, 0.0, 0.0, 8.0, 1.5, 2.5, false);
    EXPECT_NEAR(d[1].y(), -1.5, 1e-12);
    EXPECT_NEAR(d[2].y(), 102.5, 1e-12);
}

TEST(OldFlangeRules, ASideAngleOfARightAngleStaysFinite)
{
    const double quarter = std::numbers::pi / 2.0;
    const double limit = std::tan(fo::max_side_angle_degrees * fo::radians_per_degree);
    EXPECT_NEAR(fo::side_offset(quarter, true, 10.0), 10.0 * limit, 1e-6);
    EXPECT_NEAR(fo::side_offset(-quarter, true, 10.0), -10.0 * limit, 1e-6);
    const auto c = fo::object_corners(100.0, 0.0, 0.0, 10.0, quarter, quarter, true);
    for (const SPAposition& p : c)
        EXPECT_TRUE(std::isfinite(p.y()));
    EXPECT_NEAR(c[2].y(), 100.0 + 10.0 * limit, 1e-6);
}

TEST(OldFlangeRules, FollowingTheBendTheSecondFlatsSidesAreReadAsTheBendsMode)
{
    fo::Values v;
    v.flat2_side_mode = fo::flat2_follows_bend;
    v.bend_side_mode = 0;
    EXPECT_FALSE(fo::flat2_sides_are_angles(v)) << "copies of distances are distances";
    v.bend_side_mode = 1;
    EXPECT_TRUE(fo::flat2_sides_are_angles(v));
    v.flat2_side_mode = 2;
    v.bend_side_mode = 0;
    EXPECT_TRUE(fo::flat2_sides_are_angles(v));
    v.flat2_side_mode = 0;
    EXPECT_FALSE(fo::flat2_sides_are_angles(v));
}

TEST(OldFlangeRules, TheModelOutlineOfANinetyDegreeBendAndASecondFlat)
{
    fo::EdgeFrame frame;
    ASSERT_TRUE(fo::edge_frame({100, 60, 0}, {0, 60, 0}, 2.0, SPAtransf(), false, frame));
    fo::Values v;
    v.flat2 = true;
    v.flat2_length = 20.0;
    const fo::Outline o = fo::outline(v, frame, 2.0, 3.0, 7.0);
    // Inner face (top, z = 0): the bend ends r across and r up; the
    // second flat rises 20 from there.
    EXPECT_NEAR(o.bend_end_inner.start.y(), 63.0, 1e-9);
    EXPECT_NEAR(o.bend_end_inner.start.z(), 3.0, 1e-9);
    EXPECT_NEAR(o.bend_end_outer.start.y(), 65.0, 1e-9);
    EXPECT_NEAR(o.flat2_far_b.start.z(), 23.0, 1e-9);
    EXPECT_NEAR(o.flat2_far_b.start.x(), 100.0, 1e-9);
    // The flat pattern: the zone 7 wide, the second flat 20 beyond.
    EXPECT_NEAR(o.bend_2d[1].y(), 67.0, 1e-9);
    EXPECT_NEAR(o.flat2_2d[2].y(), 87.0, 1e-9);
    // Flipped, the bend turns down from the bottom face.
    ASSERT_TRUE(fo::edge_frame({100, 60, 0}, {0, 60, 0}, 2.0, SPAtransf(), true, frame));
    const fo::Outline down = fo::outline(v, frame, 2.0, 3.0, 7.0);
    EXPECT_NEAR(down.bend_end_inner.start.z(), -5.0, 1e-9);
    EXPECT_NEAR(down.flat2_far_b.start.z(), -25.0, 1e-9);
    EXPECT_NEAR(down.flat2_2d[2].y(), 87.0, 1e-9) << "the flat pattern does not turn with the bend";
}

// ---- the feature on a part -------------------------------------------------

class OldFlange : public ::testing::Test {
protected:
    void SetUp() override
    {
        register_feature_classes();
        COptionsHolder::Create();
        COptionsHolder::GetCompensation().m_intCompensationMethod = compensation_constant;
        COptionsHolder::GetCompensation().m_intConstantKFactor = 50;
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, part_thickness, part_radius, "").ok());
    }
    void TearDown() override { COptionsHolder::Destroy(); }

    static double volume_of(smpart* p)
    {
        BODY* solid = p->unite_Bodies3D();
        EXPECT_NE(solid, nullptr);
        if (solid == nullptr)
            return 0.0;
        double volume = 0.0;
        EXPECT_TRUE(api_body_volume(solid, volume).ok());
        api_delent(solid);
        return volume;
    }

    // The plate's own volume and what the flange adds.
    static void expect_volume_law(smpart* p, double t, double r, double length)
    {
        const double plate = 100.0 * 60.0 * t;
        const double flange = 100.0 * t * ((r + t / 2.0) * std::numbers::pi / 2.0 + length);
        EXPECT_NEAR(volume_of(p), plate + flange, 1e-4) << "t " << t << " r " << r << " L " << length;
    }

    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    std::unique_ptr<model_test::active_root> active;
};

TEST_F(OldFlange, AFreshFlangeTakesOnlyTheBendZonesParameters)
{
    flange_feature* flange = nullptr;
    ASSERT_TRUE(api_run([&] { flange = new flange_feature(part, "Flange 1"); }).ok());
    for (int id = 1; id <= 14; ++id) {
        double taken = 0.0;
        const bool accepted = flange->set_DoubleParameter(id, 2.0, taken, 0);
        EXPECT_EQ(accepted, id >= 4 && id <= 9) << "parameter " << id;
    }
}

TEST_F(OldFlange, SettersClampConvertAndFollowTheModes)
{
    flange_feature* flange = nullptr;
    ASSERT_TRUE(api_run([&] { flange = new flange_feature(part, "Flange 1"); }).ok());
    flange->set_UseFlags(true, true, true);
    double taken = 0.0;
    EXPECT_TRUE(flange->set_DoubleParameter(fo::angle, 300.0, taken, 0));
    EXPECT_EQ(flange->get_DoubleParameter(fo::angle), 270.0);
    EXPECT_TRUE(flange->set_DoubleParameter(fo::angle, 0.0, taken, 0));
    EXPECT_EQ(taken, 1.0);
    // The part's own radius is kept as "the part's".
    EXPECT_TRUE(flange->set_DoubleParameter(fo::inner_radius, part_radius, taken, 0));
    EXPECT_EQ(flange->get_Values().inner_radius, -1.0);
    EXPECT_EQ(flange->get_DoubleParameter(fo::inner_radius), part_radius);
    EXPECT_TRUE(flange->set_DoubleParameter(fo::inner_radius, 5.0, taken, 0));
    EXPECT_EQ(flange->get_DoubleParameter(fo::inner_radius), 5.0);
    // Width: the stored one is negative (-4).
    EXPECT_TRUE(flange->set_DoubleParameter(fo::flat1_width, -3.6, taken, 0));
    EXPECT_EQ(taken, -4.0);
    EXPECT_TRUE(flange->set_DoubleParameter(fo::flat1_width, 5.0, taken, 0));
    EXPECT_EQ(taken, -1.0);
    // Angles of the bend's sides in mode 1: degrees in, radians kept.
    flange->set_SideModes(1, 0);
    EXPECT_TRUE(flange->set_DoubleParameter(fo::bend_start_side, 10.0, taken, 0));
    EXPECT_NEAR(flange->get_Values().bend_start_side, 0.17453292519943295, 1e-15);
    EXPECT_NEAR(flange->get_DoubleParameter(fo::bend_start_side), 10.0, 1e-12);
    // The second flat following the bend: its own sides are not set, the
    // bend's are copied.
    flange->set_SideModes(0, fo::flat2_follows_bend);
    EXPECT_TRUE(flange->set_DoubleParameter(fo::flat2_start_side, 4.0, taken, 0));
    EXPECT_EQ(flange->get_DoubleParameter(fo::flat2_start_side), 0.0);
    EXPECT_TRUE(flange->set_DoubleParameter(fo::bend_start_side, 3.0, taken, 0));
    EXPECT_EQ(flange->get_DoubleParameter(fo::bend_start_side), 3.0);
    EXPECT_EQ(flange->get_DoubleParameter(fo::flat2_start_side), 3.0);
    // NaN changes nothing.
    EXPECT_FALSE(flange->set_DoubleParameter(fo::flat2_length, std::numeric_limits<double>::quiet_NaN(), taken, 0));
    EXPECT_EQ(flange->get_DoubleParameter(fo::flat2_length), 20.0);
}

TEST_F(OldFlange, ABendZoneAndASecondFlatAddTheirVolumeThroughEditsThicknessAndReopen)
{
    const OldFlangedPlate made = old_flange_test::make_old_flanged_plate(part);
    ASSERT_NE(made.flange, nullptr);
    ASSERT_NE(made.flange->get_Flat2Object(), nullptr);
    expect_volume_law(part, part_thickness, part_radius, 20.0);

    double taken = 0.0;
    ASSERT_TRUE(made.flange->set_DoubleParameter(fo::flat2_length, 30.0, taken, 0));
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    expect_volume_law(part, part_thickness, part_radius, 30.0);

    part->set_Thickness(1.5);
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    expect_volume_law(part, 1.5, part_radius, 30.0);

    smpart_manager* reopened = nullptr;
    const outcome opened = api_open_model_text(model_test::save_text(root), reopened);
    ASSERT_TRUE(opened.ok()) << opened.message();
    smpart* read_part = reopened->get_FirstSMPart();
    ASSERT_NE(read_part, nullptr);
    ASSERT_FALSE(regenerate_part(read_part).status.is_error());
    ASSERT_TRUE(is_flange_feature(read_part->get_FirstFeature()->get_NextFeature()));
    expect_volume_law(read_part, 1.5, part_radius, 30.0);
}

TEST_F(OldFlange, TheSecondFlatStandsUpAgainstTheBendZone)
{
    const OldFlangedPlate made = old_flange_test::make_old_flanged_plate(part);
    ASSERT_NE(made.flange, nullptr);
    flat_object* flat2 = made.flange->get_Flat2Object();
    ASSERT_NE(flat2->get_Body3D(), nullptr);
    EXPECT_TRUE(flat2->is_AlignedInPass());
    ENTITY_LIST vertices;
    ASSERT_TRUE(api_get_vertices(flat2->get_Body3D(), vertices).ok());
    const SPAtransf to_model = get_owner_body_transf(flat2->get_Body3D());
    double top = -1e9, near = 1e9, far = -1e9;
    for (ENTITY* v : vertices) {
        const SPAposition p = static_cast<VERTEX*>(v)->position() * to_model;
        top = std::max(top, p.z());
        near = std::min(near, p.y());
        far = std::max(far, p.y());
    }
    // Between the inner face (y = 60 + r) and the outer one, up to r + L
    // above the plate's top face (z = t in the part's frame).
    EXPECT_NEAR(top, part_thickness + part_radius + 20.0, 1e-6);
    EXPECT_NEAR(near, 60.0 + part_radius, 1e-6);
    EXPECT_NEAR(far, 60.0 + part_radius + part_thickness, 1e-6);
    // The outline behind the handles says the same.
    ASSERT_TRUE(made.flange->has_Outline());
    EXPECT_NEAR(made.flange->get_Outline().flat2_far_b.start.z(), part_thickness + part_radius + 20.0, 1e-6);
    EXPECT_NEAR(made.flange->get_Outline().flat2_far_b.start.y(), 60.0 + part_radius, 1e-6);
}

// Turned steeply, the second flat still leaves the bend zone's far end
// along the flange: past 150 degrees its end face's normal lies near the
// sheet's plane again, pointing back over the bend, and the flat must not
// be laid against it the other way round. Its box is the closed form's
// (flange_closed_form.h, the bend starting at the edge y = 60), and it
// shares no volume with its bend zone or the plate.
class OldFlangeSteep : public OldFlange, public ::testing::WithParamInterface<double> {};

TEST_P(OldFlangeSteep, TheSecondFlatLeansBackOverThePlateAsTheClosedFormPutsIt)
{
    const OldFlangedPlate made = old_flange_test::make_old_flanged_plate(part);
    ASSERT_NE(made.flange, nullptr);
    double taken = 0.0;
    ASSERT_TRUE(made.flange->set_DoubleParameter(fo::angle, GetParam(), taken, 0));
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    BODY* flat2 = made.flange->get_Flat2Object()->get_Body3D();
    BODY* zone = made.flange->get_RadiusObject()->get_Body3D();
    ASSERT_NE(flat2, nullptr);
    const test_support::FlangeSection section{part_radius, part_thickness, part_thickness};
    const test_support::WallBox expected = test_support::flange_wall_box(section, 60.0, GetParam(), 0.0, 20.0);
    const auto y = test_support::extent_along(flat2, 1);
    const auto z = test_support::extent_along(flat2, 2);
    EXPECT_NEAR(y.first, expected.across_low, 1e-6);
    EXPECT_NEAR(y.second, expected.across_high, 1e-6);
    EXPECT_NEAR(z.first, expected.up_low, 1e-6);
    EXPECT_NEAR(z.second, expected.up_high, 1e-6);
    for (BODY* other : {zone, made.plate->get_FlatObject()->get_Body3D()}) {
        double shared = 0.0;
        ASSERT_TRUE(api_shared_volume(flat2, other, shared).ok());
        EXPECT_LT(shared, 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(Angles, OldFlangeSteep, ::testing::Values(120.0, 150.0, 170.0, 179.0));

TEST_F(OldFlange, FlipRadiusTurnsTheBendDownAsOneUndoStep)
{
    // Undo regenerates through the seam, as it does in the application.
    PartRegeneration pass;
    ScopedNeighbour<RegenerationNeighbour> regeneration(&pass);
    const OldFlangedPlate made = old_flange_test::make_old_flanged_plate(part);
    ASSERT_NE(made.flange, nullptr);
    history_manager* history = root->get_HistoryManager();
    ASSERT_NE(history, nullptr);
    const std::string before = model_test::save_text_undated(root);
    const event_qvl* newest = history->get_LastAddedUndoEvent();

    ASSERT_TRUE(made.flange->on_context_menu_command(nullptr, flange_feature::cmd_flip_radius));
    ASSERT_TRUE(made.flange->get_EdgeFrame().flipped);
    // Down from the plate's bottom face (z = 0 in the part's frame).
    EXPECT_NEAR(made.flange->get_Outline().flat2_far_b.start.z(), -part_radius - 20.0, 1e-6);
    expect_volume_law(part, part_thickness, part_radius, 20.0);

    ASSERT_TRUE(history->undo_last_group());
    history->clear_RedoList();
    EXPECT_EQ(history->get_LastAddedUndoEvent(), newest);
    EXPECT_FALSE(made.flange->get_EdgeFrame().flipped);
    EXPECT_NEAR(made.flange->get_Outline().flat2_far_b.start.z(), part_thickness + part_radius + 20.0, 1e-6);
    expect_volume_law(part, part_thickness, part_radius, 20.0);
    const std::string after = model_test::save_text_undated(root);
    EXPECT_TRUE(after == before);
}

TEST_F(OldFlange, ItsOwnRadiusShapesTheBend)
{
    const OldFlangedPlate made = old_flange_test::make_old_flanged_plate(part, 20.0, 5.0);
    ASSERT_NE(made.flange, nullptr);
    expect_volume_law(part, part_thickness, 5.0, 20.0);
}

TEST_F(OldFlange, FollowingTheBendsDistancesTheSecondFlatIsWidenedByThem)
{
    const OldFlangedPlate made = old_flange_test::make_old_flanged_plate(part);
    ASSERT_NE(made.flange, nullptr);
    flange_feature* flange = made.flange;
    flange->set_SideModes(0, fo::flat2_follows_bend);
    double taken = 0.0;
    ASSERT_TRUE(flange->set_DoubleParameter(fo::bend_start_side, 1.0, taken, 0));
    ASSERT_TRUE(flange->set_DoubleParameter(fo::bend_end_side, 2.0, taken, 0));
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    // The second flat's far corners lie 1 and 2 beyond its near side's
    // ends (which follow the bend's far corners, themselves widened), not
    // tan(1) and tan(2) times the length.
    const fo::Outline& o = flange->get_Outline();
    ASSERT_TRUE(flange->has_Outline());
    EXPECT_NEAR(o.flat2_2d[1].x() - o.flat2_2d[0].x(), 1.0, 1e-9);
    EXPECT_NEAR(o.flat2_2d[3].x() - o.flat2_2d[2].x(), 2.0, 1e-9);
    ENTITY_LIST vertices;
    ASSERT_TRUE(api_get_vertices(flange->get_Flat2Object()->get_Body1D(), vertices).ok());
    double max_x = -1e9, min_x = 1e9;
    for (ENTITY* v : vertices) {
        max_x = std::max(max_x, static_cast<VERTEX*>(v)->position().x());
        min_x = std::min(min_x, static_cast<VERTEX*>(v)->position().x());
    }
    EXPECT_NEAR(max_x, 100.0 + 1.0 + 1.0, 1e-6);
    EXPECT_NEAR(min_x, -2.0 - 2.0, 1e-6);
}

TEST_F(OldFlange, TheRecordReadsBackExactly)
{
    const OldFlangedPlate made = old_flange_test::make_old_flanged_plate(part);
    ASSERT_NE(made.flange, nullptr);
    made.flange->set_HandleMode(2);
    made.flange->show_Dimension(8, true);
    made.flange->set_SideModes(1, 2);
    double taken = 0.0;
    ASSERT_TRUE(made.flange->set_DoubleParameter(fo::flat2_start_side, 0.25, taken, 0));
    ASSERT_TRUE(made.flange->set_DoubleParameter(fo::bend_end_extension, 1.5, taken, 0));
    const std::string first = model_test::save_text(root);
    ASSERT_NE(first.find("flange_feature-feature-"), std::string::npos);
    smpart_manager* reopened = nullptr;
    const outcome opened = api_open_model_text(first, reopened);
    ASSERT_TRUE(opened.ok()) << opened.message();
    EXPECT_EQ(model_test::save_text_undated(reopened), model_test::save_text_undated(root));
    const auto* read = static_cast<const flange_feature*>(reopened->get_FirstSMPart()->get_FirstFeature()->get_NextFeature());
    EXPECT_EQ(read->get_HandleMode(), 2);
    EXPECT_TRUE(read->get_DimensionShown(8));
    EXPECT_TRUE(read->get_DimensionsInUse());
    EXPECT_EQ(read->get_Values().flat2_start_side, 0.25);
    EXPECT_EQ(read->get_Values().bend_end_extension, 1.5);
    EXPECT_EQ(read->get_Flat1Object(), nullptr);
    EXPECT_NE(read->get_RadiusObject(), nullptr);
    EXPECT_NE(read->get_Flat2Object(), nullptr);
}

// The flange's record line and the place of the angle (the fifth of its
// own fields, after " -5 -5 -4 -1 ").
std::string with_angle(const std::string& text, const std::string& angle)
{
    const std::size_t line = text.find("flange_feature-feature-");
    const std::size_t at = text.find(" -5 -5 -4 -1 90 ", line);
    EXPECT_NE(at, std::string::npos);
    std::string edited = text;
    edited.replace(at, 16, " -5 -5 -4 -1 " + angle + " ");
    return edited;
}

TEST_F(OldFlange, AnAngleOutOfRangeReadsAsTheLimitAndNaNRefusesTheFile)
{
    const OldFlangedPlate made = old_flange_test::make_old_flanged_plate(part);
    ASSERT_NE(made.flange, nullptr);
    const std::string text = model_test::save_text(root);

    smpart_manager* reopened = nullptr;
    ASSERT_TRUE(api_open_model_text(with_angle(text, "300"), reopened).ok());
    const auto* read = static_cast<const flange_feature*>(reopened->get_FirstSMPart()->get_FirstFeature()->get_NextFeature());
    EXPECT_EQ(read->get_DoubleParameter(fo::angle), 270.0);

    smpart_manager* refused = nullptr;
    const outcome nan = api_open_model_text(with_angle(text, "nan"), refused);
    EXPECT_FALSE(nan.ok());
    EXPECT_NE(nan.message().find("flange_feature"), std::string::npos) << nan.message();
}

}  // namespace
