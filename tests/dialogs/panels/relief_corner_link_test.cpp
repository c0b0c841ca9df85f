// A relief edited after it was made brings its slot to a corner, or takes
// it away, and the flange bend ending at that corner follows, as when the
// relief was made so: on a 100 x 60 x 2 plate (inner radius 2), the top
// flange over its whole edge (its relief sets the top edge back by
// D = r + t = 4, align "Outside"), then the left flange on the 56 left of
// the left edge, 5 short of the top-left corner, its relief's slot 2 wide
// and D + 3 = 7 deep standing clear of the corner (3 to 5 below the top
// bend's plate edge).
//
// The closed form, along the left edge from the corner (distance d, gap g):
// the slot spans d - g to d and reaches 7 deep, a round end adding a half
// disc of radius g / 2 about the point d - g / 2 along, 7 deep. What of it
// lies beyond the corner stands in the top relief's band, already cut. A
// slot that reaches the corner (d <= g) takes the top bend's plate edge
// from the corner down to where the top edge's line leaves the cut: 7, and
// with a round end as far again as its half disc crosses that line,
// sqrt((g / 2)^2 - (d - g / 2)^2). The top bend is then 100 less that, and
// the relief is linked to it; a slot clear of the corner leaves it 100 and
// unlinked. The plate is 6000 less the top band (400), the left band
// (4 (56 - d)) and what of the slot lies in the plate; each bend adds its
// length times the quarter annulus (3 pi) and its wall (26 x 2).
//
// Every road that edits a relief gets this: the Relief panel's Apply, the
// relief's menu, a dimension's drag and Edit Dimension; one Undo gives the
// part, its links and its saved text back, and Redo the edit again.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "dialogs/panels/relief_bar.h"
#include "flange_plate_edges.h"
#include "flange_tray_fixture.h"
#include "named_child.h"
#include "qt_test_application.h"

namespace {

constexpr double corner_setback = 4.0;
constexpr double corner_slot_depth = 7.0;  // the set-back and the relief depth 3
constexpr double left_edge = 56.0;
constexpr double section_area = 3.0 * std::numbers::pi;  // the quarter annulus of radii 2 and 4

// How far a slot at distance d with gap g takes the top bend's plate edge.
double slot_take(bool round, double d, double g)
{
    if (d > g)
        return 0.0;
    const double radius = g / 2.0, off = d - radius;
    return corner_slot_depth + (round && std::abs(off) < radius ? std::sqrt(radius * radius - off * off) : 0.0);
}

// The area of the slot that lies in the plate (below the corner).
double slot_in_plate(bool round, double d, double g)
{
    const double along = d - std::max(d - g, 0.0);
    double area = along * corner_slot_depth;
    if (round) {
        const double radius = g / 2.0;
        // The half disc, less the segment of it beyond the corner's line
        // (its middle s along from that line).
        const double s = std::clamp(d - radius, -radius, radius);
        const double beyond = (radius * radius * std::acos(s / radius) - s * std::sqrt(radius * radius - s * s)) / 2.0;
        area += std::numbers::pi * radius * radius / 2.0 - beyond;
    }
    return area;
}

double plate_area(bool round, double d, double g)
{
    return 6000.0 - 100.0 * corner_setback - corner_setback * (left_edge - d) - slot_in_plate(round, d, g);
}

class ReliefCornerLink : public TestApplication, public ::testing::Test {
protected:
    ReliefCornerLink() = default;

    void make_flanges(int relief_method)
    {
        plate = flange_tray::make_plate(harness.root(), part, 100.0, 60.0);
        flange_creation::Request request = flange_tray::outside_flange_request(plate->get_FlatObject());
        const auto on = [&](double x1, double y1, double x2, double y2) {
            EXPECT_TRUE(find_vertex_reference_at(request.flat, SPAposition(x1, y1, 0.0), request.start));
            EXPECT_TRUE(find_vertex_reference_at(request.flat, SPAposition(x2, y2, 0.0), request.end));
        };
        on(100.0, 60.0, 0.0, 60.0);
        top = flange_creation::apply(request);
        ASSERT_TRUE(top.ok) << top.why;
        on(0.0, left_edge, 0.0, 0.0);
        request.relief_method = relief_method;
        request.relief_gap = 2.0;
        request.relief_depth = 3.0;
        request.position_mode = 3;
        request.first = 5.0;
        request.second = 0.0;
        left = flange_creation::apply(request);
        ASSERT_TRUE(left.ok) << left.why;
    }

    double top_bend() const { return (top.bend->get_Corners()[3] - top.bend->get_Corners()[0]).len(); }

    // The part as the closed form of the left relief at distance d, gap g.
    void expect_part(bool round, double d, double g, const char* when) const
    {
        SCOPED_TRACE(when);
        const double take = slot_take(round, d, g);
        EXPECT_NEAR(top_bend(), 100.0 - take, 1e-9);
        EXPECT_NEAR(flange_plate_edges::plate_edge_under(plate->get_FlatObject(), top.bend), 100.0 - take, 1e-9);
        const bool linked = take > 0.0;
        EXPECT_EQ(left.relief->get_StartNeighbour(), linked ? top.bend : nullptr);
        EXPECT_EQ(top.bend->get_ReliefAtEnd(), linked ? left.relief : nullptr);
        EXPECT_NEAR(flange_plate_edges::volume_of(plate->get_FlatObject()->get_Body3D()), 2.0 * plate_area(round, d, g),
                    1e-6);
        const double bends = (100.0 - take) + (left_edge - d);
        EXPECT_NEAR(flange_plate_edges::volume_of(top.bend->get_BendObject()->get_Body3D()),
                    (100.0 - take) * section_area, 1e-6);
        EXPECT_NEAR(flange_plate_edges::one_solid_volume(part),
                    2.0 * plate_area(round, d, g) + bends * (section_area + 26.0 * 2.0), 1e-6);
    }

    // After the edit: Undo gives the part back, Redo the edit again with
    // the text it saved; undone once more (the redo list let go, which the
    // text holds), the text saved before the edit.
    void expect_undo_and_redo(const std::function<void(const char*)>& expect_before,
                              const std::function<void(const char*)>& expect_after, const std::string& before)
    {
        const std::string after = harness.model_text();
        ASSERT_TRUE(harness.undo());
        expect_before("undone");
        ASSERT_TRUE(harness.redo());
        expect_after("redone");
        EXPECT_EQ(test_support::records_differing_beyond(harness.model_text(), after, 1e-9), "");
        ASSERT_TRUE(harness.undo());
        harness.history()->clear_RedoList();
        expect_before("undone again");
        EXPECT_EQ(test_support::records_differing_beyond(harness.model_text(), before, 1e-9), "");
    }
    void expect_undo_and_redo(bool round, double d0, double g0, double d, double g, const std::string& before)
    {
        expect_undo_and_redo([&](const char* when) { expect_part(round, d0, g0, when); },
                             [&](const char* when) { expect_part(round, d, g, when); }, before);
    }

    tool_harness::ToolHarness harness;
    smpart* part = nullptr;
    flat_feature* plate = nullptr;
    flange_creation::Result top, left;
};

struct PanelEdit {
    const char* name;
    int relief;
    const char* field;
    const char* typed;
    double distance, gap;
};

void PrintTo(const PanelEdit& e, std::ostream* out) { *out << e.name; }

class ReliefPanelCornerEdit : public ReliefCornerLink, public ::testing::WithParamInterface<PanelEdit> {};

TEST_P(ReliefPanelCornerEdit, BringsTheSlotToTheCornerAndTheTopBendFollowsThenUndoAndRedo)
{
    const PanelEdit& edit = GetParam();
    const bool round = edit.relief == flange_creation::relief_circular;
    ASSERT_NO_FATAL_FAILURE(make_flanges(edit.relief));
    expect_part(round, 5.0, 2.0, "made");
    const std::string before = harness.model_text();
    dialogs::CReliefBar panel;
    panel.Create();
    panel.SetFeature(left.relief);
    const int steps = harness.undo_markers();
    child<QLineEdit>(panel, edit.field).setText(edit.typed);
    child<QPushButton>(panel, "apply").click();
    EXPECT_TRUE(harness.message_box_texts().empty());
    EXPECT_EQ(harness.undo_markers(), steps + 1);
    expect_part(round, edit.distance, edit.gap, "applied");
    expect_undo_and_redo(round, 5.0, 2.0, edit.distance, edit.gap, before);

    // Applied again, then the slot moved off the corner: the top bend goes
    // back to its whole edge.
    panel.SetFeature(left.relief);
    child<QLineEdit>(panel, edit.field).setText(edit.typed);
    child<QPushButton>(panel, "apply").click();
    expect_part(round, edit.distance, edit.gap, "applied again");
    child<QLineEdit>(panel, edit.field).setText(std::string(edit.field) == "gap" ? "2" : "5");
    child<QPushButton>(panel, "apply").click();
    expect_part(round, 5.0, 2.0, "moved off");
    ASSERT_TRUE(harness.undo());
    expect_part(round, edit.distance, edit.gap, "moving off undone");
}

INSTANTIATE_TEST_SUITE_P(
    Edits, ReliefPanelCornerEdit,
    ::testing::Values(PanelEdit{"RectangularGap6", flange_creation::relief_rectangular, "gap", "6", 5.0, 6.0},
                      PanelEdit{"RectangularDistance1", flange_creation::relief_rectangular, "first", "1", 1.0, 2.0},
                      PanelEdit{"RoundGap6", flange_creation::relief_circular, "gap", "6", 5.0, 6.0},
                      PanelEdit{"RoundDistance1", flange_creation::relief_circular, "first", "1", 1.0, 2.0}),
    [](const ::testing::TestParamInfo<PanelEdit>& info) { return std::string(info.param.name); });

// The table's wanted top bends, read off the closed form.
TEST(ReliefCornerLinkClosedForm, TheTopBendsOfTheTable)
{
    EXPECT_NEAR(100.0 - slot_take(false, 5.0, 6.0), 93.0, 1e-12);
    EXPECT_NEAR(100.0 - slot_take(false, 1.0, 2.0), 93.0, 1e-12);
    EXPECT_NEAR(100.0 - slot_take(true, 5.0, 6.0), 90.764, 5e-4);
    EXPECT_NEAR(100.0 - slot_take(true, 1.0, 2.0), 92.0, 1e-12);
}

// A dimension dragged, and Edit Dimension (the calls the dimension's value
// dialog makes): distance 1 set to 1 brings the slot to the corner; the
// drag then puts it back off it.
TEST_F(ReliefCornerLink, ADragAndEditDimensionLinkAndLetGoAsThePanelDoes)
{
    ASSERT_NO_FATAL_FAILURE(make_flanges(flange_creation::relief_rectangular));
    const std::string before = harness.model_text();
    // Edit Dimension: one step recorded, the value set, the part rebuilt.
    double taken = 0.0;
    const auto edit_dimension = [&] {
        record_delta_state_event();
        left.relief->set_DoubleParameter(relief_profile::distance1_id, 1.0, taken, 0);
        record_change_double_event(left.relief, relief_profile::distance1_id, 5.0, taken);
        EXPECT_TRUE(left.relief->on_widget_drag(nullptr, nullptr));
    };
    edit_dimension();
    expect_part(false, 1.0, 2.0, "typed 1");
    expect_undo_and_redo(false, 5.0, 2.0, 1.0, 2.0, before);
    edit_dimension();
    // A drag back to 5, ended: its value set and recorded, the part rebuilt.
    record_delta_state_event();
    left.relief->set_DoubleParameter(relief_profile::distance1_id, 5.0, taken, 1);
    record_change_double_event(left.relief, relief_profile::distance1_id, 1.0, taken);
    EXPECT_TRUE(left.relief->on_widget_drag(nullptr, nullptr));
    expect_part(false, 5.0, 2.0, "dragged to 5");
    ASSERT_TRUE(harness.undo());
    expect_part(false, 1.0, 2.0, "drag undone");
}

// The relief's menu: "Align Inside" sets the linked slot 2 + 3 deep, and
// the top bend gives back what the shallower slot leaves of its edge.
TEST_F(ReliefCornerLink, TheMenusAlignMovesTheLinkedBendsEnd)
{
    ASSERT_NO_FATAL_FAILURE(make_flanges(flange_creation::relief_rectangular));
    record_delta_state_event();
    double taken = 0.0;
    left.relief->set_DoubleParameter(relief_profile::gap_id, 6.0, taken, 0);
    record_change_double_event(left.relief, relief_profile::gap_id, 2.0, taken);
    EXPECT_TRUE(left.relief->on_widget_drag(nullptr, nullptr));
    ASSERT_NEAR(top_bend(), 93.0, 1e-9);
    const std::string before = harness.model_text();
    EXPECT_TRUE(left.relief->on_context_menu_command(nullptr, relief_feature::cmd_align_inside));
    EXPECT_EQ(left.relief->get_Align(), relief_profile::inside);
    const auto top_bend_is = [&](double length) {
        return [this, length](const char* when) {
            EXPECT_NEAR(top_bend(), length, 1e-9) << when;
            EXPECT_EQ(top.bend->get_ReliefAtEnd(), left.relief) << when;
        };
    };
    top_bend_is(100.0 - (2.0 + 3.0))("aligned inside");
    expect_undo_and_redo(top_bend_is(93.0), top_bend_is(95.0), before);
}

}  // namespace
