// The Bend panel on a flange whose wall has an arc side. The plate is
// 100 x 50 x 2 (inner radius 2); the flange tool's 90 degree flange of
// length 30 over the whole long edge, relief "None" and align "Outside",
// stands its wall on the bend's far edge: in the wall's own frame (x along
// that edge from the corner at x = 0, y up the wall) the rectangle
// (0, 0), (100, 0), (100, 26), (0, 26). The user then gave the wall arc
// sides by dragging their middles.
//
// "Adjust to sketch" moves the wall's sketch back by as much as the bend's
// corner it stands on moved: the whole outline, its arcs whole with it.
// Distance 1 or Distance 2 typed and applied shortens the bend, and the
// wall's far side (corners 1 and 2) follows the far edge's new end: an arc
// between those corners goes along whole, an arc from a far corner to a
// near one follows its ends keeping its radius and its side.
//
// Each edit is checked against the closed form: the outline, the arcs'
// centres and radii, the wall's volume (its area times the thickness 2).
// One Undo gives back the saved text (to 1e-9) and the wall; Redo gives the
// edit again.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "dialogs/panels/bend_variables_bar.h"
#include "features/flange_bend_feature.h"
#include "features/flange_bend_placement.h"
#include "flange_plate.h"
#include "long_edge_flange.h"
#include "model/history/history_manager.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "named_child.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/modeling/mass_props.h"
#include "qt_test_application.h"
#include "sketch/sketch_feature.h"
#include "text_differences.h"
#include "tool_harness.h"
#include "tools/flange_creation.h"
#include "widget_clicks.h"

// Named, so that the unity build's other files in this program keep their
// own short names.
namespace flange_arc_wall_panel {

using dialogs::CBendVariablesBar;

constexpr double sheet = flange_test::plate_thickness;
// The wall's flat height: the flange's 30 less the r + t its bend takes.
constexpr double wall_height = 26.0;

// What a circular segment of the radius over the angle adds beyond its chord.
double segment_area(double radius, double angle) { return 0.5 * radius * radius * (angle - std::sin(angle)); }
// The same over a chord of the length.
double segment_over_chord(double radius, double chord) { return segment_area(radius, 2.0 * std::asin(0.5 * chord / radius)); }

SPAposition xy(double x, double y) { return {x, y, 0.0}; }

// An arc side of the wall as it should stand, in the wall's frame.
struct ArcSide {
    int segment;
    SPAposition centre;
    SPAposition middle;
    double radius;
};

class ArcWallBendPanel : public TestApplication, public ::testing::Test {
protected:
    ArcWallBendPanel() : plate(flange_test::make_plate(harness.root()))
    {
        const flange_creation::Request request = flange_test::long_edge_flange_request(plate);
        made = flange_creation::apply(request);
        EXPECT_TRUE(made.ok) << made.why;
        wall = made.sketch;
        panel.Create();
    }

    SPAtransf frame() const { return wall->get_FlatObject()->get_ReferenceTransf(); }
    SPAposition in_frame(const SPAposition& p) const { return p * frame().inverse(); }
    SPAposition in_sketch(const SPAposition& p) const { return p * frame(); }

    // The wall reshaped as the user reshaped it, before the edit under test:
    // outside that edit's undo step.
    void reshape(const std::function<void()>& change)
    {
        ASSERT_TRUE(api_run([&] {
                        change();
                        EXPECT_TRUE(wall->apply_to_Body());
                        EXPECT_FALSE(regenerate_part(plate.part).status.is_error());
                    }).ok());
        harness.history()->clear_RedoList();
    }
    // The side's middle dragged to the point given in the wall's frame.
    void bend_side(int segment, const SPAposition& middle)
    {
        reshape([&] { ASSERT_TRUE(wall->move_MidPoint(segment, in_sketch(middle))); });
    }

    double wall_volume() const
    {
        double v = 0.0;
        EXPECT_TRUE(api_body_volume(wall->get_FlatObject()->get_Body3D(), v).ok());
        return v;
    }

    void expect_wall(const std::vector<SPAposition>& corners, const std::vector<ArcSide>& arcs, double area,
                     const char* when) const
    {
        SCOPED_TRACE(when);
        ASSERT_EQ(wall->get_VertexCount(), static_cast<int>(corners.size()));
        for (int k = 0; k < wall->get_VertexCount(); ++k)
            EXPECT_NEAR((in_frame(wall->get_VertexPosition(k)) - corners[static_cast<std::size_t>(k)]).len(), 0.0,
                        1e-9)
                << "corner " << k;
        int arc_count = 0;
        for (int s = 0; s < wall->get_VertexCount(); ++s)
            arc_count += wall->get_Radius(s) != 0.0 ? 1 : 0;
        EXPECT_EQ(arc_count, static_cast<int>(arcs.size()));
        for (const ArcSide& arc : arcs) {
            EXPECT_NEAR(wall->get_Radius(arc.segment), arc.radius, 1e-9) << "side " << arc.segment;
            EXPECT_NEAR((in_frame(wall->get_ArcCenter(arc.segment)) - arc.centre).len(), 0.0, 1e-9)
                << "centre of side " << arc.segment;
            EXPECT_NEAR((in_frame(wall->get_MidPoint(arc.segment)) - arc.middle).len(), 0.0, 1e-9)
                << "middle of side " << arc.segment;
        }
        EXPECT_NEAR(wall_volume(), area * sheet, 1e-6);
    }

    // One Undo gives back the wall as it was drawn, Redo the edit's text and
    // wall, and Undo again the text saved before the edit (without the redo
    // list, which the model had none of then).
    void expect_undo_and_redo(const std::string& before, const std::string& edited, const std::function<void()>& drawn,
                              const std::function<void()>& edited_wall)
    {
        ASSERT_TRUE(harness.undo());
        drawn();
        ASSERT_TRUE(harness.redo());
        EXPECT_EQ(test_support::records_differing_beyond(harness.model_text(), edited, 1e-9), "");
        edited_wall();
        ASSERT_TRUE(harness.undo());
        harness.history()->clear_RedoList();
        EXPECT_EQ(test_support::records_differing_beyond(harness.model_text(), before, 1e-9), "");
        drawn();
    }

    tool_harness::ToolHarness harness;
    flange_test::Plate plate;
    flange_creation::Result made;
    sketch_feature* wall = nullptr;
    CBendVariablesBar panel;
};

// The first side pulled in to x = 3 .. 96 of the far edge, and the top side
// bent out through (49.5, 41.5): an arc of radius 77.5 about (49.5, -36)
// over the chord of 93. "Adjust to sketch" widens relief 1 by 4 and relief
// 2 by 3; the wall stands where it was drawn, its frame now starting at the
// corner 3 further on: the corners at 0 and 93, the arc about (46.5, -36),
// its radius 77.5.
TEST_F(ArcWallBendPanel, AdjustToSketchCarriesAnArcSideWholeAndOneUndoGivesTheWallBack)
{
    ASSERT_TRUE(made.ok);
    reshape([&] {
        for (const auto& [vertex, along] : {std::pair{0, 3.0}, {3, 3.0}, {1, -4.0}, {2, -4.0}})
            ASSERT_TRUE(wall->set_VertexPosition(vertex, in_sketch(in_frame(wall->get_VertexPosition(vertex)) +
                                                                   SPAvector(along, 0.0, 0.0))));
    });
    bend_side(2, xy(49.5, 41.5));
    const double area = 93.0 * wall_height + segment_over_chord(77.5, 93.0);
    expect_wall({xy(3, 0), xy(96, 0), xy(96, 26), xy(3, 26)}, {{2, xy(49.5, -36), xy(49.5, 41.5), 77.5}}, area,
                "drawn");
    std::vector<SPAposition> drawn;
    for (int k = 0; k < 4; ++k)
        drawn.push_back(wall->get_Vertex3DPosition(k));
    const SPAposition drawn_centre = wall->get_ArcCenter3D(2);
    const std::string before = harness.model_text();

    panel.SetFeature(made.bend);
    test_support::click_widget(child<QPushButton>(panel, "adjust_to_sketch"));
    EXPECT_EQ(harness.message_box_texts(), std::vector<std::string>{});
    EXPECT_NEAR(made.bend->get_DoubleParameter(flange_placement::relief1_id), 4.0, 1e-9);
    EXPECT_NEAR(made.bend->get_DoubleParameter(flange_placement::relief2_id), 3.0, 1e-9);
    expect_wall({xy(0, 0), xy(93, 0), xy(93, 26), xy(0, 26)}, {{2, xy(46.5, -36), xy(46.5, 41.5), 77.5}}, area,
                "adjusted");
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR((wall->get_Vertex3DPosition(k) - drawn[static_cast<std::size_t>(k)]).len(), 0.0, 1e-9)
            << "corner " << k << " stays where it was drawn";
    EXPECT_NEAR((wall->get_ArcCenter3D(2) - drawn_centre).len(), 0.0, 1e-9);
    const std::string adjusted = harness.model_text();

    expect_undo_and_redo(
        before, adjusted,
        [&] {
            expect_wall({xy(3, 0), xy(96, 0), xy(96, 26), xy(3, 26)}, {{2, xy(49.5, -36), xy(49.5, 41.5), 77.5}},
                        area, "undone");
        },
        [&] {
            expect_wall({xy(0, 0), xy(93, 0), xy(93, 26), xy(0, 26)}, {{2, xy(46.5, -36), xy(46.5, 41.5), 77.5}},
                        area, "redone");
        });
}

// The wall's sides bent before a distance is typed: the far side (100, 0)
// to (100, 26) into a half circle of radius 13 out past the bend's end,
// and the top side (100, 26) to (0, 26) into an arc of radius sqrt(4100)
// through (50, 26 - 40 + sqrt(4100)) about (50, -14).
struct DistanceCase {
    const char* name;
    const char* field;  // "first" (the far side's end of the edge) or "second" (the wall's origin)
    bool far_side_arc;
    bool top_arc;
};

class ArcWallDistances : public ArcWallBendPanel, public ::testing::WithParamInterface<DistanceCase> {};

const double top_radius = std::sqrt(4100.0);

// 20 typed: the bend and its far edge 80 long. The far side at x = 80 of the
// wall's frame: its half circle about (80, 13) whole, the top arc over the
// chord of 80 about (40, -24), still of radius sqrt(4100).
TEST_P(ArcWallDistances, ShortenTheBendAndTheWallsFarSideTakesItsArcsAlong)
{
    ASSERT_TRUE(made.ok);
    const DistanceCase& c = GetParam();
    std::vector<ArcSide> drawn_arcs, fitted_arcs;
    double drawn_area = 100.0 * wall_height, fitted_area = 80.0 * wall_height;
    if (c.far_side_arc) {
        bend_side(1, xy(113, 13));
        drawn_arcs.push_back({1, xy(100, 13), xy(113, 13), 13.0});
        fitted_arcs.push_back({1, xy(80, 13), xy(93, 13), 13.0});
        drawn_area += 0.5 * std::numbers::pi * 13.0 * 13.0;
        fitted_area += 0.5 * std::numbers::pi * 13.0 * 13.0;
    }
    if (c.top_arc) {
        bend_side(2, xy(50, -14 + top_radius));
        drawn_arcs.push_back({2, xy(50, -14), xy(50, -14 + top_radius), top_radius});
        fitted_arcs.push_back({2, xy(40, -24), xy(40, -24 + top_radius), top_radius});
        drawn_area += segment_over_chord(top_radius, 100.0);
        fitted_area += segment_over_chord(top_radius, 80.0);
    }
    const std::vector<SPAposition> drawn_corners{xy(0, 0), xy(100, 0), xy(100, 26), xy(0, 26)};
    expect_wall(drawn_corners, drawn_arcs, drawn_area, "drawn");
    const std::string before = harness.model_text();

    panel.SetFeature(made.bend);
    test_support::type_text(child<QLineEdit>(panel, c.field), "20");
    test_support::click_widget(child<QPushButton>(panel, "apply"));
    EXPECT_EQ(harness.message_box_texts(), std::vector<std::string>{});
    const std::vector<SPAposition> fitted_corners{xy(0, 0), xy(80, 0), xy(80, 26), xy(0, 26)};
    expect_wall(fitted_corners, fitted_arcs, fitted_area, "fitted");
    const std::string fitted = harness.model_text();

    expect_undo_and_redo(
        before, fitted, [&] { expect_wall(drawn_corners, drawn_arcs, drawn_area, "undone"); },
        [&] { expect_wall(fitted_corners, fitted_arcs, fitted_area, "redone"); });
}

INSTANTIATE_TEST_SUITE_P(
    ArcSides, ArcWallDistances,
    ::testing::Values(DistanceCase{"FarSideHalfCircleDistance1", "first", true, false},
                      DistanceCase{"FarSideHalfCircleDistance2", "second", true, false},
                      DistanceCase{"TopArcDistance1", "first", false, true},
                      DistanceCase{"TopArcDistance2", "second", false, true},
                      DistanceCase{"BothArcsDistance2", "second", true, true}),
    [](const ::testing::TestParamInfo<DistanceCase>& info) { return std::string(info.param.name); });

}  // namespace flange_arc_wall_panel
