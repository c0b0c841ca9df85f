// Placing things relative to a bend: the Flange Bend Settings profile, the
// offset construction line at a flange bend (on a made-up cross-section and
// on a built flange) and the direction the sheet leaves a bend in.

#include "features/bend_placement_geometry.h"
#include "flange_bend_test_support.h"
#include "model_test_support.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double placement_eps = 1e-9;

void expect_position(const SPAposition& got, double x, double y, double z)
{
    EXPECT_NEAR(got.x(), x, placement_eps);
    EXPECT_NEAR(got.y(), y, placement_eps);
    EXPECT_NEAR(got.z(), z, placement_eps);
}

// ---- the settings dialog's profile ----------------------------------------

TEST(FlangeSettingsProfile, ARightAngleBendLeavesAtTheRadiusAndFlippedPointsDown)
{
    FlangeSettingsProfileInput in;
    in.angle_degrees = 90.0;
    in.inner_radius = 2.0;
    in.thickness = 1.0;
    in.bend_start_offset = 5.0;
    const FlangeSettingsProfile up = compute_flange_settings_profile(in);
    expect_position(up.upper_tangent, -5.0 + 2.0, 2.0, 0.0);
    expect_position(up.lower_tangent, -5.0 + 3.0, 2.0, 0.0);
    EXPECT_NEAR(up.flange_direction.y(), 1.0, placement_eps);

    in.flipped = true;
    const FlangeSettingsProfile down = compute_flange_settings_profile(in);
    expect_position(down.upper_tangent, -5.0 + 3.0, -3.0, 0.0);
    expect_position(down.lower_tangent, -5.0 + 2.0, -3.0, 0.0);
    EXPECT_NEAR(down.flange_direction.y(), -1.0, placement_eps);
}

struct ProfileCase {
    const char* what;
    double angle;
    int method;
    int origin_side;
    bool use_die;
    double rest;    // flange rest length for length 20
    double origin;  // measured origin distance
    bool has_die;
    double die;
};

class FlangeSettingsProfileTable : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(FlangeSettingsProfileTable, MeasuresTheClosedForm)
{
    const ProfileCase& c = GetParam();
    FlangeSettingsProfileInput in;
    in.angle_degrees = c.angle;
    in.inner_radius = 2.0;
    in.thickness = 1.0;
    in.length = 20.0;
    in.method = c.method;
    in.origin_side = c.origin_side;
    in.bend_start_offset = 5.0;
    in.use_die = c.use_die;
    in.die_width = 10.0;
    const FlangeSettingsProfile got = compute_flange_settings_profile(in);
    EXPECT_NEAR(got.rest_length, c.rest, 1e-9) << c.what;
    EXPECT_NEAR(got.origin_distance, c.origin, 1e-9) << c.what;
    EXPECT_EQ(got.has_die, c.has_die) << c.what;
    EXPECT_NEAR(got.die_distance, c.die, 1e-9) << c.what;
}

const double half_die_at_right_angle = 5.0 / std::cos(std::numbers::pi / 4);

INSTANTIATE_TEST_SUITE_P(Cases, FlangeSettingsProfileTable,
                         ::testing::Values(
                             // Vertical at 90 degrees from the inner face's tangent: the flange
                             // rises R above the flat, so R of the length is in the bend.
                             ProfileCase{"vertical 90", 90.0, 1, 0, true, 20.0 - 2.0, 2.0, true,
                                         2.0 + half_die_at_right_angle},
                             // Horizontal on a standing flange measures nothing along it.
                             ProfileCase{"horizontal 90", 90.0, 0, 0, false, 0.0, 0.0, false, 0.0},
                             // Along an obtuse flange from the arc's point on the flange's line:
                             // the radius (R, or R + s from the outer side) lies before the
                             // tangent point.
                             ProfileCase{"along 135 inner", 135.0, 2, 0, false, 20.0 - 2.0, 2.0, false, 0.0},
                             ProfileCase{"along 135 outer", 135.0, 2, 1, false, 20.0 - 3.0, 3.0, false, 0.0},
                             // A flat-folded (half turn) bend gives no die distance.
                             ProfileCase{"die at 180", 180.0, 2, 0, true, 20.0 - 2.0, 2.0, false, 0.0},
                             // A method the dialog does not offer measures nothing.
                             ProfileCase{"unknown method", 90.0, 7, 0, true, 0.0, 0.0, false, 0.0}),
                         [](const auto& info) {
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

// ---- the offset line on a made-up cross-section ---------------------------

// A bend line along +x from the origin, 100 long, the sheet on +y, thickness
// 1, inner radius 2: the flange stands at y = -2 and rises along +z.
BendCrossSection right_angle_section(double angle_degrees = 90.0)
{
    BendCrossSection section;
    section.origin_reference = SPAposition(0.0, 0.0, 0.0);
    section.axis_reference = SPAposition(1.0, 0.0, 0.0);
    section.outline_start = SPAposition(0.0, 0.0, 0.0);
    section.line_foot_start = SPAposition(0.0, 0.0, 0.0);
    section.line_foot_end = SPAposition(100.0, 0.0, 0.0);
    section.thickness = 1.0;
    section.inner_radius = 2.0;
    section.angle_degrees = angle_degrees;
    return section;
}

TEST(OffsetLineBend, AlongTheSheetNormalTheLineMeetsTheFlangeAtTheDistance)
{
    OffsetLineBendRequest request;
    request.direction_mode = 1;
    request.distance = 10.0;
    BendCrossSection section = right_angle_section();
    section.die_width = 10.0;
    OffsetLinePlacement placed;
    ASSERT_TRUE(place_offset_line_in_section(section, request, placed));
    // From the upper face (z = 1) up 10: the flange's upper face (y = -2)
    // at z = 11, 8 beyond its tangent point (z = 3).
    expect_position(placed.start, 0.0, -2.0, 11.0);
    expect_position(placed.end, 100.0, -2.0, 11.0);
    expect_position(placed.base_point, 0.0, 0.0, 1.0);
    EXPECT_NEAR(placed.flange_distance, 8.0, placement_eps);
    EXPECT_NEAR(placed.measuring_distance, 2.0, placement_eps);
    EXPECT_NEAR(placed.flange_direction.z(), 1.0, placement_eps);
    EXPECT_TRUE(placed.has_die);
    EXPECT_NEAR(placed.die_distance, 2.0 + half_die_at_right_angle, placement_eps);

    // The lower face as the line's face: the flange's outer face at y = -3.
    request.line_face = 1;
    ASSERT_TRUE(place_offset_line_in_section(section, request, placed));
    expect_position(placed.start, 0.0, -3.0, 11.0);
}

TEST(OffsetLineBend, RefusedModesAnglesAndLinesOnTheBendChangeNothing)
{
    OffsetLinePlacement untouched;
    untouched.flange_distance = 42.0;
    struct Refusal {
        const char* what;
        double angle;
        int mode;
        double distance;
    };
    for (const Refusal& r :
         {Refusal{"across a standing flange", 90.0, 0, 10.0},
          Refusal{"along the normal of a flat fold", 180.0, 1, 10.0}, Refusal{"direction mode 3", 60.0, 3, 10.0},
          Refusal{"on the bend zone", 90.0, 1, 1.5}, Refusal{"exactly at the tangent point", 90.0, 1, 2.0}}) {
        OffsetLineBendRequest request;
        request.direction_mode = r.mode;
        request.distance = r.distance;
        OffsetLinePlacement placed = untouched;
        EXPECT_FALSE(place_offset_line_in_section(right_angle_section(r.angle), request, placed)) << r.what;
        EXPECT_EQ(placed.flange_distance, 42.0) << r.what;
    }
    OffsetLineBendRequest bad_face;
    bad_face.direction_mode = 1;
    bad_face.distance = 10.0;
    bad_face.reference_face = 2;
    OffsetLinePlacement placed;
    EXPECT_FALSE(place_offset_line_in_section(right_angle_section(), bad_face, placed));
}

TEST(OffsetLineBend, PastAQuarterTurnTheArcsExtremeIsTheReferenceWhateverTheKind)
{
    // Along the flange of a 135 degree bend: the inner arc reaches R back
    // along the flange from its centre, so the flange starts R ahead.
    double first_distance = 0.0;
    for (int kind : {0, 1, 2}) {
        OffsetLineBendRequest request;
        request.direction_mode = 2;
        request.reference_kind = kind;
        request.distance = 10.0;
        OffsetLinePlacement placed;
        ASSERT_TRUE(place_offset_line_in_section(right_angle_section(135.0), request, placed)) << kind;
        EXPECT_NEAR(placed.flange_distance, 10.0 - 2.0, placement_eps) << kind;
        EXPECT_NEAR(placed.measuring_distance, 2.0, placement_eps) << kind;
        if (kind == 0)
            first_distance = placed.flange_distance;
        EXPECT_NEAR(placed.flange_distance, first_distance, placement_eps);
    }
}

TEST(OffsetLineBend, ASourceReferenceIsMeasuredFromInTheCrossSection)
{
    OffsetLineBendRequest request;
    request.direction_mode = 1;
    request.distance = 10.0;
    request.reference_kind = 3;
    // A point 40 along the bend line and 4 above the plate: projected into
    // the cross-section it stands at height 4.
    request.source_reference = SPAposition(40.0, 0.0, 4.0);
    OffsetLinePlacement placed;
    ASSERT_TRUE(place_offset_line_in_section(right_angle_section(), request, placed));
    expect_position(placed.base_point, 40.0, 0.0, 4.0);
    expect_position(placed.start, 0.0, -2.0, 14.0);
    EXPECT_NEAR(placed.flange_distance, 11.0, placement_eps);
}

// ---- on a built flange ------------------------------------------------------

class BendPlacementOnModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        register_feature_classes();
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 3.0, "").ok());
    }

    // The bend's allowance needs a K-factor from the options.
    objects_test::constant_k_factor k_half{50};
    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    std::unique_ptr<model_test::active_root> active;
};

TEST_F(BendPlacementOnModel, TheSheetLeavesARightAngleBendAcrossThePlate)
{
    SPAunit_vector direction(1.0, 0.0, 0.0);
    EXPECT_FALSE(get_flange_direction_after_bend(nullptr, direction));
    EXPECT_NEAR(direction.x(), 1.0, placement_eps);

    const flange_test::FlangedPlate made = flange_test::make_flanged_plate(part, 3.0, 25.0);
    ASSERT_NE(made.bend, nullptr);
    ASSERT_TRUE(get_flange_direction_after_bend(made.bend->get_BendObject(), direction));
    // The flange's flat stands above the plate: the sheet leaves upwards.
    EXPECT_NEAR(direction.z(), 1.0, 1e-9);
    BODY* solid = part->unite_Bodies3D();
    ASSERT_NE(solid, nullptr);
    const SPAbox solid_box = get_body_box(solid);
    api_delent(solid);
    EXPECT_GT(solid_box.high().z(), 25.0);
    EXPECT_NEAR(direction.x(), 0.0, 1e-9);
    EXPECT_NEAR(direction.y(), 0.0, 1e-9);
}

TEST_F(BendPlacementOnModel, TheOffsetLineOfABuiltFlangeRunsTheBendsLength)
{
    const flange_test::FlangedPlate made = flange_test::make_flanged_plate(part, 3.0, 25.0);
    ASSERT_NE(made.bend, nullptr);
    OffsetLineBendRequest request;
    request.source = made.bend;
    request.direction_mode = 1;
    request.distance = 10.0;
    OffsetLinePlacement placed;
    ASSERT_TRUE(place_offset_line_bend_xy(request, placed));
    EXPECT_NEAR(placed.flange_distance, 10.0 - 3.0, 1e-9);
    EXPECT_NEAR(distance_to_point(placed.start, placed.end), 100.0, 1e-9);

    OffsetLineBendRequest without_source = request;
    without_source.source = nullptr;
    EXPECT_FALSE(place_offset_line_bend_xy(without_source, placed));
}

}  // namespace
