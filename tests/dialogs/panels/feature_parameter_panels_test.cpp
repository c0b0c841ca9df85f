// The Circular Pattern, Rectangular Pattern and Punch Variables panels on a
// plate from (-100, -100) to (100, 100), 2 thick, with a square hole of side
// 10 cut at (40, 0): a typed value applied by Return or Apply, or a box
// ticked, is one undo step that gives the saved text back byte for byte,
// and the holes stand where the new values put them.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <string>

#include "dialogs/export_common/spin_arrows.h"
#include "dialogs/panels/pattern_bars.h"
#include "dialogs/panels/punch_variables_bar.h"
#include "features/pattern_create_operations.h"
#include "features/polar_array_feature.h"
#include "features/rectangular_array_feature.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/operations/model_queries.h"
#include "pattern_test_support.h"
#include "platform/services/neighbour_slot.h"
#include "platform/services/string_table.h"
#include "punch/punch_feature.h"
#include "punch/punch_feature_create_operations.h"
#include "qt_test_application.h"
#include "sketch/snap_point_kinds.h"

namespace {

// Edits pattern and punch features through their parameter panels and follows an edit from the
// field to the feature's parameters, to the geometry and back through undo. The fixture supplies
// the plate with its hole, and a feature is created in an undo group of its own, so the next group
// belongs to the panel. The usual order is to show the feature, save the model as text, edit,
// check the parameters and hole positions, then undo once and compare the text. Other tests cover
// which fields are enabled, how the arrows step and what happens to values out of range.
constexpr int return_key = 13;

// Panels are locals of the tests, so they are gone before the fixture takes down the model whose
// features they show.
class FeatureParameterPanels : public pattern_test::PlateWithHoleTest, public TestApplication {
protected:
    void SetUp() override
    {
        // The base fixture comes first, since the lines after it add to its plate and read its
        // root.
        PlateWithHoleTest::SetUp();
        // The last argument is half the side: the hole reaches from 35 to 45 in x around its
        // centre at 40.
        make_plate_with_hole(-100.0, 100.0, 40.0, 0.0, 5.0);
        history = root->get_HistoryManager();
    }

    ENTITY_LIST hole_only() const
    {
        ENTITY_LIST sources;
        sources.add(hole);
        return sources;
    }

    // Made as the pattern commands make them: one undo group, regenerated.
    template <class Make>
    void made_in_a_group(Make make)
    {
        // The order makes the group: the delta state event comes before anything is made, and the
        // create event needs the finished entity. Without a group of its own, the creation could
        // be undone together with the panel's edit, and the saved texts would not match.
        record_delta_state_event();
        ENTITY* made = make();
        ASSERT_NE(made, nullptr);
        record_create_entity_event(made);
        regenerate();
        // Leaves the redo list empty, the same state in which expect_one_exact_step takes its
        // second text.
        history->clear_RedoList();
    }

    // A circular pattern of the hole: no grid, 4 elements on each ring 10
    // apart, rotated, from 0 over 180 degrees, full circle, no hex symmetry.
    polar_array_feature* circular_pattern(int rings)
    {
        polar_array_feature* pattern = nullptr;
        // The lambda returns a value, so it can use EXPECT but not ASSERT, which returns nothing.
        // A failed creation shows up as the null pointer that made_in_a_group asserts on.
        made_in_a_group([&] {
            EXPECT_TRUE(api_qvl_create_polar_array_feature(part, hole_only(), false, rings, 4, 10.0, true, 0.0, 180.0,
                                                           true, false, &pattern)
                            .ok());
            return pattern;
        });
        return pattern;
    }

    // Leaves dates out, so that two saves made at different moments can be compared as strings.
    std::string saved() const { return model_test::save_text_undated(root); }

    // Undoes one group and compares the whole model with the text taken before the edit. It
    // catches a wrong number of steps both ways: with two recorded, part of the edit remains; with
    // none, the undo takes away the feature's creation instead.
    void expect_one_exact_step(const std::string& before)
    {
        ASSERT_TRUE(history->undo_last_group());
        // The undo fills the redo list; it is emptied because the earlier text was taken with
        // nothing to redo.
        history->clear_RedoList();
        const std::string after = saved();
        // Compared as a bool so that a failure prints both texts whole, one after the other.
        EXPECT_TRUE(after == before) << before << "\n----\n" << after;
    }

    history_manager* history = nullptr;
    PartRegeneration pass;
    // Installed for the length of the test and declared after pass, so it is destroyed before the
    // object it points to.
    ScopedNeighbour<RegenerationNeighbour> regeneration{&pass};
};

TEST_F(FeatureParameterPanels, TheRectangularPanelTypesTheGridAndUndoesInOneStep)
{
    rectangular_array_feature* pattern = nullptr;
    made_in_a_group([&] {
        EXPECT_TRUE(api_qvl_create_rectangular_array_feature(part, hole_only(), 2, 1, 30.0, 20.0, 0.0, 90.0, false,
                                                             false, &pattern)
                        .ok());
        return pattern;
    });
    // Two columns 30 apart and one row: the hole itself at 40 and a copy at 70.
    expect_holes_at(sheet(), {{40, 0}, {70, 0}});
    dialogs::CRectangularPatternBar panel;
    ASSERT_TRUE(panel.Create());
    panel.SetFeature(pattern);
    EXPECT_TRUE(panel.isEnabled());
    EXPECT_EQ(panel.field(rectangular_array_feature::number_x_id)->text(), "2");
    EXPECT_EQ(panel.field(rectangular_array_feature::distance_x_id)->text(), "30");
    EXPECT_EQ(panel.field(rectangular_array_feature::fill_angle_id)->text(), "90");
    EXPECT_FALSE(panel.box(rectangular_array_feature::fit_distance_id)->isChecked());
    const std::string before = saved();

    // Three fields change before Return, and they must land in one undo step together. Setting a
    // text does not apply it here.
    panel.field(rectangular_array_feature::number_x_id)->setText("3");
    panel.field(rectangular_array_feature::number_y_id)->setText("2");
    panel.field(rectangular_array_feature::distance_x_id)->setText("25");
    panel.OnEditKeyUp(return_key);
    EXPECT_EQ(pattern->get_IntegerParameter(static_cast<ParameterId>(rectangular_array_feature::number_x_id)), 3);
    EXPECT_DOUBLE_EQ(pattern->get_DoubleParameter(static_cast<ParameterId>(rectangular_array_feature::distance_x_id)),
                     25.0);
    // Three columns 25 apart give x = 40, 65 and 90. The untouched row distance of 20 puts the
    // second row at y = 20.
    expect_holes_at(sheet(), {{40, 0}, {65, 0}, {90, 0}, {40, 20}, {65, 20}, {90, 20}});
    expect_one_exact_step(before);
    // The sheet is right again straight after the undo, with no regeneration asked for by the
    // test.
    expect_holes_at(sheet(), {{40, 0}, {70, 0}});
    EXPECT_EQ(pattern->get_IntegerParameter(static_cast<ParameterId>(rectangular_array_feature::number_y_id)), 1);
}

// Fit distance turns the steps into the whole extents at once: 3 columns
// 20 apart are 40 wide, and the copies stay where they were.
TEST_F(FeatureParameterPanels, ABoxAppliesAtOnceAndTheFieldsShowWhatTheFeatureKept)
{
    rectangular_array_feature* pattern = nullptr;
    made_in_a_group([&] {
        EXPECT_TRUE(api_qvl_create_rectangular_array_feature(part, hole_only(), 3, 1, 20.0, 20.0, 0.0, 90.0, false,
                                                             false, &pattern)
                        .ok());
        return pattern;
    });
    dialogs::CRectangularPatternBar panel;
    ASSERT_TRUE(panel.Create());
    panel.SetFeature(pattern);
    const std::string before = saved();
    // setChecked emits toggled but not clicked, and the panel must apply on that change alone.
    panel.box(rectangular_array_feature::fit_distance_id)->setChecked(true);
    EXPECT_TRUE(pattern->get_BooleanParameter(static_cast<ParameterId>(rectangular_array_feature::fit_distance_id)));
    // The field is filled again from the feature: the former step of 20 has become the extent (3 -
    // 1) x 20 = 40.
    EXPECT_EQ(panel.field(rectangular_array_feature::distance_x_id)->text(), "40");
    expect_holes_at(sheet(), {{40, 0}, {60, 0}, {80, 0}});
    // A start angle of 400 is kept as the largest angle below a full turn.
    panel.field(rectangular_array_feature::start_angle_id)->setText("400");
    // A text that is no number sits beside a valid edit. The same Apply must still take the angle,
    // while the count goes back to 3.
    panel.field(rectangular_array_feature::number_x_id)->setText("two");
    panel.OnApply();
    // The angle is held just under the full turn and not wrapped round, which would have given 40.
    EXPECT_EQ(panel.field(rectangular_array_feature::start_angle_id)->text(), "359.9999999999");
    EXPECT_EQ(panel.field(rectangular_array_feature::number_x_id)->text(), "3") << "no number: nothing changes";
    // The box and the Apply were two steps. This undo takes back the Apply, and the helper then
    // takes back the box and compares the text.
    ASSERT_TRUE(history->undo_last_group());
    expect_one_exact_step(before);
}

// Without Grid the copies turn about the origin of the hole's plane: four
// elements on a full circle put them at (0, 40), (-40, 0) and (0, -40); two
// put the one copy at (-40, 0).
TEST_F(FeatureParameterPanels, TheCircularPanelSetsTheElementsPerRingAndUndoesInOneStep)
{
    polar_array_feature* pattern = nullptr;
    made_in_a_group([&] {
        EXPECT_TRUE(api_qvl_create_polar_array_feature(part, hole_only(), false, 1, 4, 10.0, true, 0.0, 180.0, true,
                                                       false, &pattern)
                        .ok());
        return pattern;
    });
    // A full circle shares 360 degrees among 4 elements, 90 apart, at the hole's distance of 40
    // from the origin. The fill angle of 180 plays no part.
    expect_holes_at(sheet(), {{40, 0}, {0, 40}, {-40, 0}, {0, -40}});
    dialogs::CCircularPatternBar panel;
    ASSERT_TRUE(panel.Create());
    panel.SetFeature(pattern);
    EXPECT_EQ(panel.field(polar_array_feature::elements_id)->text(), "4");
    EXPECT_TRUE(panel.box(polar_array_feature::full_circle_id)->isChecked());
    EXPECT_FALSE(panel.box(polar_array_feature::grid_id)->isChecked());
    const std::string before = saved();
    panel.field(polar_array_feature::elements_id)->setText("2");
    panel.findChild<QPushButton*>("apply")->click();
    // With 2 elements the spacing is 360 / 2 = 180 degrees, so the copy stands opposite the hole.
    expect_holes_at(sheet(), {{40, 0}, {-40, 0}});
    expect_one_exact_step(before);
    expect_holes_at(sheet(), {{40, 0}, {0, 40}, {-40, 0}, {0, -40}});

    // With no feature the panel is disabled and its fields are emptied, so no values of the former
    // pattern stay on show.
    panel.SetFeature(nullptr);
    EXPECT_FALSE(panel.isEnabled());
    EXPECT_TRUE(panel.field(polar_array_feature::elements_id)->text().isEmpty());
}

TEST_F(FeatureParameterPanels, APanelTakesOnlyItsOwnKindOfFeature)
{
    polar_array_feature* pattern = nullptr;
    made_in_a_group([&] {
        EXPECT_TRUE(api_qvl_create_polar_array_feature(part, hole_only(), false, 1, 4, 10.0, true, 0.0, 180.0, true,
                                                       false, &pattern)
                        .ok());
        return pattern;
    });
    dialogs::CRectangularPatternBar rectangular;
    ASSERT_TRUE(rectangular.Create());
    rectangular.SetFeature(pattern);
    // The feature of the other kind is refused, not kept: the rectangular panel would otherwise
    // address a polar array by the parameter ids of another class.
    EXPECT_EQ(rectangular.GetFeature(), nullptr);
}

// A round punch of diameter 10 measured (30, 20) from the plate's corner
// (-100, -100): its hole is centred at (-70, -80).
TEST_F(FeatureParameterPanels, ThePunchPanelSetsTheDiameterInOneStep)
{
    // Done before the first punch feature is created.
    register_punch_feature_classes();
    punch_feature* punch = nullptr;
    made_in_a_group([&] {
        EXPECT_TRUE(api_qvl_create_punch_feature(part, &punch).ok());
        punch->set_Diameter(10.0);
        // The corner reference has to be found before the snap point can be made from it, and the
        // distances are measured from that snap point. The outline is built last, when diameter,
        // origin and distances are set.
        VERTEX_REFERENCE corner;
        VERTEX* vertex = nullptr;
        EXPECT_TRUE(
            find_vertex_reference_at(plate->get_FlatObject(), SPAposition(-100, -100, 0), corner, vertex));
        EXPECT_TRUE(punch->set_MeasureOriginSnapPoint(new snap_point_vertex(punch, punch, true, corner)));
        punch->set_Distances(30.0, 20.0);
        EXPECT_TRUE(punch->build_Outline().ok());
        return punch;
    });
    // Fetches the outline object anew at each call, so it measures the present outline even if a
    // rebuild has replaced the object. For a round punch the width of the box is the diameter.
    const auto outline_width = [&] {
        const SPAbox box = punch->get_OutlineObject()->get_OutlineBox();
        return box.high().x() - box.low().x();
    };
    EXPECT_NEAR(outline_width(), 10.0, 1e-9);
    dialogs::CPunchVariablesBar panel;
    ASSERT_TRUE(panel.Create());
    panel.SetFeature(punch);
    auto* diameter = panel.findChild<QLineEdit*>("size");
    ASSERT_NE(diameter, nullptr);
    EXPECT_EQ(diameter->text().toDouble(), 10.0);
    const std::string before = saved();

    diameter->setText("12");
    // Sent by hand, since setText alone does not emit the signal that typing would.
    emit diameter->textEdited("12");
    panel.OnApply();
    EXPECT_DOUBLE_EQ(punch->get_Diameter(), 12.0);
    EXPECT_NEAR(outline_width(), 12.0, 1e-9);
    // The middle of the box is the centre of the circle: -100 + 30 = -70 and -100 + 20 = -80. A
    // larger diameter must grow around it and not shift it.
    const SPAposition centre = punch->get_OutlineObject()->get_OutlineBox().mid();
    EXPECT_NEAR(centre.x(), -70.0, 1e-9);
    EXPECT_NEAR(centre.y(), -80.0, 1e-9);
    expect_one_exact_step(before);
    EXPECT_DOUBLE_EQ(punch->get_Diameter(), 10.0);
    EXPECT_NEAR(outline_width(), 10.0, 1e-9);
}

// The circular panel's enabling over every combination of Grid, Full circle
// and one or three rings, shown on a pattern the panel loads.
TEST_F(FeatureParameterPanels, TheCircularPanelEnablesTheFieldsItsSwitchesUse)
{
    polar_array_feature* pattern = circular_pattern(1);
    // The first three members are the switches, the rest the expected enabling of the fields that
    // go together.
    struct Case {
        bool grid;
        bool full;
        int rings;
        bool fill_angle, elements_and_full, hex, distance_and_start;
    };
    // The eight rows follow four rules: the fill angle needs Grid and Full circle both off;
    // elements and Full circle need Grid off; hex symmetry needs Grid on; ring distance and start
    // angle need Grid on or more than one ring.
    const Case cases[] = {
        {false, false, 1, true, true, false, false}, {false, false, 3, true, true, false, true},
        {false, true, 1, false, true, false, false}, {false, true, 3, false, true, false, true},
        {true, false, 1, false, false, true, true},  {true, false, 3, false, false, true, true},
        {true, true, 1, false, false, true, true},   {true, true, 3, false, false, true, true},
    };
    dialogs::CCircularPatternBar panel;
    ASSERT_TRUE(panel.Create());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "grid " << c.grid << " full " << c.full << " rings " << c.rings);
        // The switches are set on the feature, not in the panel, so SetFeature has to work out the
        // enabling afresh although it is given the same pattern again.
        pattern->set_Grid(c.grid);
        pattern->set_FullCircle(c.full);
        pattern->set_NumberOfRings(c.rings);
        panel.SetFeature(pattern);
        using polar = polar_array_feature;
        EXPECT_EQ(panel.field(polar::fill_angle_id)->isEnabled(), c.fill_angle);
        EXPECT_EQ(panel.spin(polar::fill_angle_id)->isEnabled(), c.fill_angle);
        EXPECT_EQ(panel.field(polar::elements_id)->isEnabled(), c.elements_and_full);
        EXPECT_EQ(panel.box(polar::full_circle_id)->isEnabled(), c.elements_and_full);
        EXPECT_EQ(panel.box(polar::hex_symmetry_id)->isEnabled(), c.hex);
        EXPECT_EQ(panel.field(polar::ring_distance_id)->isEnabled(), c.distance_and_start);
        EXPECT_EQ(panel.field(polar::start_angle_id)->isEnabled(), c.distance_and_start);
        EXPECT_EQ(panel.spin(polar::start_angle_id)->isEnabled(), c.distance_and_start);
        // Ring count and Grid stay enabled in all eight cases, so a user can leave any of these
        // states from the panel.
        EXPECT_TRUE(panel.field(polar::rings_id)->isEnabled());
        EXPECT_TRUE(panel.box(polar::grid_id)->isEnabled());
        // The same table is held against the free function as well, so that the rule and the
        // widgets cannot drift apart on these two values.
        const dialogs::CircularPatternEnabling rule = dialogs::circular_pattern_enabling(c.grid, c.full, c.rings);
        EXPECT_EQ(rule.fill_angle, c.fill_angle);
        EXPECT_EQ(rule.distance_and_start_angle, c.distance_and_start);
    }
}

// Clearing Full circle writes the panel's values and the enabling follows
// at once, one undo step; the holes wait for Apply, which regenerates even
// with nothing changed.
TEST_F(FeatureParameterPanels, FullCircleWritesAtOnceAndApplyRegenerates)
{
    polar_array_feature* pattern = circular_pattern(1);
    dialogs::CCircularPatternBar panel;
    ASSERT_TRUE(panel.Create());
    panel.SetFeature(pattern);
    const std::string before = saved();
    // One ring without Grid has no distance to another ring, so the field starts disabled.
    EXPECT_FALSE(panel.field(polar_array_feature::ring_distance_id)->isEnabled());
    // Typed but not applied; the click on the box has to carry it along.
    panel.field(polar_array_feature::elements_id)->setText("2");
    panel.box(polar_array_feature::full_circle_id)->setChecked(false);
    EXPECT_FALSE(pattern->get_BooleanParameter(static_cast<ParameterId>(polar_array_feature::full_circle_id)));
    EXPECT_EQ(pattern->get_IntegerParameter(static_cast<ParameterId>(polar_array_feature::elements_id)), 2)
        << "a click writes the pending edits too";
    EXPECT_TRUE(panel.field(polar_array_feature::fill_angle_id)->isEnabled());
    // Four holes remain although the feature already says 2 elements and no full circle, since
    // this write does not regenerate.
    expect_holes_at(sheet(), {{40, 0}, {0, 40}, {-40, 0}, {0, -40}});
    expect_one_exact_step(before);

    // Apply regenerates even when the panel changes nothing.
    pattern->set_ElementsPerRing(2);
    // After this load the panel shows the same 2 the feature holds, so Apply finds nothing to
    // write. The undo has brought Full circle back, which puts the one copy at 180 degrees.
    panel.SetFeature(pattern);
    panel.findChild<QPushButton*>("apply")->click();
    expect_holes_at(sheet(), {{40, 0}, {-40, 0}});
}

// Spin steps: the ring count is written at each step (and the enabling
// follows), the element count waits for Apply; counts stop at 1, lengths at
// 0; the circular angles step by the sketch snap (1 without a profile), the
// rectangular ones by a degree with 360 turning into 0.
TEST_F(FeatureParameterPanels, TheSpinsStepAsEachFieldSays)
{
    polar_array_feature* pattern = circular_pattern(2);
    using polar = polar_array_feature;
    dialogs::CCircularPatternBar circular;
    ASSERT_TRUE(circular.Create());
    circular.SetFeature(pattern);
    // Gives null when the widget beside a field is not a pair of arrows, or when there is none.
    const auto arrows = [](dialogs::CFeatureParametersBar& panel, int parameter) {
        return dynamic_cast<dialogs::SpinArrows*>(panel.spin(parameter));
    };
    ASSERT_NE(arrows(circular, polar::rings_id), nullptr);
    circular.field(polar::ring_distance_id)->setText("0.5");
    // 0.5 - 1 would be negative. The step is refused as a whole and not cut down to 0.
    arrows(circular, polar::ring_distance_id)->StepDown();
    EXPECT_EQ(circular.field(polar::ring_distance_id)->text(), "0.5") << "no step below 0";
    circular.field(polar::start_angle_id)->setText("359.5");
    arrows(circular, polar::start_angle_id)->StepUp();
    // 359.5 + 1 passes the full turn without wrapping. The value stands in the field and has not
    // been applied.
    EXPECT_DOUBLE_EQ(circular.field(polar::start_angle_id)->text().toDouble(), 360.5) << "a length's step";
    arrows(circular, polar::elements_id)->StepUp();
    EXPECT_EQ(circular.field(polar::elements_id)->text(), "5");
    EXPECT_EQ(pattern->get_IntegerParameter(static_cast<ParameterId>(polar::elements_id)), 4) << "waits for Apply";

    // Loading again drops the pending 0.5, 360.5 and 5, so the ring step below writes the ring
    // count without them.
    circular.SetFeature(pattern);
    EXPECT_TRUE(circular.field(polar::start_angle_id)->isEnabled());
    // Going from 2 rings to 1 reaches the feature without Apply, and the start angle is disabled
    // at once because a single ring without Grid does not use it.
    arrows(circular, polar::rings_id)->StepDown();
    EXPECT_EQ(pattern->get_IntegerParameter(static_cast<ParameterId>(polar::rings_id)), 1);
    EXPECT_FALSE(circular.field(polar::start_angle_id)->isEnabled());
    arrows(circular, polar::rings_id)->StepDown();
    EXPECT_EQ(circular.field(polar::rings_id)->text(), "1") << "no step below 1";

    rectangular_array_feature* grid = nullptr;
    // A second pattern in its own group, with one column and one row, so the first step down
    // already meets the limit of 1.
    made_in_a_group([&] {
        EXPECT_TRUE(api_qvl_create_rectangular_array_feature(part, hole_only(), 1, 1, 20.0, 20.0, 0.0, 90.0, false,
                                                             false, &grid)
                        .ok());
        return grid;
    });
    using rect = rectangular_array_feature;
    dialogs::CRectangularPatternBar rectangular;
    ASSERT_TRUE(rectangular.Create());
    rectangular.SetFeature(grid);
    arrows(rectangular, rect::number_x_id)->StepDown();
    EXPECT_EQ(rectangular.field(rect::number_x_id)->text(), "1") << "no step below 1";
    rectangular.field(rect::fill_angle_id)->setText("359");
    arrows(rectangular, rect::fill_angle_id)->StepUp();
    // 359 + 1 = 360 is shown as 0, unlike the circular panel's angle, which went on to 360.5.
    EXPECT_DOUBLE_EQ(rectangular.field(rect::fill_angle_id)->text().toDouble(), 0.0);
    arrows(rectangular, rect::distance_x_id)->StepUp();
    // The distance steps by the sketch snap: 20 + 1 = 21, in the field alone.
    EXPECT_DOUBLE_EQ(rectangular.field(rect::distance_x_id)->text().toDouble(), 21.0);
    EXPECT_EQ(grid->get_DoubleParameter(static_cast<ParameterId>(rect::distance_x_id)), 20.0) << "waits for Apply";
}

// Values typed out of the spins' range are put right by the feature's
// setters when applied: no count below 1.
TEST_F(FeatureParameterPanels, ACountTypedBelowOneIsAppliedAsOne)
{
    polar_array_feature* pattern = circular_pattern(2);
    dialogs::CCircularPatternBar panel;
    ASSERT_TRUE(panel.Create());
    panel.SetFeature(pattern);
    // The pattern starts with 2 rings, so a result of 1 can come only from the typed -3 being
    // raised to the limit, not from the text being ignored.
    panel.field(polar_array_feature::rings_id)->setText("-3");
    panel.OnApply();
    EXPECT_EQ(pattern->get_IntegerParameter(static_cast<ParameterId>(polar_array_feature::rings_id)), 1);
    // The panel reads the feature back after applying: the field shows the corrected count, and
    // the enabling follows that count too.
    EXPECT_EQ(panel.field(polar_array_feature::rings_id)->text(), "1");
    EXPECT_FALSE(panel.field(polar_array_feature::start_angle_id)->isEnabled());
}

}  // namespace
