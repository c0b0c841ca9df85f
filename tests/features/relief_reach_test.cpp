// How deep a plate is under an edge, against the stretches a relief would
// cut, on an L-shaped plate 2 thick: its outline runs (0, 0), (100, 0),
// (100, 30), (40, 30), (40, 60), (0, 60), so it is 60 deep under the part
// of the bottom edge from x 0 to 40 and 30 deep beyond, a 10 x 10 hole at
// (60, 10) lies under the bottom edge's right part, and a notch 2 wide cut
// in from the left side (y 40 to 42, x 0 to 10) lies under the top edge's
// left end, as another flange's relief slot would. A stretch reaches
// through when it is as deep as the plate under it or deeper; the hole and
// the notch are passed over, as they leave plate beyond them.

#include <gtest/gtest.h>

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

using relief_reach::Stretch;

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

    std::optional<relief_reach::Through> through(const SPAposition& p1, const SPAposition& p2, const Stretch& cut)
    {
        return relief_reach::first_through(plate->get_Body2D(), p1, p2, {cut});
    }

    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    flat_object* plate = nullptr;
};

struct ReachCase {
    const char* name;
    SPAposition p1, p2;
    Stretch cut;
    std::optional<double> plate_depth;  // none: the cut leaves plate beyond it
};

void PrintTo(const ReachCase& c, std::ostream* out) { *out << c.name; }

class ReliefReachCases : public ReliefReach, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(ReliefReachCases, ReachesThroughOnlyWhereThePlateEnds)
{
    const ReachCase& c = GetParam();
    const std::optional<relief_reach::Through> found = through(c.p1, c.p2, c.cut);
    ASSERT_EQ(found.has_value(), c.plate_depth.has_value());
    if (found) {
        EXPECT_NEAR(found->plate_depth, *c.plate_depth, 1e-9);
        EXPECT_DOUBLE_EQ(found->cut.depth, c.cut.depth);
    }
}

// The top edge runs (40, 60) to (0, 60); the inner step (100, 30) to
// (40, 30); the bottom edge (0, 0) to (100, 0).
INSTANTIATE_TEST_SUITE_P(
    LShapedPlate, ReliefReachCases,
    ::testing::Values(
        ReachCase{"TopEdgeAsDeepAsThePlate", {40, 60, 0}, {0, 60, 0}, {0, 40, 60, false}, 60.0},
        ReachCase{"TopEdgeShortOfThePlate", {40, 60, 0}, {0, 60, 0}, {0, 40, 59.9, false}, std::nullopt},
        ReachCase{"TopEdgePastTheNotchLeavesPlateBeyond", {40, 60, 0}, {0, 60, 0}, {0, 40, 25, false},
                  std::nullopt},
        ReachCase{"TopEdgeSlotIntoTheNotchLeavesPlateBeyond", {40, 60, 0}, {0, 60, 0}, {32, 40, 19, true},
                  std::nullopt},
        ReachCase{"InnerStepDeeperThanThePlate", {100, 30, 0}, {40, 30, 0}, {0, 60, 30.5, false}, 30.0},
        ReachCase{"BottomEdgeUnderTheDeepPart", {0, 0, 0}, {100, 0, 0}, {0, 40, 45, false}, std::nullopt},
        ReachCase{"BottomEdgeReachingTheShallowPart", {0, 0, 0}, {100, 0, 0}, {30, 50, 45, true}, 30.0},
        ReachCase{"BottomEdgeIntoTheHoleLeavesPlateBeyond", {0, 0, 0}, {100, 0, 0}, {55, 75, 15, false},
                  std::nullopt}),
    [](const ::testing::TestParamInfo<ReachCase>& info) { return std::string(info.param.name); });

// A relief's profile as stretches: the band between its bottom corners at
// the set-back, and each slot not flush at the set-back and extra depth, a
// round slot end half its gap deeper.
TEST(ReliefStretches, AreTheBandAndTheSlotsAtTheirDepths)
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
    const std::vector<Stretch> stretches = relief_reach::stretches_of(profile, sizes, p1);
    ASSERT_EQ(stretches.size(), 3u);
    const Stretch expected[] = {{20, 70, 5, false}, {18, 20, 9, true}, {70, 72, 9, true}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(stretches[i].from, expected[i].from, 1e-12);
        EXPECT_NEAR(stretches[i].to, expected[i].to, 1e-12);
        EXPECT_NEAR(stretches[i].depth, expected[i].depth, 1e-12);
        EXPECT_EQ(stretches[i].slot, expected[i].slot);
    }
}

}  // namespace
