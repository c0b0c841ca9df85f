// A flange wall's arc side that starts at one of the wall's two corners on
// the bend (corners 0 and 1, which follow the bend's far corners) stays the
// arc it was drawn as when the part is regenerated.
//
// The long-edge flange of long_edge_flange.h stands its wall, in its own
// frame (x along the bend's far edge, y up the wall), on the rectangle
// (0, 0), (100, 0), (100, 26), (0, 26). Its far side, from corner 1 at
// (100, 0) to corner 2 at (100, 26), is dragged out through (108, 13): the
// arc through the three points has its centre on y = 13 at x = 1495 / 16,
// radius 233 / 16.
//
// Corners 0 and 1 are held on the bend line at every placement (and, once
// bound, on the bend's corners): a committed edit regenerates the part and
// the arc keeps its centre and radius, the wall its area. The whole sketch
// moved along the bend and then undone gives back the saved text (to 1e-9)
// and the wall's volume.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "features/flange_bend_feature.h"
#include "features/flange_bend_placement.h"
#include "flange_plate.h"
#include "long_edge_flange.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/modeling/mass_props.h"
#include "sketch/sketch_feature.h"
#include "text_differences.h"
#include "tool_harness.h"
#include "tools/flange_creation.h"

namespace flange_wall_corner_arc {

constexpr double sheet = flange_test::plate_thickness;
constexpr double wall_width = 100.0;
constexpr double wall_height = 26.0;
constexpr double far_radius = 233.0 / 16.0;
const SPAposition far_centre(1495.0 / 16.0, 13.0, 0.0);
const SPAposition far_middle(108.0, 13.0, 0.0);

// The wall's area: its rectangle and the segment the far arc adds beyond
// its chord of 26 (the arc bulges out, the short way round).
double wall_area()
{
    const double angle = 2.0 * std::asin(0.5 * wall_height / far_radius);
    return wall_width * wall_height + 0.5 * far_radius * far_radius * (angle - std::sin(angle));
}

class FlangeWallCornerArc : public ::testing::Test {
protected:
    FlangeWallCornerArc() : plate(flange_test::make_plate(harness.root()))
    {
        made = flange_creation::apply(flange_test::long_edge_flange_request(plate));
        EXPECT_TRUE(made.ok) << made.why;
        wall = made.sketch;
    }

    SPAtransf frame() const { return wall->get_FlatObject()->get_ReferenceTransf(); }
    SPAposition in_frame(const SPAposition& p) const { return p * frame().inverse(); }

    double wall_volume() const
    {
        double v = 0.0;
        EXPECT_TRUE(api_body_volume(wall->get_FlatObject()->get_Body3D(), v).ok());
        return v;
    }

    // The far side dragged out through (108, 13), as the user drew it:
    // outside the undo step of the edit under test.
    void bend_far_side()
    {
        ASSERT_TRUE(api_run([&] {
                        ASSERT_TRUE(wall->move_MidPoint(1, far_middle * frame()));
                        EXPECT_TRUE(wall->apply_to_Body());
                        EXPECT_FALSE(regenerate_part(plate.part).status.is_error());
                    }).ok());
        harness.history()->clear_RedoList();
        expect_wall("drawn");
    }

    // The wall as drawn, moved the given distance along the bend line.
    void expect_wall(const char* when, double along = 0.0) const
    {
        SCOPED_TRACE(when);
        const SPAvector by(along, 0.0, 0.0);
        const SPAposition corners[] = {{0, 0, 0}, {wall_width, 0, 0}, {wall_width, wall_height, 0}, {0, wall_height, 0}};
        ASSERT_EQ(wall->get_VertexCount(), 4);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR((in_frame(wall->get_VertexPosition(k)) - (corners[k] + by)).len(), 0.0, 1e-9)
                << "corner " << k;
        EXPECT_NEAR(wall->get_Radius(1), far_radius, 1e-9);
        EXPECT_NEAR((in_frame(wall->get_ArcCenter(1)) - (far_centre + by)).len(), 0.0, 1e-9);
        EXPECT_NEAR((in_frame(wall->get_MidPoint(1)) - (far_middle + by)).len(), 0.0, 1e-9);
        for (const int straight : {0, 2, 3})
            EXPECT_EQ(wall->get_Radius(straight), 0.0) << "side " << straight;
        EXPECT_NEAR(wall_volume(), wall_area() * sheet, 1e-6);
    }

    tool_harness::ToolHarness harness;
    flange_test::Plate plate;
    flange_creation::Result made;
    sketch_feature* wall = nullptr;
};

TEST_F(FlangeWallCornerArc, ACommittedEditKeepsTheArcFromABendCornerWhole)
{
    ASSERT_TRUE(made.ok);
    ASSERT_NO_FATAL_FAILURE(bend_far_side());
    bool committed = false;
    ASSERT_TRUE(api_run([&] { committed = wall->commit_Edit(); }).ok());
    EXPECT_TRUE(committed);
    expect_wall("committed");
}

// The whole sketch moved along the bend line, as one undo step: by nothing
// (corners 0 and 1 land on the bend's corners and are bound to them), and
// by 5 (they leave the corners; the wall and its arc stand 5 further on).
TEST_F(FlangeWallCornerArc, TheWholeSketchMovedAlongTheBendThenUndoneGivesTheWallBack)
{
    ASSERT_TRUE(made.ok);
    ASSERT_NO_FATAL_FAILURE(bend_far_side());
    const std::string before = harness.model_text();
    const double drawn_volume = wall_volume();

    struct Case {
        double along;
        bool bound;
    };
    for (const Case c : {Case{0.0, true}, Case{5.0, false}}) {
        SCOPED_TRACE(c.along);
        const SPAvector shift = SPAvector(c.along, 0.0, 0.0) * frame();
        bool moved = false;
        ASSERT_TRUE(api_run([&] {
                        record_delta_state_event();
                        moved = wall->translate_Vertices(shift, false);
                    }).ok());
        EXPECT_TRUE(moved);
        EXPECT_EQ(wall->is_VertexAttached(0), c.bound);
        EXPECT_EQ(wall->is_VertexAttached(1), c.bound);
        expect_wall("moved", c.along);

        ASSERT_TRUE(harness.undo());
        harness.history()->clear_RedoList();
        EXPECT_EQ(test_support::records_differing_beyond(harness.model_text(), before, 1e-9), "");
        EXPECT_NEAR(wall_volume(), drawn_volume, 1e-6);
        expect_wall("undone");
    }
}

// Corners 0 and 1 bound to the bend's corners, relief 1 then made 4 wide:
// the bend's far corner, and corner 1 with it, moves to x = 96 while
// corner 2 stays at (100, 26). The far arc follows its ends: radius
// 233 / 16 still, its centre that far from both, inside the wall as before.
TEST_F(FlangeWallCornerArc, ACornerFollowingTheBendsCornerTakesTheArcAlong)
{
    ASSERT_TRUE(made.ok);
    ASSERT_NO_FATAL_FAILURE(bend_far_side());
    ASSERT_TRUE(api_run([&] { EXPECT_TRUE(wall->translate_Vertices(SPAvector(0.0, 0.0, 0.0), false)); }).ok());
    ASSERT_TRUE(wall->is_VertexAttached(1));
    double taken = 0.0;
    ASSERT_TRUE(api_run([&] {
                    ASSERT_TRUE(made.bend->set_DoubleParameter(flange_placement::relief1_id, 4.0, taken, 1));
                    EXPECT_FALSE(regenerate_part(plate.part).status.is_error());
                }).ok());

    const SPAposition corner1(96, 0, 0), corner2(wall_width, wall_height, 0);
    EXPECT_NEAR((in_frame(wall->get_VertexPosition(1)) - corner1).len(), 0.0, 1e-9);
    EXPECT_NEAR((in_frame(wall->get_VertexPosition(2)) - corner2).len(), 0.0, 1e-9);
    EXPECT_NEAR(wall->get_Radius(1), far_radius, 1e-9);
    const SPAposition centre = in_frame(wall->get_ArcCenter(1));
    EXPECT_NEAR((centre - corner1).len(), far_radius, 1e-9);
    EXPECT_NEAR((centre - corner2).len(), far_radius, 1e-9);
    EXPECT_NEAR((in_frame(wall->get_MidPoint(1)) - centre).len(), far_radius, 1e-9);
    // Inside the wall: left of the chord from corner 1 up to corner 2.
    const SPAvector chord = corner2 - corner1, to_centre = centre - corner1;
    EXPECT_GT(chord.x() * to_centre.y() - chord.y() * to_centre.x(), 0.0);
    // The wall: its quadrilateral and the segment beyond the new chord.
    const double angle = 2.0 * std::asin(0.5 * chord.len() / far_radius);
    const double quadrilateral = 0.5 * (96.0 * wall_height + wall_width * wall_height);
    EXPECT_NEAR(wall_volume(),
                (quadrilateral + 0.5 * far_radius * far_radius * (angle - std::sin(angle))) * sheet, 1e-6);
}

}  // namespace flange_wall_corner_arc
