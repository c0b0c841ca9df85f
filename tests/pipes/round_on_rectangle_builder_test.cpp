#include "pipe_test_document.h"
#include "pipes/rectangular_transition_builders.h"
#include "platform/kernel/entity/entity.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/containment.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using pipes::TransitionSplitFlags;
using pipes_test::RecordingPipeDocument;

// Every side split, no corner (the dialog's defaults).
const TransitionSplitFlags no08_defaults{false, true, false, true, false, true, false, true};
const TransitionSplitFlags no08_none{};
const TransitionSplitFlags no08_all{true, true, true, true, true, true, true, true};

double no08_volume(const pipes::pipe* p)
{
    double volume = 0.0;
    const outcome measured = api_body_volume(p->get_Body(), volume);
    EXPECT_TRUE(measured.ok()) << measured.message();
    return volume;
}

bool no08_holds(const pipes::pipe* p, const SPAposition& at)
{
    point_containment where = point_unknown;
    EXPECT_TRUE(api_point_in_body(at, p->get_Body(), where).ok());
    return where == point_inside;
}

// The 400 x 400 rectangle (corners R 20) under the circle of D 200 at
// H 300, measure 0: the metal lies within t inside the outer surface, on
// the flat triangles and on the conical corners. Halfway up, side 0's
// triangle stands on x = 200 - z/3 with the outward normal (3, 0, 1)/sqrt 10;
// corner 0's middle ruling runs from 274.56 to 100 from the axis along
// the diagonal, its outward normal (0.864 out, 0.503 up).
TEST(RoundOnRectangle, TheMetalLiesWithinTheWallInsideTheOuterSurface)
{
    for (const TransitionSplitFlags& splits : {no08_defaults, no08_none, no08_all}) {
        RecordingPipeDocument document;
        ASSERT_TRUE(pipes::CreatePipeObject08(400, 400, 20, 200, 0, 0, 300, 2, splits, 0));
        ASSERT_EQ(document.pipes().size(), 1u);
        const pipes::pipe* p = document.pipes()[0];
        EXPECT_EQ(p->get_ThickenSide(), pipes::thicken_sides::against_normal);
        EXPECT_TRUE(p->get_Flag());
        const SPAvector side_normal = SPAvector(3, 0, 1) / std::sqrt(10.0);
        const SPAposition on_side(150, 30, 150);
        EXPECT_TRUE(no08_holds(p, on_side - side_normal * 1.0));
        EXPECT_FALSE(no08_holds(p, on_side + side_normal * 1.0));
        EXPECT_FALSE(no08_holds(p, on_side - side_normal * 3.0));
        const double reach = (274.5584412 + 100.0) / 2.0;
        const double slant = std::hypot(174.5584412, 300.0);
        const SPAvector diagonal = SPAvector(1, -1, 0) / std::sqrt(2.0);
        const SPAvector corner_normal = diagonal * (300.0 / slant) + SPAvector(0, 0, 174.5584412 / slant);
        const SPAposition on_corner = SPAposition(0, 0, 150) + diagonal * reach;
        EXPECT_TRUE(no08_holds(p, on_corner - corner_normal * 1.0));
        EXPECT_FALSE(no08_holds(p, on_corner + corner_normal * 1.0));
        EXPECT_FALSE(no08_holds(p, on_corner - corner_normal * 3.0));
    }
}

// Splitting cuts pieces but moves no metal.
TEST(RoundOnRectangle, SplitsDoNotChangeTheVolume)
{
    double volumes[2] = {};
    int i = 0;
    for (const TransitionSplitFlags& splits : {no08_none, no08_all}) {
        RecordingPipeDocument document;
        ASSERT_TRUE(pipes::CreatePipeObject08(400, 300, 20, 200, 30, -20, 300, 2, splits, 2));
        volumes[i++] = no08_volume(document.pipes()[0]);
    }
    EXPECT_GT(volumes[0], 0.0);
    EXPECT_NEAR(volumes[1], volumes[0], 1e-6 * volumes[0]);
}

// Refused before anything is made, the model byte for byte as before: a
// corner radius above half a side, a wall that would overrun a corner
// radius or the circle, no thickness, a measure outside 0..2, a view that
// does not show the model.
TEST(RoundOnRectangle, RefusedBuildsLeaveTheModelAsItWas)
{
    RecordingPipeDocument document;
    ASSERT_TRUE(pipes::CreatePipeObject08(400, 400, 20, 200, 0, 0, 300, 2, no08_defaults, 0));
    ENTITY_LIST model;
    for (ENTITY* e : document.added)
        model.add(e);
    std::string before;
    ASSERT_TRUE(api_save_entity_list_to_text(model, before).ok());
    const int entities_before = live_entity_count();
    EXPECT_FALSE(pipes::CreatePipeObject08(400, 300, 151, 200, 0, 0, 300, 2, no08_defaults, 0));
    EXPECT_FALSE(pipes::CreatePipeObject08(400, 400, 2, 200, 0, 0, 300, 2, no08_defaults, 0));
    EXPECT_FALSE(pipes::CreatePipeObject08(400, 400, 20, 3, 0, 0, 300, 2, no08_defaults, 0));
    EXPECT_FALSE(pipes::CreatePipeObject08(400, 400, 20, 200, 0, 0, 300, 0, no08_defaults, 0));
    EXPECT_FALSE(pipes::CreatePipeObject08(400, 400, 20, 200, 0, 0, 300, 2, no08_defaults, 5));
    document.display_type = 2;
    EXPECT_FALSE(pipes::CreatePipeObject08(400, 400, 20, 200, 0, 0, 300, 2, no08_defaults, 0));
    EXPECT_EQ(live_entity_count(), entities_before);
    EXPECT_EQ(document.added.size(), static_cast<std::size_t>(model.count()));
    std::string after;
    ASSERT_TRUE(api_save_entity_list_to_text(model, after).ok());
    EXPECT_EQ(after, before);
}

}  // namespace
