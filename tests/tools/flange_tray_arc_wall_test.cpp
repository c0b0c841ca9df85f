// The tray of flange_tray_fixture.h with the left wall's top side bent
// into an arc of radius 30 over its chord, bulging up from the wall (its
// middle dragged there). In the left wall's frame (x along its bend's far
// edge from the bottom relief's corner, y up the wall) the wall spans
// x = 0 .. 52 between the reliefs of depth 4, its top from (52, 26) to
// (0, 26) an arc about (26, 26 - sqrt(224)).
//
// An edit that moves the top end of the left bend moves the wall's far side
// (corners 1 and 2) with it, and the arc from corner 2 to corner 3 follows
// its ends: radius 30, bulging up as before, about the middle of its new
// chord. The Relief panel's Apply with the top relief's depth set to 6
// (align "Distance") sets that end back by 2, to x = 50; the top bend's
// angle typed as 60 degrees ("Edit Dimension") leaves the top relief only
// 4 tan(30 degrees) deep, so the end moves out to 56 - 4 tan(30 degrees).
// The wall's volume is its closed form with the arc's segment added (and the
// tray's, where its closed form holds); one Undo gives back the saved text
// (to 1e-9) and the volume, and Redo the edit's text.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "flange_tray_fixture.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/modeling/mass_props.h"
#include "text_differences.h"

namespace flange_tray_arc_wall {

using namespace flange_tray;

constexpr double arc_radius = 30.0;

// What the arc of the radius adds beyond its chord of the given length.
double segment_over_chord(double radius, double chord)
{
    const double angle = 2.0 * std::asin(0.5 * chord / radius);
    return 0.5 * radius * radius * (angle - std::sin(angle));
}

class FlangeTrayArcWall : public FlangeTray {
protected:
    sketch_feature* wall() const { return made[left].sketch; }
    SPAtransf frame() const { return wall()->get_FlatObject()->get_ReferenceTransf(); }
    SPAposition in_frame(const SPAposition& p) const { return p * frame().inverse(); }

    double wall_volume() const
    {
        double v = 0.0;
        EXPECT_TRUE(api_body_volume(wall()->get_FlatObject()->get_Body3D(), v).ok());
        return v;
    }
    // The wall of the width with its arc top: its area times the sheet.
    static double wall_closed_form(double width)
    {
        return (width * wall_height + segment_over_chord(arc_radius, width)) * sheet;
    }

    // The top's middle dragged up over its chord: outside the edit's step.
    void bend_the_top()
    {
        const double width = drawn_width;
        ASSERT_NEAR(in_frame(wall()->get_VertexPosition(1)).x(), width, 1e-9);
        const double sagitta = arc_radius - std::sqrt(arc_radius * arc_radius - 0.25 * width * width);
        ASSERT_TRUE(api_run([&] {
                        EXPECT_TRUE(
                            wall()->move_MidPoint(2, SPAposition(0.5 * width, wall_height + sagitta, 0) * frame()));
                        EXPECT_TRUE(wall()->apply_to_Body());
                        EXPECT_FALSE(regenerate_part(part).status.is_error());
                    }).ok());
        harness.history()->clear_RedoList();
        expect_left_wall(width, "drawn");
        EXPECT_NEAR(wall_volume(), wall_closed_form(width), 1e-6);
    }

    // After the edit (the wall now the given width): Undo gives the drawn
    // tray back, Redo the edit, and Undo again the text saved before it.
    void expect_undo_and_redo(const std::string& before, double drawn_volume, double width)
    {
        const std::string edited_text = harness.model_text();
        const double edited_volume = volume();
        ASSERT_TRUE(harness.undo());
        expect_left_wall(drawn_width, "undone");
        EXPECT_NEAR(volume(), drawn_volume, 1e-6);
        ASSERT_TRUE(harness.redo());
        EXPECT_EQ(test_support::records_differing_beyond(harness.model_text(), edited_text, 1e-9), "");
        expect_left_wall(width, "redone");
        EXPECT_NEAR(volume(), edited_volume, 1e-6);
        ASSERT_TRUE(harness.undo());
        harness.history()->clear_RedoList();
        EXPECT_EQ(test_support::records_differing_beyond(harness.model_text(), before, 1e-9), "");
        expect_left_wall(drawn_width, "undone again");
        EXPECT_NEAR(volume(), drawn_volume, 1e-6);
        EXPECT_NEAR(wall_volume(), wall_closed_form(drawn_width), 1e-6);
    }

    static constexpr double drawn_width = tray_width - 2.0 * first_setback;

    // The wall's corners at x = 0 and the given width, its top an arc of
    // radius 30 over the chord, bulging up.
    void expect_left_wall(double width, const char* when) const
    {
        SCOPED_TRACE(when);
        const SPAposition corners[] = {{0, 0, 0}, {width, 0, 0}, {width, wall_height, 0}, {0, wall_height, 0}};
        ASSERT_EQ(wall()->get_VertexCount(), 4);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR((in_frame(wall()->get_VertexPosition(k)) - corners[k]).len(), 0.0, 1e-9) << "corner " << k;
        const double below = std::sqrt(arc_radius * arc_radius - 0.25 * width * width);
        const SPAposition centre(0.5 * width, wall_height - below, 0.0);
        EXPECT_NEAR(wall()->get_Radius(2), arc_radius, 1e-9);
        EXPECT_NEAR((in_frame(wall()->get_ArcCenter(2)) - centre).len(), 0.0, 1e-9);
        EXPECT_NEAR((in_frame(wall()->get_MidPoint(2)) - (centre + SPAvector(0, arc_radius, 0))).len(), 0.0, 1e-9);
        for (const int straight : {0, 1, 3})
            EXPECT_EQ(wall()->get_Radius(straight), 0.0) << "side " << straight;
    }
};

TEST_F(FlangeTrayArcWall, ADeeperReliefMovesTheWallsFarSideAndItsArcFollowsThenOneUndoGivesTheTrayBack)
{
    ASSERT_EQ(made.size(), 4u);
    ASSERT_NO_FATAL_FAILURE(bend_the_top());
    constexpr double D = first_setback;
    constexpr double r = first_radius;
    const double drawn_volume =
        closed_form({D, D, D, D}, {r, r, r, r}) + segment_over_chord(arc_radius, drawn_width) * sheet;
    EXPECT_NEAR(volume(), drawn_volume, 1e-6);
    const std::string before = harness.model_text();

    const RegenerationResult edited = edit_relief_depth(top, 6.0);
    ASSERT_FALSE(edited.refused);
    EXPECT_FALSE(edited.status.is_error());
    for (const std::string& message : edited.messages)
        ADD_FAILURE() << message;
    const double width = drawn_width - 2.0;
    expect_left_wall(width, "deeper relief");
    expect_walls_over_bends("deeper relief");
    EXPECT_NEAR(wall_volume(), wall_closed_form(width), 1e-6);
    EXPECT_NEAR(volume(), closed_form({6.0, D, D, D}, {r, r, r, r}) + segment_over_chord(arc_radius, width) * sheet,
                1e-6);
    expect_undo_and_redo(before, drawn_volume, width);
}

TEST_F(FlangeTrayArcWall, AnAngleTypedForTheTopBendMovesTheWallsFarSideAndOneUndoGivesTheTrayBack)
{
    ASSERT_EQ(made.size(), 4u);
    ASSERT_NO_FATAL_FAILURE(bend_the_top());
    const double drawn_volume = volume();
    const std::string before = harness.model_text();

    FlangeAngleTyped typed;
    edit_angle(top, 60.0, typed);
    EXPECT_TRUE(typed.told.empty());
    ASSERT_DOUBLE_EQ(made[top].bend->get_BendObject()->get_Angle(), 60.0);
    const double width = tray_width - first_setback - first_setback * std::tan(std::numbers::pi / 6.0);
    expect_left_wall(width, "top bend at 60 degrees");
    // The top wall leans at the angle: each wall over its bend.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("top bend at 60 degrees, flange " + std::to_string(i));
        expect_wall_over_bend(i);
    }
    EXPECT_NEAR(wall_volume(), wall_closed_form(width), 1e-6);
    expect_undo_and_redo(before, drawn_volume, width);
}

}  // namespace flange_tray_arc_wall
