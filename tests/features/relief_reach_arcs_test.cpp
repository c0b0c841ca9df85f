// The plate's loops as the judgement reads them, arcs of circles exact: a
// 100 x 60 plate whose left side is an arc through (-10, 30), with a round
// hole of radius 5 about (50, 30). A flange's bend set back 26 over the
// bottom edge crosses the hole 4 from its centre: 6 of its 100 stand over
// the hole (followed by 32 chords it read 5.94).

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "features/feature_create_operations.h"
#include "features/flat_feature.h"
#include "features/register_feature_classes.h"
#include "features/relief_reach.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "platform/kernel/ops/make_edges.h"

namespace {

class ReliefReachOnArcs : public ::testing::Test {
protected:
    ReliefReachOnArcs()
    {
        register_feature_classes();
        EXPECT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        EXPECT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 2.0, "").ok());
        std::vector<EDGE*> outline(4, nullptr);
        EXPECT_TRUE(api_curve_line({0, 0, 0}, {100, 0, 0}, outline[0]).ok());
        EXPECT_TRUE(api_curve_line({100, 0, 0}, {100, 60, 0}, outline[1]).ok());
        EXPECT_TRUE(api_curve_line({100, 60, 0}, {0, 60, 0}, outline[2]).ok());
        EXPECT_TRUE(api_curve_arc_3pt({0, 60, 0}, {-10, 30, 0}, {0, 0, 0}, false, outline[3]).ok());
        plate = add_flat(outline, true);
        std::vector<EDGE*> hole(1, nullptr);
        EXPECT_TRUE(api_curve_arc_3pt({45, 30, 0}, {50, 35, 0}, {55, 30, 0}, true, hole[0]).ok());
        (void)add_flat(hole, false);
        EXPECT_FALSE(regenerate_part(part).status.is_error());
    }

    flat_object* add_flat(const std::vector<EDGE*>& edges, bool solid)
    {
        flat_feature* made = nullptr;
        EXPECT_TRUE(api_qvl_create_flat_feature(part, &made).ok());
        EXPECT_TRUE(made->create_FlatObject({}, {}, 0, solid, nullptr).ok());
        EXPECT_TRUE(made->get_FlatObject()->build_Body1D(edges).ok());
        return made->get_FlatObject();
    }

    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    flat_object* plate = nullptr;
};

TEST_F(ReliefReachOnArcs, ThePlatesLoopsFollowItsArcsAndItsHoleExactly)
{
    const std::vector<region_pieces::Loop> loops = relief_reach::plate_loops(plate->get_Body2D());
    ASSERT_EQ(loops.size(), 2u);
    const region_pieces::Loop& outline = loops[0].size() == 4 ? loops[0] : loops[1];
    const region_pieces::Loop& hole = loops[0].size() == 4 ? loops[1] : loops[0];
    ASSERT_EQ(outline.size(), 4u);
    ASSERT_EQ(hole.size(), 2u);
    // The arc side stands 10 off its chord of 60: bulge 10 / 30, turning
    // the way the outline runs.
    int arcs = 0;
    for (std::size_t i = 0; i < outline.size(); ++i)
        if (outline.bulge(i) != 0.0) {
            ++arcs;
            EXPECT_NEAR(std::fabs(outline.bulge(i)), 1.0 / 3.0, 1e-12);
        }
    EXPECT_EQ(arcs, 1);
    // The hole as two half circles, both turning the same way.
    EXPECT_NEAR(std::fabs(hole.bulge(0)), 1.0, 1e-12);
    EXPECT_NEAR(hole.bulge(1), hole.bulge(0), 1e-12);
    const region_pieces::Region region{loops, {}, {}};
    EXPECT_FALSE(region_pieces::is_left(region, {50, 34.99, 0}));
    EXPECT_TRUE(region_pieces::is_left(region, {50, 35.01, 0}));
    EXPECT_TRUE(region_pieces::is_left(region, {-9.99, 30, 0}));
    EXPECT_FALSE(region_pieces::is_left(region, {-10.01, 30, 0}));
}

TEST_F(ReliefReachOnArcs, ABendBesideTheHoleStandsOverItForTheHolesRealWidth)
{
    relief_profile::Sizes sizes;
    sizes.shape = 1;
    sizes.align = relief_profile::distance;
    sizes.mode = relief_profile::two_distances;
    sizes.distance1 = sizes.distance2 = 0.0;
    sizes.gap = 2.0;
    sizes.depth = 26.0;
    sizes.extra_depth = 2.0;
    const SPAposition p1(0, 0, 0), p2(100, 0, 0);
    const std::vector<region_pieces::Loop> loops = relief_reach::plate_loops(plate->get_Body2D());
    const relief_reach::Sides sides = relief_reach::sides_at(loops, p1, p2);
    const relief_profile::Profile profile =
        relief_profile::compute(p1, p2, sizes, true, std::nullopt, 2.0, sides.start, sides.end);
    const SPAvector u = profile.along;
    const relief_reach::Judgement judged =
        relief_reach::judge(loops, profile, sizes, p1, {(profile.q[5] - p1) % u, (profile.q[4] - p1) % u});
    EXPECT_EQ(judged.harm, relief_reach::Harm::bend_over_opening);
    EXPECT_EQ(judged.pieces, 1);
    EXPECT_NEAR(judged.off_plate, 6.0, 1e-5);
}

}  // namespace
