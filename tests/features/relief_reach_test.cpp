// What a relief's cut would do to an L-shaped plate 2 thick: its outline runs (0, 0), (100, 0),
// (100, 30), (40, 30), (40, 60), (0, 60), so it is 60 deep under the part
// of the bottom edge from x 0 to 40 and 30 deep beyond, a 10 x 10 hole at
// (60, 10) lies under the bottom edge's right part, and a notch 2 wide cut
// in from the left side (y 40 to 42, x 0 to 10) lies under the top edge's
// left end, as another flange's relief slot would. A cut is refused only
// when it takes the plate away, parts it, or leaves the flange's bend over
// an opening; the hole and the notch it reaches leave the plate one piece.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "features/feature_create_operations.h"
#include "features/flat_feature.h"
#include "features/register_feature_classes.h"
#include "features/relief_reach.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/make_edges.h"

namespace {

class ReliefReach : public ::testing::Test {
protected:
    ReliefReach()
    {
        register_feature_classes();
        EXPECT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        EXPECT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 2.0, "").ok());
        plate = add_plate({{0, 0, 0}, {100, 0, 0}, {100, 30, 0}, {40, 30, 0}, {40, 60, 0}, {0, 60, 0}}, true);
        // The hole: a cutting flat.
        (void)add_plate({{60, 10, 0}, {70, 10, 0}, {70, 20, 0}, {60, 20, 0}}, false);
        // The notch: a cutting flat across the left side.
        (void)add_plate({{-5, 40, 0}, {10, 40, 0}, {10, 42, 0}, {-5, 42, 0}}, false);
        EXPECT_FALSE(regenerate_part(part).status.is_error());
        // The L less its hole and its notch, 2 thick: both are in the plate.
        double volume = 0.0;
        EXPECT_TRUE(api_body_volume(plate->get_Body3D(), volume).ok());
        EXPECT_NEAR(volume, (100.0 * 30.0 + 40.0 * 30.0 - 10.0 * 10.0 - 10.0 * 2.0) * 2.0, 1e-6);
    }

    flat_object* add_plate(const std::vector<SPAposition>& corners, bool solid)
    {
        flat_feature* made = nullptr;
        EXPECT_TRUE(api_qvl_create_flat_feature(part, &made).ok());
        EXPECT_TRUE(made->create_FlatObject({}, {}, 0, solid, nullptr).ok());
        std::vector<EDGE*> sides;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            EDGE* side = nullptr;
            EXPECT_TRUE(api_curve_line(corners[i], corners[(i + 1) % corners.size()], side).ok());
            sides.push_back(side);
        }
        EXPECT_TRUE(made->get_FlatObject()->build_Body1D(sides).ok());
        return made->get_FlatObject();
    }

    // What a relief on the edge P1 -> P2 of the plate would do: align
    // "Distance" with the set-back as given, straight slots of gap 2 and the
    // extra depth as given, stopping d1 short of P1 and d2 short of P2 (0:
    // flush, along the side edge there).
    relief_reach::Judgement judged(const SPAposition& p1, const SPAposition& p2, double setback, double d1 = 0.0,
                                   double d2 = 0.0, double extra = 2.0)
    {
        relief_profile::Sizes sizes;
        sizes.shape = 1;
        sizes.align = relief_profile::distance;
        sizes.mode = relief_profile::two_distances;
        sizes.distance1 = d1;
        sizes.distance2 = d2;
        sizes.gap = 2.0;
        sizes.depth = setback;
        sizes.extra_depth = extra;
        const std::vector<region_pieces::Loop> loops = relief_reach::plate_loops(plate->get_Body2D());
        const relief_reach::Sides sides = relief_reach::sides_at(loops, p1, p2);
        const relief_profile::Profile profile =
            relief_profile::compute(p1, p2, sizes, true, std::nullopt, 2.0, sides.start, sides.end);
        const SPAvector u = profile.along;
        return relief_reach::judge(loops, profile, sizes, p1, {(profile.q[5] - p1) % u, (profile.q[4] - p1) % u});
    }

    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    flat_object* plate = nullptr;
};

struct JudgedCase {
    const char* name;
    SPAposition p1, p2;
    double setback, d1, d2, extra;
    relief_reach::Harm harm;
    int pieces;
    double off_plate;  // of the bend, over an opening
};

void PrintTo(const JudgedCase& c, std::ostream* out) { *out << c.name; }

class ReliefReachCases : public ReliefReach, public ::testing::WithParamInterface<JudgedCase> {};

TEST_P(ReliefReachCases, RefusesOnlyACutThatPartsThePlateOrLeavesTheBendOverAnOpening)
{
    const JudgedCase& c = GetParam();
    const relief_reach::Judgement judgement = judged(c.p1, c.p2, c.setback, c.d1, c.d2, c.extra);
    EXPECT_EQ(judgement.harm, c.harm);
    EXPECT_EQ(judgement.pieces, c.pieces);
    EXPECT_NEAR(judgement.off_plate, c.off_plate, 1e-6);
}

// The top edge runs (40, 60) to (0, 60); the inner step (100, 30) to
// (40, 30); the bottom edge (0, 0) to (100, 0).
INSTANTIATE_TEST_SUITE_P(
    LShapedPlate, ReliefReachCases,
    ::testing::Values(
        JudgedCase{"TopEdgeShortOfThePlate", {40, 60, 0}, {0, 60, 0}, 59.9, 0, 0, 2, relief_reach::Harm::none, 1, 0},
        JudgedCase{"TopEdgePastTheNotchLeavesPlateBeyond", {40, 60, 0}, {0, 60, 0}, 25, 0, 0, 2,
                   relief_reach::Harm::none, 1, 0},
        JudgedCase{"TopEdgeSlotBesideTheNotchLeavesOnePiece", {40, 60, 0}, {0, 60, 0}, 10, 0, 18, 7,
                   relief_reach::Harm::none, 1, 0},
        // The upright arm goes; the bend would stand over the opening
        // beside the lower arm.
        JudgedCase{"TopEdgeAsDeepAsThePlate", {40, 60, 0}, {0, 60, 0}, 60, 0, 0, 2,
                   relief_reach::Harm::bend_over_opening, 1, 40},
        JudgedCase{"BottomEdgeAsDeepAsTheLowerArm", {0, 0, 0}, {100, 0, 0}, 30, 0, 0, 2,
                   relief_reach::Harm::bend_over_opening, 1, 60},
        JudgedCase{"BottomEdgeSlotIntoTheHoleLeavesOnePiece", {0, 0, 0}, {100, 0, 0}, 5, 62, 0, 8,
                   relief_reach::Harm::none, 1, 0},
        // A slot through the lower arm, 30 wide, parts it.
        JudgedCase{"InnerStepSlotThroughTheArm", {100, 30, 0}, {40, 30, 0}, 4, 20, 0, 26,
                   relief_reach::Harm::splits, 2, 0},
        JudgedCase{"InnerStepSlotJustShortOfTheArm", {100, 30, 0}, {40, 30, 0}, 4, 20, 0, 25.9,
                   relief_reach::Harm::none, 1, 0},
        JudgedCase{"InnerStepSetBackAsDeepAsTheArm", {100, 30, 0}, {40, 30, 0}, 30, 0, 0, 2,
                   relief_reach::Harm::bend_over_opening, 1, 60},
        JudgedCase{"BottomEdgeEverything", {0, 0, 0}, {100, 0, 0}, 60, 0, 0, 2, relief_reach::Harm::cuts_away, 0,
                   0}),
    [](const ::testing::TestParamInfo<JudgedCase>& info) { return std::string(info.param.name); });

// At the corners of a trapezoid the side edges are measured inside the
// plate at both ends of the edge: 60 and 75 degrees at the bottom edge's
// ends, 105 and 120 at the top edge's.
TEST_F(ReliefReach, SideEdgesAreMeasuredInsideThePlateAtBothEnds)
{
    const double c60 = 1.0 / std::tan(std::numbers::pi / 3.0), c75 = 1.0 / std::tan(5.0 * std::numbers::pi / 12.0);
    const SPAposition a(0, 0, 0), b(100, 0, 0), c(100 - 50 * c75, 50, 0), d(50 * c60, 50, 0);
    const std::vector<region_pieces::Loop> trapezoid{{a, b, c, d}};
    const double degree = std::numbers::pi / 180.0;
    const relief_reach::Sides bottom = relief_reach::sides_at(trapezoid, a, b);
    ASSERT_TRUE(bottom.start && bottom.end);
    EXPECT_NEAR(bottom.start->angle, 60 * degree, 1e-9);
    EXPECT_NEAR(bottom.end->angle, 75 * degree, 1e-9);
    EXPECT_NEAR(bottom.start->length, (d - a).len(), 1e-9);
    const relief_reach::Sides top = relief_reach::sides_at(trapezoid, c, d);
    ASSERT_TRUE(top.start && top.end);
    EXPECT_NEAR(top.start->angle, 105 * degree, 1e-9);
    EXPECT_NEAR(top.end->angle, 120 * degree, 1e-9);
    // A set-back of 4 along the bottom edge trims both sharp tips and
    // leaves the plate one piece, the bend on plate from side to side.
    relief_profile::Sizes sizes;
    sizes.align = relief_profile::distance;
    sizes.mode = relief_profile::two_distances;
    sizes.distance1 = sizes.distance2 = 0.0;
    sizes.depth = 4.0;
    const relief_profile::Profile profile =
        relief_profile::compute(a, b, sizes, true, std::nullopt, 2.0, bottom.start, bottom.end);
    const relief_reach::Judgement judgement = relief_reach::judge(trapezoid, profile, sizes, a, {profile.q[5].x(), profile.q[4].x()});
    EXPECT_EQ(judgement.harm, relief_reach::Harm::none);
    EXPECT_NEAR(judgement.bend_length, 100.0 - 4.0 * (c60 + c75), 1e-9);
}

// The area a loop closes (either way round).
// The area a loop bounds, each edge's bulge counted: the circular segment
// between its chord and its arc (tan(sweep / 4) = bulge) added on the
// side it turns to.
double loop_area(const region_pieces::Loop& loop)
{
    double twice = 0.0, segments = 0.0;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const SPAposition& a = loop[i];
        const SPAposition& b = loop[(i + 1) % loop.size()];
        twice += a.x() * b.y() - b.x() * a.y();
        if (const double bulge = loop.bulge(i); bulge != 0.0) {
            const double sweep = 4.0 * std::atan(bulge);
            const double radius = (b - a).len() / (2.0 * std::sin(std::fabs(sweep) / 2.0));
            const double segment = radius * radius / 2.0 * (std::fabs(sweep) - std::sin(std::fabs(sweep)));
            segments += sweep > 0.0 ? segment : -segment;
        }
    }
    return std::fabs(twice / 2.0 + segments);
}

// A relief's cut as one loop: the band between its bottom corners at the
// set-back (50 x 5), each slot 2 wide and 5 + 3 deep, a round slot end its
// half disc of diameter 2 as its arc; the band alone without
// the slots.
TEST(ReliefCutLoop, IsTheBandAndTheSlotsWithTheirHalfDiscs)
{
    relief_profile::Sizes sizes;
    sizes.shape = 0;
    sizes.align = relief_profile::distance;
    sizes.mode = relief_profile::two_distances;
    sizes.distance1 = 20.0;
    sizes.distance2 = 30.0;
    sizes.gap = 2.0;
    sizes.depth = 5.0;
    sizes.extra_depth = 3.0;
    const SPAposition p1(100, 60, 0), p2(0, 60, 0);
    const relief_profile::Profile profile =
        relief_profile::compute(p1, p2, sizes, false, std::nullopt, 2.0, std::nullopt, std::nullopt);
    // The round ends are half circles as drawn, not chords.
    const double half_disc = std::numbers::pi / 2.0;
    EXPECT_NEAR(loop_area(relief_reach::cut_loop(profile, sizes)), 250.0 + 2.0 * (16.0 + half_disc), 1e-9);
    EXPECT_NEAR(loop_area(relief_reach::band_loop(profile, sizes)), 250.0, 1e-9);
    EXPECT_DOUBLE_EQ(relief_reach::slot_reach(sizes), 9.0);
    sizes.shape = 1;
    EXPECT_NEAR(loop_area(relief_reach::cut_loop(profile, sizes)), 250.0 + 2.0 * 16.0, 1e-9);
    EXPECT_DOUBLE_EQ(relief_reach::slot_reach(sizes), 8.0);
}

}  // namespace
